/*
 * Implements the UTF-8 helpers on top of Codec8. It covers bounded copies and cuts that keep
 * characters whole, case-insensitive search, case conversion with CharData's mappings, integer
 * parsing and formatting in bases 2 to 36, and UTF-16 conversion without surrogate pairs. Copy and
 * cut measure characters with the silent scan_char. Search, check and conversion use
 * Codec8::decode_char, which logs bad continuation bytes. Functions filling a std::string clear it
 * first.
 */
#include "nuk/txt/utf8/StringUtf8.h"
#include "nuk/txt/CharData.h"
#include "nuk/txt/utf8/Codec8.h"
#include "nuk/txt/utf8/Err.h"
#include "nuk/txt/utf8/ErrLog.h"

#include <cassert>
#include <limits>

namespace nuk::txt::utf8
{

namespace
{

// Byte length of the well-formed sequence at src, or 0 when it does not
// decode (end of text included). Silent, unlike Codec8::decode_char. Never
// reads past a terminator.
int scan_char (const char src[]) noexcept
{
	// Without this test the terminator would count as a 1-byte character, since its lead byte is
	// valid.
	if (src[0] == '\0')
	{
		return 0;
	}
	int len = 0;
	if (Codec8::get_char_seq_len_utf (len, src[0]) != Err_OK)
	{
		return 0;
	}
	// A zero byte fails the continuation test, so a truncated sequence stops here.
	for (int pos = 1; pos < len; ++pos)
	{
		if (! Codec8::is_utf8_continuation (src[pos]))
		{
			return 0;
		}
	}

	return len;
}

// Bounded length: never reads dest [max] or beyond.
std::size_t strlen_bound (const char txt[], std::size_t max) noexcept
{
	std::size_t len = 0;
	while (len < max && txt[len] != '\0')
	{
		++len;
	}

	return len;
}

int digit_value (char c) noexcept
{
	if (c >= '0' && c <= '9')
	{
		return c - '0';
	}
	if (c >= 'a' && c <= 'z')
	{
		return c - 'a' + 10;
	}
	if (c >= 'A' && c <= 'Z')
	{
		return c - 'A' + 10;
	}
	// INT_MAX is not below any base, so non-digits, the terminator included, end the digit loop.
	return std::numeric_limits<int>::max ();
}

int conv_case (std::string &dest, const char src[], std::size_t src_len, bool upper_flag)
{
	dest.clear ();
	std::size_t pos = 0;
	while (pos < src_len && src[pos] != '\0')
	{
		char32_t c = 0;
		int len = 0;
		int ret = Codec8::get_char_seq_len_utf (len, src[pos]);
		// Checked before decoding, so a character straddling src_len is not converted.
		if (ret == Err_OK && pos + len > src_len)
		{
			// The last character runs past the given length
			ret = Err_INVALID_UTF8_SEQ;
		}
		if (ret == Err_OK)
		{
			ret = Codec8::decode_char (c, src + pos, len);
		}
		if (ret != Err_OK)
		{
			ErrLog::log_case_decode (upper_flag, int (pos));
			return ret;
		}

		const char32_t c_conv = upper_flag ? CharData::to_upper (c) : CharData::to_lower (c);
		char buf[Codec8::MAX_SEQ_LEN + 1];
		int len_conv = 0;
		ret = Codec8::encode_char (buf, c_conv, len_conv);
		if (ret != Err_OK)
		{
			ErrLog::log_case_encode (upper_flag, int (pos), c_conv);
			return ret;
		}
		dest.append (buf, len_conv);

		pos += len;
	}

	return Err_OK;
}

// Byte position where the text has to be cut (see cut_str_bound), scanning
// at most len bytes.
std::size_t find_cut_pos (const char txt[], std::size_t len, std::size_t max) noexcept
{
	assert (max > 0);
	std::size_t pos = 0;
	while (pos < len)
	{
		const int char_len = scan_char (txt + pos);
		// A zero byte inside the given length, possible in a std::string, is kept as a 1-byte
		// character. Any other byte that does not decode ends the text there.
		if (char_len == 0 && txt[pos] != '\0')
		{
			break;
		}
		const std::size_t char_len_eff = (char_len == 0) ? 1 : char_len;
		// Example: "aé" (61 C3 A9) with max 3 keeps 'a'. Then 1 + 2 > 2 stops the loop, giving 1.
		if (pos + char_len_eff > max - 1 || pos + char_len_eff > len)
		{
			break;
		}
		pos += char_len_eff;
	}

	return pos;
}

} // namespace

bool strncpy_utf8 (char dest[], const char src[], std::size_t size) noexcept
{
	if (size == 0)
	{
		return true;
	}

	std::size_t pos = 0;
	for (;;)
	{
		const int len = scan_char (src + pos);
		// pos + len must stay below size to leave room for the terminator. Example: "abcd" with
		// size 4 copies "abc".
		if (len == 0 || pos + len >= size)
		{
			break;
		}
		for (int k = 0; k < len; ++k)
		{
			dest[pos + k] = src[pos + k];
		}
		pos += len;
	}
	dest[pos] = '\0';

	return true;
}

bool strncat_utf8 (char dest[], const char src[], std::size_t size) noexcept
{
	// If dest has no terminator in its first size bytes, len_dest equals size and nothing is
	// appended.
	const std::size_t len_dest = strlen_bound (dest, size);
	if (len_dest < size)
	{
		strncpy_utf8 (dest + len_dest, src, size - len_dest);
	}

	return true;
}

int find_string_ci (const char txt[], const char pattern[], int &pos) noexcept
{
	if (pattern[0] == '\0')
	{
		return Err_OK;
	}

	int start = 0;
	// Tries each character start of txt in turn, comparing text and pattern character by character
	// on their uppercase mappings.
	while (txt[start] != '\0')
	{
		int pos_txt = start;
		int pos_pat = 0;
		for (;;)
		{
			if (pattern[pos_pat] == '\0')
			{
				pos = start;
				return Err_OK;
			}
			// The text ran out before the pattern, so there is no match from this start.
			if (txt[pos_txt] == '\0')
			{
				break;
			}
			char32_t c_txt = 0;
			char32_t c_pat = 0;
			int len_txt = 0;
			int len_pat = 0;
			int ret = Codec8::decode_char (c_txt, txt + pos_txt, len_txt);
			if (ret == Err_OK)
			{
				ret = Codec8::decode_char (c_pat, pattern + pos_pat, len_pat);
			}
			// A decode error in either string ends the whole search with that error and pos -1.
			if (ret != Err_OK)
			{
				pos = -1;
				return ret;
			}
			if (CharData::to_upper (c_txt) != CharData::to_upper (c_pat))
			{
				break;
			}
			pos_txt += len_txt;
			pos_pat += len_pat;
		}

		char32_t c = 0;
		int len = 0;
		// Advances by a whole character, so matches are reported only at character boundaries.
		const int ret = Codec8::decode_char (c, txt + start, len);
		if (ret != Err_OK)
		{
			pos = -1;
			return ret;
		}
		start += len;
	}

	pos = -1;

	return Err_NOT_FOUND;
}

bool conv_str_to_int64 (std::int64_t &val, const char txt[], int base, int *stop_pos) noexcept
{
	using Lim = std::numeric_limits<std::int64_t>;

	val = 0;
	int pos = 0;
	if (base < 2 || base > 36)
	{
		if (stop_pos != nullptr)
		{
			*stop_pos = 0;
		}
		return false;
	}

	// Leading blanks, tabs, line ends and other controls
	while (txt[pos] != '\0')
	{
		char32_t c = 0;
		int len = 0;
		if (Codec8::decode_char (c, txt + pos, len) != Err_OK)
		{
			break;
		}
		// Skips characters whose major category is separator or other. A character that fails to
		// decode ends the skip.
		const GenCategMajor major = CharData::get_categ_major (c);
		if (major != GenCategMajor_SEPARATOR && major != GenCategMajor_OTHER)
		{
			break;
		}
		pos += len;
	}

	bool neg_flag = false;
	if (txt[pos] == '-')
	{
		neg_flag = true;
		++pos;
	}
	else if (txt[pos] == '+')
	{
		++pos;
	}

	bool digit_flag = false;
	bool ovf_flag = false;
	// Letters of either case map to 10-35, so "ff" reads as 255 in base 16. The first value not
	// below base ends the loop.
	for (int digit = digit_value (txt[pos]); digit < base; digit = digit_value (txt[++pos]))
	{
		digit_flag = true;
		if (ovf_flag)
		{
			// After overflow the digits are only consumed, so stop_pos lands after them.
			continue;
		}
		// Checked before the multiply-add so nothing ever wraps. Integer
		// division truncates towards zero, which is the ceiling for the
		// negative bound.
		if (neg_flag)
		{
			// Base 10 example: with val = -922337203685477580, digit 8 gives a bound of
			// -922337203685477580, so val becomes exactly min. Digit 9 gives a bound of
			// -922337203685477579 and flags overflow.
			if (val < (Lim::min () + digit) / base)
			{
				ovf_flag = true;
				val = Lim::min ();
			}
			else
			{
				val = val * base - digit;
			}
		}
		else
		{
			if (val > (Lim::max () - digit) / base)
			{
				ovf_flag = true;
				val = Lim::max ();
			}
			else
			{
				val = val * base + digit;
			}
		}
	}

	if (stop_pos != nullptr)
	{
		*stop_pos = pos;
	}

	return digit_flag && ! ovf_flag;
}

std::int64_t conv_str_to_int64 (const char txt[], int base) noexcept
{
	std::int64_t val = 0;
	// The success flag is dropped, so a saturated value or a 0 from unreadable text comes back as
	// is.
	conv_str_to_int64 (val, txt, base);

	return val;
}

int conv_int_to_str (char buf[], std::int64_t val, int max_len, int base) noexcept
{
	if (base < 2 || base > 36)
	{
		return Err_CHAR_OUT_OF_RANGE;
	}

	// Digits are built from the magnitude as unsigned, so the most negative
	// value needs no special case.
	std::uint64_t mag = (val < 0) ? 0 - std::uint64_t (val) : std::uint64_t (val);
	// 64 digits cover the largest magnitude in base 2.
	char digit_arr[64];
	int nbr_digits = 0;
	do
	{
		const int digit = int (mag % unsigned (base));
		// Digits are stored least significant first and copied back reversed. Example: -255 in
		// base 16 stores 'F','F' with length 3 and gives "-FF".
		digit_arr[nbr_digits] = char ((digit < 10) ? '0' + digit : 'A' + digit - 10);
		++nbr_digits;
		mag /= unsigned (base);
	} while (mag > 0);

	const int len = nbr_digits + ((val < 0) ? 1 : 0);
	// Checked before any write, so buf is untouched on failure.
	if (len > max_len)
	{
		return Err_BUF_TOO_SMALL;
	}

	int pos = 0;
	if (val < 0)
	{
		buf[pos] = '-';
		++pos;
	}
	while (nbr_digits > 0)
	{
		--nbr_digits;
		buf[pos] = digit_arr[nbr_digits];
		++pos;
	}
	buf[pos] = '\0';

	return Err_OK;
}

int conv_to_lower_case (std::string &dest, const char src[], std::size_t src_len)
{
	return conv_case (dest, src, src_len, false);
}

int conv_to_upper_case (std::string &dest, const char src[], std::size_t src_len)
{
	return conv_case (dest, src, src_len, true);
}

int conv_utf8_to_utf16 (std::u16string &dest, const char src[])
{
	dest.clear ();
	int pos = 0;
	while (src[pos] != '\0')
	{
		char32_t c = 0;
		int len = 0;
		const int ret = Codec8::decode_char (c, src + pos, len);
		if (ret != Err_OK)
		{
			return ret;
		}
		// No surrogate pairs are built, so this fails, and dest keeps the units converted so far.
		if (c > 0xFFFF)
		{
			return Err_CHAR_OUT_OF_RANGE;
		}
		dest.push_back (char16_t (c));
		pos += len;
	}

	return Err_OK;
}

int conv_utf16_to_utf8 (std::string &dest, const std::u16string &src)
{
	dest.clear ();
	for (const char16_t u : src)
	{
		// Each unit is at most 0xFFFF and encodes in 1 to 3 bytes, so append_char's result is not
		// needed.
		append_char (dest, u);
	}

	return Err_OK;
}

int conv_utf16_to_utf8 (std::string &dest, const char16_t src[])
{
	dest.clear ();
	for (int pos = 0; src[pos] != 0; ++pos)
	{
		append_char (dest, src[pos]);
	}

	return Err_OK;
}

int check_utf8_string (const char txt[]) noexcept
{
	int pos = 0;
	while (txt[pos] != '\0')
	{
		char32_t c = 0;
		int len = 0;
		const int ret = Codec8::decode_char (c, txt + pos, len);
		if (ret != Err_OK)
		{
			return ret;
		}
		pos += len;
	}

	return Err_OK;
}

int check_utf8_first_char (const char txt[]) noexcept
{
	char32_t c = 0;

	// An empty text decodes as the terminator character and succeeds.
	return Codec8::decode_char_no_len (c, txt);
}

bool cut_str_bound (std::string &s, std::size_t max)
{
	if (max == 0)
	{
		return false;
	}
	const std::size_t cut_pos = find_cut_pos (s.c_str (), s.size (), max);
	// When every character fits, the string is left as is.
	if (cut_pos >= s.size ())
	{
		return false;
	}
	s.resize (cut_pos);

	return true;
}

bool cut_str_bound (char buf[], std::size_t max) noexcept
{
	if (max == 0)
	{
		return false;
	}
	const std::size_t len = strlen_bound (buf, max);
	const std::size_t cut_pos = find_cut_pos (buf, len, max);
	// No cut is reported only when the whole text fit and a terminator lay within max bytes.
	// Otherwise a terminator is written at cut_pos, at most at max - 1.
	if (cut_pos >= len && len < max)
	{
		return false;
	}
	buf[cut_pos] = '\0';

	return true;
}

int append_char (std::string &s, char32_t c)
{
	// No room for a terminator is needed, since the three-argument encode_char writes none.
	char buf[Codec8::MAX_SEQ_LEN];
	int len = 0;
	const int ret = Codec8::encode_char (buf, c, len);
	if (ret == Err_OK)
	{
		s.append (buf, len);
	}

	return ret;
}

} // namespace nuk::txt::utf8
