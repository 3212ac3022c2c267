/*
 * Converts between UTF-8 and the system's UTF-16 in two passes of the system call, one to size the
 * result and one to fill it. A failed sizing leaves the result empty.
 */
#include "nuk/sys/win32/WideText.h"

#include <cstring>
#include <cwchar>

#include <windows.h>

namespace nuk::sys::win32
{

std::wstring conv_utf8_to_wide (const char txt_0[])
{
	std::wstring result;
	const int src_len = (txt_0 != nullptr) ? int (std::strlen (txt_0)) : 0;
	if (src_len > 0)
	{
		// Sized by the explicit source length, so no terminator is counted or written into the
		// result.
		const int len = ::MultiByteToWideChar (CP_UTF8, 0, txt_0, src_len, nullptr, 0);
		if (len > 0)
		{
			result.resize (std::size_t (len));
			::MultiByteToWideChar (CP_UTF8, 0, txt_0, src_len, result.data (), len);
		}
	}
	return result;
}

std::string conv_wide_to_utf8 (const wchar_t txt_0[])
{
	std::string result;
	const int src_len = (txt_0 != nullptr) ? int (std::wcslen (txt_0)) : 0;
	if (src_len > 0)
	{
		const int len = ::WideCharToMultiByte (CP_UTF8, 0, txt_0, src_len, nullptr, 0, nullptr, nullptr);
		if (len > 0)
		{
			result.resize (std::size_t (len));
			::WideCharToMultiByte (CP_UTF8, 0, txt_0, src_len, result.data (), len, nullptr, nullptr);
		}
	}
	return result;
}

} // namespace nuk::sys::win32
