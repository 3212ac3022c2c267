/*
 * Parses placeholder options left to right, one letter per option, with later letters overriding
 * earlier ones and unknown chars ignored. Options that take a number read it through NumReader,
 * which accepts decimal digits or a reference into the extra ints.
 */
#include "nuk/txt/out/FmtInfo.h"

namespace nuk::txt::out
{

namespace
{

constexpr int NUM_LIMIT = 214748363; // Keeps value * 10 + 9 below INT_MAX

bool is_digit (char c) noexcept
{
	return c >= '0' && c <= '9';
}

bool is_num_start (char c) noexcept
{
	return is_digit (c) || c == '!' || c == '$';
}

// Decimal digits only. Returns false when there is no digit or the value
// would overflow.
bool parse_dec (int &val, const char opt[], int len, int &pos) noexcept
{
	if (pos >= len || ! is_digit (opt[pos]))
	{
		return false;
	}
	val = 0;
	while (pos < len && is_digit (opt[pos]))
	{
		if (val > NUM_LIMIT)
		{
			return false;
		}
		val = val * 10 + (opt[pos] - '0');
		++pos;
	}
	return true;
}

// Tracks the next extra int for "!", so each "!" in one option text takes the following one; "$k"
// leaves that counter as is.
class NumReader
{
public:
	NumReader (const char opt[], int len, const int extra[FmtInfo::NBR_EXTRA]) noexcept
	: _opt (opt)
	, _len (len)
	, _extra (extra)
	{
	}

	// A number: decimal digits, "!" for the next extra int, "$k" for extra k.
	bool read (int &val, int &pos) noexcept
	{
		if (pos >= _len)
		{
			return false;
		}
		const char c = _opt[pos];
		if (c == '!')
		{
			++pos;
			// More "!" than extra ints makes the options malformed.
			if (_next_extra >= FmtInfo::NBR_EXTRA)
			{
				return false;
			}
			val = _extra[_next_extra];
			++_next_extra;
			return true;
		}
		if (c == '$')
		{
			++pos;
			int k = 0;
			// "$" indices count from 1 up to NBR_EXTRA.
			if (! parse_dec (k, _opt, _len, pos) || k < 1 || k > FmtInfo::NBR_EXTRA)
			{
				return false;
			}
			val = _extra[k - 1];
			return true;
		}
		return parse_dec (val, _opt, _len, pos);
	}

private:
	const char *_opt;
	int _len;
	const int *_extra;
	int _next_extra = 0;
};

} // namespace

int FmtInfo::parse (const char opt[], int len, const int extra[NBR_EXTRA]) noexcept
{
	NumReader reader (opt, len, extra);
	int pos = 0;
	while (pos < len)
	{
		const char c = opt[pos];
		// Letters match in either case; the case matters only for b, d and x, where an uppercase
		// letter asks for uppercase digits.
		const bool up = (c >= 'A' && c <= 'Z');
		const char lc = up ? char (c - 'A' + 'a') : c;
		++pos;
		int n = 0;
		switch (lc)
		{
		case '+':
			_sign = Sign_PLUS;
			break;
		case '-':
			_sign = Sign_BLANK;
			break;
		case 'b':
		case 'd':
		case 'x':
			_base = (lc == 'b') ? 2 : (lc == 'd') ? 10 : 16;
			_case = up ? Case_UPPER : Case_LOWER;
			break;
		case 'l':
			_align = Align_NONE;
			break;
		case 'r':
			_align = Align_RIGHT;
			break;
		case 'c':
			_align = Align_CENTER;
			break;
		case 'k':
			_align = Align_LEFT;
			break;
		case 'm':
			if (! reader.read (n, pos))
			{
				return -1;
			}
			// A negative width, possible through an extra int, becomes zero.
			_width = (n < 0) ? 0 : n;
			break;
		case 'w':
			if (pos >= len)
			{
				return -1;
			}
			// The fill is taken literally, so even a digit or a letter can be the fill.
			_fill = opt[pos];
			++pos;
			break;
		case 'p':
			if (! reader.read (n, pos))
			{
				return -1;
			}
			_precision = n;
			break;
		case 's':
			if (! reader.read (n, pos))
			{
				return -1;
			}
			_group_size = n;
			break;
		case 'e':
		case 'g':
			// A digit, "!" or "$" after e or g starts an optional digit count; without one the
			// count is zero.
			if (pos < len && is_num_start (opt[pos]))
			{
				if (! reader.read (n, pos))
				{
					return -1;
				}
			}
			_notation = (lc == 'e') ? Notation_EXPONENT : Notation_GENERAL;
			_notation_digits = n;
			break;
		case 'f':
			_notation = Notation_FIXED;
			break;
		case 'v':
		case 'o':
			_keep_zeros_flag = true;
			break;
		case 't':
			_truncate_flag = true;
			break;
		default:
			break;
		}
	}
	return 0;
}

} // namespace nuk::txt::out
