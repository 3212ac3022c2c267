#include "nuk/sys/FileSys.h"

#include "nuk/sys/win32/WideText.h"

#include <shlobj.h>
#include <windows.h>

#include <cstdio>

namespace nuk::sys
{

// %APPDATA%, the roaming application-data folder of the user, made when
// missing.
std::string get_user_app_data_dir ()
{
	wchar_t path[MAX_PATH] = {};
	if (FAILED (::SHGetFolderPathW (nullptr, CSIDL_APPDATA | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, path)))
	{
		return std::string ();
	}
	return win32::conv_wide_to_utf8 (path);
}

bool make_dir (const std::string &path)
{
	const std::wstring path_w = win32::conv_utf8_to_wide (path.c_str ());
	if (::CreateDirectoryW (path_w.c_str (), nullptr))
	{
		return true;
	}
	if (::GetLastError () != ERROR_ALREADY_EXISTS)
	{
		return false;
	}
	const DWORD attr = ::GetFileAttributesW (path_w.c_str ());
	return attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The narrow fopen reads the path in the ANSI code page: a user folder with
// characters outside it would not open.
std::FILE *open_file (const std::string &path, const char mode_0[])
{
	const std::wstring path_w = win32::conv_utf8_to_wide (path.c_str ());
	const std::wstring mode_w = win32::conv_utf8_to_wide (mode_0);
	return ::_wfopen (path_w.c_str (), mode_w.c_str ());
}

} // namespace nuk::sys
