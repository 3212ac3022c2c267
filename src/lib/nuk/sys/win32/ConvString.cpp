#include "nuk/sys/ConvString.h"

#include "nuk/ndbg/LogMgr.h"
#include "nuk/sys/SysTexts.h"
#include "nuk/txt/out/PrintNa.h"

#include <climits>
#include <cstring>
#include <vector>

#include <windows.h>

namespace nuk::sys
{

namespace
{

void log_failure (const char fmt_0[], DWORD err)
{
	char buf[1024];
	txt::out::PrintNa printer (buf, int (sizeof (buf)) - 1);
	printer.print (fmt_0).arg (static_cast<unsigned int> (err));
	NUK_LOG_ERROR (buf);
}

// Code pages that accept no conversion flags and no default character.
bool takes_no_flags (int code_page) noexcept
{
	switch (code_page)
	{
	case CP_UTF7:
	case CP_UTF8:
	case 42: // symbol
	case 50220:
	case 50221:
	case 50222:
	case 50225:
	case 50227:
	case 50229:
		return true;
	default:
		return (code_page >= 57002 && code_page <= 57011);
	}
}

} // namespace

int ConvString_conv_multipurpose (std::string &dest, const char src_0[], int cp_dest, int cp_src,
                                  bool *default_used_ptr)
{
	if (default_used_ptr != nullptr)
	{
		*default_used_ptr = false;
	}
	if (src_0 == nullptr || src_0[0] == '\0')
	{
		dest.clear ();
		return 0;
	}
	const std::size_t src_len = std::strlen (src_0);
	if (src_len > std::size_t (INT_MAX))
	{
		log_failure (msg::conv_len_1_failed, ERROR_INVALID_PARAMETER);
		return ConvString_err_conv;
	}

	// Source -> UTF-16. The system converts from UTF-16 only the other way,
	// so a UTF-16 source is taken as it is.
	std::vector<wchar_t> utf16;
	if (cp_src == CodePage_UTF16LE)
	{
		utf16.resize (src_len / 2);
		std::memcpy (utf16.data (), src_0, utf16.size () * 2);
	}
	else
	{
		const int len = ::MultiByteToWideChar (UINT (cp_src), 0, src_0, int (src_len), nullptr, 0);
		if (len <= 0)
		{
			log_failure (msg::conv_len_1_failed, ::GetLastError ());
			return ConvString_err_conv;
		}
		utf16.resize (std::size_t (len));
		if (::MultiByteToWideChar (UINT (cp_src), 0, src_0, int (src_len), utf16.data (), len) <= 0)
		{
			log_failure (msg::conv_conv_1_failed, ::GetLastError ());
			return ConvString_err_conv;
		}
	}

	// UTF-16 -> destination
	if (cp_dest == CodePage_UTF16LE)
	{
		dest.assign (reinterpret_cast<const char *> (utf16.data ()), utf16.size () * 2);
		return 0;
	}
	if (utf16.empty ())
	{
		dest.clear ();
		return 0;
	}
	// Without WC_NO_BEST_FIT_CHARS, characters that the code page cannot
	// hold are silently replaced by look-alikes ("Ω" by "O") instead of the
	// default character, and the loss would go unreported.
	const bool plain_flag = takes_no_flags (cp_dest);
	const DWORD flags = plain_flag ? 0 : WC_NO_BEST_FIT_CHARS;
	BOOL used = FALSE;
	BOOL *const used_ptr = plain_flag ? nullptr : &used;
	const int wlen = int (utf16.size ());
	const int len = ::WideCharToMultiByte (UINT (cp_dest), flags, utf16.data (), wlen, nullptr, 0, nullptr, used_ptr);
	if (len <= 0)
	{
		log_failure (msg::conv_len_2_failed, ::GetLastError ());
		return ConvString_err_conv;
	}
	std::vector<char> result (std::size_t (len), '\0');
	used = FALSE;
	if (::WideCharToMultiByte (UINT (cp_dest), flags, utf16.data (), wlen, result.data (), len, nullptr, used_ptr) <= 0)
	{
		log_failure (msg::conv_conv_2_failed, ::GetLastError ());
		return ConvString_err_conv;
	}
	if (default_used_ptr != nullptr)
	{
		*default_used_ptr = (used != FALSE);
	}
	dest.assign (result.data (), result.size ());
	return 0;
}

} // namespace nuk::sys
