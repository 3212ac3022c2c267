#include "nuk/sys/ConvString.h"

#include "nuk/ndbg/LogMgr.h"
#include "nuk/sys/SysTexts.h"
#include "nuk/txt/out/PrintNa.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include <iconv.h>
#include <langinfo.h>

namespace nuk::sys
{

namespace
{

constexpr char code_set_utf16[] = "UTF-16LE";

void log_failure (const char fmt_0[], int err)
{
	char buf[1024];
	txt::out::PrintNa printer (buf, int (sizeof (buf)) - 1);
	printer.print (fmt_0).arg (static_cast<unsigned int> (err));
	NUK_LOG_ERROR (buf);
}

// iconv's name for a Windows code page number.
std::string get_code_set (int code_page)
{
	switch (code_page)
	{
	case CodePage_ANSI:
		return ::nl_langinfo (CODESET);
	case CodePage_UTF16LE:
		return code_set_utf16;
	case CodePage_UTF8:
		return "UTF-8";
	case 20127:
		return "ASCII";
	default:
		if (code_page >= 28591 && code_page <= 28606)
		{
			return "ISO-8859-" + std::to_string (code_page - 28590);
		}
		return "CP" + std::to_string (code_page);
	}
}

class IconvHandle
{
public:
	IconvHandle (const std::string &to, const std::string &from)
	: _cd (::iconv_open (to.c_str (), from.c_str ()))
	{
	}
	~IconvHandle ()
	{
		if (is_valid ())
		{
			::iconv_close (_cd);
		}
	}
	IconvHandle (const IconvHandle &) = delete;
	IconvHandle &operator= (const IconvHandle &) = delete;

	bool is_valid () const noexcept { return _cd != reinterpret_cast<iconv_t> (-1); }
	iconv_t get () const noexcept { return _cd; }

private:
	iconv_t _cd;
};

// Runs the whole input through the converter, growing the output as needed.
// When subst_0 is given, input that the destination cannot hold (one UTF-16
// character at a time) is replaced by it and counted in *subst_cnt_ptr;
// without it, such input is an error. Returns 0 or the errno of the failure.
int convert (std::vector<char> &out, iconv_t cd, const char *in_ptr, std::size_t in_len, const char *subst_0,
             int *subst_cnt_ptr)
{
	out.assign (in_len * 2 + 16, '\0');
	std::size_t out_pos = 0;
	char *src_ptr = const_cast<char *> (in_ptr);
	std::size_t src_left = in_len;
	bool flush_flag = false;
	for (;;)
	{
		char *dst_ptr = out.data () + out_pos;
		std::size_t dst_left = out.size () - out_pos;
		// The last round, with no input, writes any pending shift sequence.
		const std::size_t ret = flush_flag ? ::iconv (cd, nullptr, nullptr, &dst_ptr, &dst_left)
		                                   : ::iconv (cd, &src_ptr, &src_left, &dst_ptr, &dst_left);
		const int err = (ret == std::size_t (-1)) ? errno : 0;
		out_pos = std::size_t (dst_ptr - out.data ());
		if (err == 0)
		{
			if (ret > 0 && subst_cnt_ptr != nullptr)
			{
				// Irreversible conversions: the character was approximated.
				*subst_cnt_ptr += int (ret);
			}
			if (flush_flag)
			{
				out.resize (out_pos);
				return 0;
			}
			flush_flag = true;
		}
		else if (err == E2BIG)
		{
			out.resize (out.size () * 2);
		}
		else if (err == EILSEQ && subst_0 != nullptr && src_left >= 2)
		{
			// Skip one UTF-16 character: a surrogate pair takes two units.
			const unsigned hi = static_cast<unsigned char> (src_ptr[1]);
			const std::size_t skip = ((hi & 0xFC) == 0xD8 && src_left >= 4) ? 4 : 2;
			src_ptr += skip;
			src_left -= skip;
			const std::size_t subst_len = std::strlen (subst_0);
			if (out.size () - out_pos < subst_len)
			{
				out.resize (out.size () * 2 + subst_len);
			}
			std::memcpy (out.data () + out_pos, subst_0, subst_len);
			out_pos += subst_len;
			++*subst_cnt_ptr;
		}
		else
		{
			return (err != 0) ? err : EILSEQ;
		}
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

	// Source -> UTF-16
	const IconvHandle to_utf16 (code_set_utf16, get_code_set (cp_src));
	if (! to_utf16.is_valid ())
	{
		log_failure (msg::conv_len_1_failed, errno);
		return ConvString_err_conv;
	}
	std::vector<char> utf16;
	int err = convert (utf16, to_utf16.get (), src_0, std::strlen (src_0), nullptr, nullptr);
	if (err != 0)
	{
		log_failure (msg::conv_conv_1_failed, err);
		return ConvString_err_conv;
	}

	// UTF-16 -> destination
	const std::string dest_code_set = get_code_set (cp_dest);
	const IconvHandle from_utf16 (dest_code_set, code_set_utf16);
	if (! from_utf16.is_valid ())
	{
		log_failure (msg::conv_len_2_failed, errno);
		return ConvString_err_conv;
	}
	std::vector<char> result;
	int subst_cnt = 0;
	// The default character is "?", as the platform's own; in a UTF-16
	// destination every character fits, so it is never needed there.
	err = convert (result, from_utf16.get (), utf16.data (), utf16.size (), "?", &subst_cnt);
	if (err != 0)
	{
		log_failure (msg::conv_conv_2_failed, err);
		return ConvString_err_conv;
	}
	if (default_used_ptr != nullptr)
	{
		*default_used_ptr = (subst_cnt > 0);
	}
	dest.assign (result.data (), result.size ());
	return 0;
}

} // namespace nuk::sys
