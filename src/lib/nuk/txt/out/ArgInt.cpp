/*
 * Prints a signed 64-bit integer: compute_len stores the digit chars and the sign and returns the
 * length, then print_sign and print_digits replay them.
 */
#include "nuk/txt/out/ArgInt.h"
#include "nuk/txt/out/FmtInfo.h"

namespace nuk::txt::out
{

void ArgInt::print (std::int64_t val) noexcept
{
	_val = val;
	print_num ();
}

int ArgInt::compute_len () noexcept
{
	const FmtInfo &fmt = use_fmt ();
	_base = fmt.get_base ();
	const bool lower = (fmt.get_case () == FmtInfo::Case_LOWER);

	// Remainders are taken on the signed value and their magnitude used, so
	// the most negative value needs no negation.
	std::int64_t v = _val;
	_nbr_digits = 0;
	do
	{
		// Example: -12 in base 10 gives remainder -2, stored as '2', then -1, stored as '1'.
		int r = int (v % _base);
		if (r < 0)
		{
			r = -r;
		}
		_digit_arr[_nbr_digits] = conv_digit (r, lower);
		++_nbr_digits;
		v /= _base;
	} while (v != 0 && _nbr_digits < MAX_DIGITS);

	_val_sign = (_val < 0) ? -1 : (_val > 0) ? 1 : 0;
	if (_val < 0)
	{
		_sign_len = 1;
		_sign_char = '-';
	}
	else
	{
		// A nonnegative value gets a sign column only for the plus or blank option.
		switch (fmt.get_sign ())
		{
		case FmtInfo::Sign_PLUS:
			_sign_len = 1;
			_sign_char = '+';
			break;
		case FmtInfo::Sign_BLANK:
			_sign_len = 1;
			_sign_char = ' ';
			break;
		default:
			_sign_len = 0;
			break;
		}
	}

	const int grp = fmt.get_group_size ();
	// One blank per full group beyond the first: seven digits in groups of 3 add 2.
	const int sep = (grp > 0) ? (_nbr_digits - 1) / grp : 0;
	return _sign_len + _nbr_digits + sep;
}

void ArgInt::print_sign () noexcept
{
	if (_sign_len > 0)
	{
		put (_sign_char);
	}
}

void ArgInt::print_digits () noexcept
{
	const int grp = use_fmt ().get_group_size ();
	for (int i = _nbr_digits - 1; i >= 0; --i)
	{
		put (_digit_arr[i]);
		if (grp > 0 && i > 0 && i % grp == 0)
		{
			put (' ');
		}
	}
}

} // namespace nuk::txt::out
