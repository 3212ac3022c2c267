/*
 * Points HOME at a test root while an object lives, and on destruction puts back the former value
 * or removes HOME if none was set. The static members give the plug-in's file locations relative
 * to that home.
 */
#include "HomeRedirect.h"

#include <cstdlib>

namespace TestHost
{

class HomeRedirect::Impl
{
public:
	std::string _old_home;
	bool _had_home = false;
};

HomeRedirect::HomeRedirect (const std::string &root)
: _impl_uptr (std::make_unique<Impl> ())
{
	if (const char *home_0 = std::getenv ("HOME"))
	{
		_impl_uptr->_old_home = home_0;
		// Tells an unset HOME apart from an empty one, so the destructor restores either case.
		_impl_uptr->_had_home = true;
	}
	::setenv ("HOME", root.c_str (), 1);
}

HomeRedirect::~HomeRedirect ()
{
	if (_impl_uptr->_had_home)
	{
		::setenv ("HOME", _impl_uptr->_old_home.c_str (), 1);
	}
	else
	{
		::unsetenv ("HOME");
	}
}

const char *HomeRedirect::patch_root_rel ()
{
	return "Documents/Brassmoor/Cindravel";
}

const char *HomeRedirect::settings_file_rel ()
{
	return ".config/Brassmoor/Cindravel.config";
}

const char *HomeRedirect::shared_folder_rel ()
{
	return ".local/share/Brassmoor/Cindravel";
}

} // namespace TestHost
