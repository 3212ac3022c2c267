#include "nuk/sys/FileSys.h"
#include "nuk/ndbg/LogFile.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <string>

namespace
{

std::wstring temp_dir ()
{
	wchar_t buf[MAX_PATH + 1] = {};
	const DWORD len = ::GetTempPathW (MAX_PATH + 1, buf);
	return std::wstring (buf, len);
}

} // namespace

// A user's folders may hold names outside the ANSI code page: the file must
// get the name that was asked for, as the wide calls see it.
TEST (FileSys, OpenFileTakesUtf8PathsOutsideTheCodePage)
{
	const std::wstring dir_w = temp_dir () + L"cindravel_\u0396\u00eb\u65e5";
	::CreateDirectoryW (dir_w.c_str (), nullptr);

	char dir_utf8[MAX_PATH * 4] = {};
	::WideCharToMultiByte (CP_UTF8, 0, dir_w.c_str (), -1, dir_utf8, sizeof (dir_utf8), nullptr, nullptr);
	const std::string path = std::string (dir_utf8) + "\\\xCE\xA9.log";
	const std::wstring path_w = dir_w + L"\\\u03a9.log";

	std::FILE *file_ptr = nuk::sys::open_file (path, "w");
	ASSERT_NE (file_ptr, nullptr);
	std::fputs ("x\n", file_ptr);
	std::fclose (file_ptr);
	EXPECT_NE (::GetFileAttributesW (path_w.c_str ()), INVALID_FILE_ATTRIBUTES);
	ASSERT_TRUE (::DeleteFileW (path_w.c_str ()));

	{
		nuk::ndbg::LogFile log;
		ASSERT_EQ (log.open (path.c_str ()), 0);
		log.close ();
	}
	EXPECT_NE (::GetFileAttributesW (path_w.c_str ()), INVALID_FILE_ATTRIBUTES);
	::DeleteFileW (path_w.c_str ());
	::RemoveDirectoryW (dir_w.c_str ());
}
