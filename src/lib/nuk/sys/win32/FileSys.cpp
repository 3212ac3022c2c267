#include "nuk/sys/FileSys.h"

#include "nuk/sys/win32/WideText.h"

#include <windows.h>
#include <shlobj.h>

namespace nuk::sys
{

// %APPDATA%, the roaming application-data folder of the user, made when
// missing.
std::string get_user_app_data_dir()
{
    wchar_t path[MAX_PATH] = {};
    if (FAILED(::SHGetFolderPathW(nullptr, CSIDL_APPDATA | CSIDL_FLAG_CREATE, nullptr,
                                  SHGFP_TYPE_CURRENT, path)))
    {
        return std::string();
    }
    return win32::conv_wide_to_utf8(path);
}

bool make_dir(const std::string& path)
{
    const std::wstring path_w = win32::conv_utf8_to_wide(path.c_str());
    if (::CreateDirectoryW(path_w.c_str(), nullptr))
    {
        return true;
    }
    if (::GetLastError() != ERROR_ALREADY_EXISTS)
    {
        return false;
    }
    const DWORD attr = ::GetFileAttributesW(path_w.c_str());
    return attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

} // namespace nuk::sys
