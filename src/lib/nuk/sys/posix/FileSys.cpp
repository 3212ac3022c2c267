#include "nuk/sys/FileSys.h"

#include <cerrno>
#include <cstdlib>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nuk::sys
{

// ~/.config, the folder the framework's application-data directory names on
// Linux. The home folder comes from the password database when HOME is unset.
std::string get_user_app_data_dir ()
{
	const char *home_0 = std::getenv ("HOME");
	if (home_0 == nullptr || home_0[0] == '\0')
	{
		const passwd *pw_ptr = ::getpwuid (::getuid ());
		home_0 = (pw_ptr != nullptr) ? pw_ptr->pw_dir : nullptr;
	}
	if (home_0 == nullptr || home_0[0] == '\0')
	{
		return std::string ();
	}
	std::string path (home_0);
	path += "/.config";
	make_dir (path);
	return path;
}

bool make_dir (const std::string &path)
{
	return ::mkdir (path.c_str (), 0777) == 0 || errno == EEXIST;
}

std::FILE *open_file (const std::string &path, const char mode_0[])
{
	return std::fopen (path.c_str (), mode_0);
}

} // namespace nuk::sys
