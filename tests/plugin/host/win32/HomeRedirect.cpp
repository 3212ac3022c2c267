/*
 * Points the current user's documents and application-data shell folders, and the machine's x86
 * program-files path, at subfolders of a given root, and undoes this when the object is destroyed.
 * The constructor creates the three subfolders, then save_and_set records each registry value's
 * old type and bytes (or that it was absent) in a SavedValue before overwriting it. The destructor
 * walks those records in reverse and restore puts back each old value or deletes the new one. The
 * three relative-path functions name places under the redirected folders.
 */
#include "HomeRedirect.h"

#include "nuk/sys/win32/WideText.h"

#include <windows.h>

#include <vector>

namespace TestHost
{

namespace
{

const wchar_t user_folders_key[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
const wchar_t current_version_key[] = L"Software\\Microsoft\\Windows\\CurrentVersion";

// One registry value as it was, to be put back.
struct SavedValue
{
	HKEY root = nullptr;
	// Only pointers are kept, so key_0 and name_0 must outlive the record; here they are
	// file-level arrays and string literals.
	const wchar_t *key_0 = nullptr;
	const wchar_t *name_0 = nullptr;
	// True only when both queries of the old value succeeded; restore rewrites the old bytes when
	// true and deletes the value when false.
	bool existed = false;
	DWORD type = REG_NONE;
	std::vector<BYTE> data;
};

// Opens the key, creating it if needed, and queries twice: first for the size, then for the bytes.
// It then writes val as a null-terminated wide string whose byte count includes the terminator, so
// a 4-character value is (4 + 1) * 2 = 10 bytes.
SavedValue save_and_set (HKEY root, const wchar_t *key_0, const wchar_t *name_0, const std::wstring &val, DWORD type)
{
	SavedValue saved;
	saved.root = root;
	saved.key_0 = key_0;
	saved.name_0 = name_0;

	HKEY key = nullptr;
	if (::RegCreateKeyExW (root, key_0, 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &key, nullptr) !=
	    ERROR_SUCCESS)
	{
		// Without the key nothing is read or written, and existed stays false.
		return saved;
	}
	DWORD len = 0;
	if (::RegQueryValueExW (key, name_0, nullptr, &saved.type, nullptr, &len) == ERROR_SUCCESS)
	{
		saved.data.resize (len);
		saved.existed =
		    (::RegQueryValueExW (key, name_0, nullptr, &saved.type, saved.data.data (), &len) == ERROR_SUCCESS);
	}
	::RegSetValueExW (key, name_0, 0, type, reinterpret_cast<const BYTE *> (val.c_str ()),
	                  DWORD ((val.size () + 1) * sizeof (wchar_t)));
	::RegCloseKey (key);
	return saved;
}

// Reopens the key with write access only, since the old bytes are already in memory.
void restore (const SavedValue &saved)
{
	HKEY key = nullptr;
	if (::RegOpenKeyExW (saved.root, saved.key_0, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS)
	{
		return;
	}
	if (saved.existed)
	{
		::RegSetValueExW (key, saved.name_0, 0, saved.type, saved.data.data (), DWORD (saved.data.size ()));
	}
	else
	{
		::RegDeleteValueW (key, saved.name_0);
	}
	::RegCloseKey (key);
}

} // namespace

class HomeRedirect::Impl
{
public:
	std::vector<SavedValue> _saved_arr;
};

// The shell reads these values afresh on every folder query, and answers
// only for folders that exist, as they always do on a real system.
HomeRedirect::HomeRedirect (const std::string &root)
: _impl_uptr (std::make_unique<Impl> ())
{
	// The registry takes wide strings, so the UTF-8 root is converted once and each path is built
	// from it.
	const std::wstring root_w = nuk::sys::win32::conv_utf8_to_wide (root.c_str ());
	for (const wchar_t *sub_0 : { L"\\Documents", L"\\AppData", L"\\Program Files (x86)" })
	{
		::CreateDirectoryW ((root_w + sub_0).c_str (), nullptr);
	}
	// The push order sets the restore order, because the destructor runs through the list
	// backwards.
	auto &saved_arr = _impl_uptr->_saved_arr;
	saved_arr.push_back (
	    save_and_set (HKEY_CURRENT_USER, user_folders_key, L"Personal", root_w + L"\\Documents", REG_EXPAND_SZ));
	saved_arr.push_back (
	    save_and_set (HKEY_CURRENT_USER, user_folders_key, L"AppData", root_w + L"\\AppData", REG_EXPAND_SZ));
	saved_arr.push_back (save_and_set (HKEY_LOCAL_MACHINE, current_version_key, L"ProgramFilesDir (x86)",
	                                   root_w + L"\\Program Files (x86)", REG_SZ));
}

HomeRedirect::~HomeRedirect ()
{
	// Restoring in reverse steps the registry back through the states it passed through.
	for (auto it = _impl_uptr->_saved_arr.rbegin (); it != _impl_uptr->_saved_arr.rend (); ++it)
	{
		restore (*it);
	}
}

// Relative paths use forward slashes, and each starts with one of the subfolders the constructor
// creates under the root.
const char *HomeRedirect::patch_root_rel ()
{
	return "Documents/Brassmoor/Cindravel";
}

const char *HomeRedirect::settings_file_rel ()
{
	return "AppData/Brassmoor/Cindravel.config";
}

const char *HomeRedirect::shared_folder_rel ()
{
	return "Program Files (x86)/Common Files/Brassmoor/Cindravel";
}

} // namespace TestHost
