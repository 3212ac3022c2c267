/*
 * Prints a double by laying it out from the leading digit position of its exact value. It then
 * adds half a unit of the last shown digit, and lays the number out again if the carry moved that
 * position. compute_len sets every layout field and the trimmed fraction count before print_sign
 * and print_digits read them. read_digit drives the digit generator on demand.
 */
#include "nuk/txt/out/ArgFloat.h"
#include "nuk/txt/out/FmtInfo.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace nuk::txt::out
{

namespace
{

constexpr long long LEN_MAX = std::numeric_limits<int>::max ();

// Division rounding toward minus infinity: floor_div(-7, 3) gives -2 from the quotient, then -3
// because a remainder is left and the signs differ.
long long floor_div (long long a, long long b) noexcept
{
	const long long q = a / b;
	return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Digits of a nonnegative magnitude; zero counts as one digit, and 255 in base 16 gives 2.
int count_digits (long long mag, int base) noexcept
{
	int n = 1;
	while (mag >= base)
	{
		mag /= base;
		++n;
	}
	return n;
}

} // namespace

void ArgFloat::print (double val) noexcept
{
	_val = val;
	try
	{
		print_num ();
	}
	catch (...)
	{
		// Infinities and NaN: the placeholder stays empty rather than let the
		// exception out of a log call. Nothing was written before the throw.
		set_ok (false);
	}
}

int ArgFloat::compute_len ()
{
	const FmtInfo &fmt = use_fmt ();
	_base = fmt.get_base ();
	_zero_flag = (_val == 0);
	_val_sign = (_val < 0) ? -1 : (_val > 0) ? 1 : 0;
	_sign_len = (_val < 0 || fmt.get_sign () != FmtInfo::Sign_MINUS_ONLY) ? 1 : 0;
	_sign_char = (_val < 0) ? '-' : (fmt.get_sign () == FmtInfo::Sign_PLUS) ? '+' : ' ';

	Fmp mag;
	if (! _zero_flag)
	{
		mag.from_dbl (_val);
		mag.abs ();
		start_gen (mag, get_prec_bits (_val));
	}
	_lead_pos = _zero_flag ? 0 : _gen.get_first_pos ();
	// The first layout uses the unrounded leading position; a too long result skips rounding,
	// since print_num then prints only # marks.
	long long len = layout (_lead_pos);
	if (_too_long_flag)
	{
		return int (len);
	}

	// Round at half a unit of the last shown digit, then read the digits of
	// the double nearest that sum.
	if (! _zero_flag && ! fmt.is_truncate ())
	{
		Fmp half = Fmp::make_pow (Fmp (_base), get_ref_pos () - _nbr_frac_digits);
		half.mul_2exp (-1);
		Fmp sum (mag);
		sum.add (half);
		const double rounded = sum.to_dbl ();
		if (std::isinf (rounded))
		{
			// Rounded past the largest double: the sum itself still has the
			// digits to show.
			start_gen (sum, std::numeric_limits<double>::digits);
		}
		else
		{
			start_gen (Fmp (rounded), get_prec_bits (rounded));
		}
		// Example: 9.96 in fixed form with precision 1 adds 0.05, the leading position moves from
		// 0 to 1, and the second layout gives two integer digits.
		if (_gen.get_first_pos () != _lead_pos)
		{
			_lead_pos = _gen.get_first_pos ();
			len = layout (_lead_pos);
			if (_too_long_flag)
			{
				return int (len);
			}
		}
	}

	int nbr_frac = _nbr_frac_digits;
	if (! fmt.is_keep_zeros ())
	{
		int last_nz = 0;
		if (! _zero_flag)
		{
			const long long ref = get_ref_pos ();
			// Keeps fraction digits up to the last nonzero one, stopping once the generator is
			// exhausted below the leading digit.
			for (int i = 1; i <= nbr_frac; ++i)
			{
				const long long pos = ref - i;
				if (read_digit (pos) != 0)
				{
					last_nz = i;
				}
				if (pos <= _lead_pos && _gen.is_finished ())
				{
					break;
				}
			}
		}
		nbr_frac = last_nz;
	}
	_nbr_frac_digits = nbr_frac;
	_point_flag = (nbr_frac > 0);
	if (_point_flag)
	{
		len += 1 + nbr_frac;
	}
	return int ((len < LEN_MAX) ? len : LEN_MAX);
}

void ArgFloat::print_sign () noexcept
{
	if (_sign_len > 0)
	{
		put (_sign_char);
	}
}

void ArgFloat::print_digits () noexcept
{
	const FmtInfo &fmt = use_fmt ();
	const bool lower = (fmt.get_case () == FmtInfo::Case_LOWER);
	const int grp = fmt.get_group_size ();
	const long long ref = get_ref_pos ();

	for (int i = _nbr_int_digits - 1; i >= 0; --i)
	{
		put (conv_digit (read_digit (ref + i), lower));
		// A blank follows each integer digit whose offset is a multiple of the group size: 1234567
		// in groups of 3 prints 1 234 567.
		if (grp > 0 && i > 0 && i % grp == 0)
		{
			put (' ');
		}
	}
	if (_point_flag)
	{
		put ('.');
		for (int i = 1; i <= _nbr_frac_digits; ++i)
		{
			put (conv_digit (read_digit (ref - i), lower));
		}
	}

	if (_exp_form_flag)
	{
		put (_exp_letter);
		if (_exp_sign_len > 0)
		{
			put (_exp_sign_char);
		}
		// The exponent is written in the argument's base and zero padded to the count set by
		// layout.
		long long mag = (_exp < 0) ? -static_cast<long long> (_exp) : _exp;
		const int cnt = count_digits (mag, _base);
		put_rep ('0', _exp_nbr_digits - cnt);
		char digit_arr[64];
		for (int i = cnt - 1; i >= 0; --i)
		{
			digit_arr[i] = conv_digit (int (mag % _base), lower);
			mag /= _base;
		}
		for (int i = 0; i < cnt; ++i)
		{
			put (digit_arr[i]);
		}
	}
}

int ArgFloat::get_prec_bits (double val) noexcept
{
	std::uint64_t bits = 0;
	std::memcpy (&bits, &val, sizeof (bits));
	// A normal double has the full 53 bit precision; a subnormal keeps the bit length of its
	// fraction, so the smallest gives 1.
	if (((bits >> 52) & 0x7FF) != 0)
	{
		return std::numeric_limits<double>::digits;
	}
	std::uint64_t frac = bits & ((std::uint64_t (1) << 52) - 1);
	int n = 0;
	while (frac != 0)
	{
		++n;
		frac >>= 1;
	}
	return n;
}

void ArgFloat::start_gen (const Fmp &val, int prec_bits) noexcept
{
	_gen_val = val;
	_gen_prec = prec_bits;
	_gen.start (_gen_val, _gen_prec, _base);
}

long long ArgFloat::layout (int lead_pos) noexcept
{
	const FmtInfo &fmt = use_fmt ();
	const int prec = (fmt.get_precision () > 0) ? fmt.get_precision () : 0;
	const int grp = fmt.get_group_size ();
	const auto nota = fmt.get_notation ();

	// Zero is always fixed; general notation switches to exponent form when the leading position
	// is 10 or more or lies below the precision.
	_exp_form_flag = ! _zero_flag && (nota == FmtInfo::Notation_EXPONENT ||
	                                  (nota == FmtInfo::Notation_GENERAL && (lead_pos >= 10 || lead_pos < -prec)));

	long long len = _sign_len;
	if (_exp_form_flag)
	{
		const int step = (grp > 1) ? grp : 1;
		// The exponent is the leading position rounded down to a multiple of the group size: lead
		// 7 with groups of 3 gives exponent 6 and two integer digits.
		_exp = int (step * floor_div (lead_pos, step));
		_exp_sign_len = (_exp < 0 || fmt.get_sign () != FmtInfo::Sign_MINUS_ONLY) ? 1 : 0;
		_exp_sign_char = (_exp < 0) ? '-' : '+';
		const int cnt = count_digits ((_exp < 0) ? -static_cast<long long> (_exp) : _exp, _base);
		_exp_nbr_digits = (fmt.get_notation_digits () > cnt) ? fmt.get_notation_digits () : cnt;
		_exp_letter = (fmt.get_case () == FmtInfo::Case_UPPER) ? 'E' : 'e';
		_nbr_int_digits = ((lead_pos > _exp) ? lead_pos - _exp : 0) + 1;
		len += _exp_sign_len + static_cast<long long> (_exp_nbr_digits) + 1;
	}
	else
	{
		_exp = 0;
		_nbr_int_digits = ((lead_pos > 0) ? lead_pos : 0) + 1;
	}
	len += _nbr_int_digits + ((grp > 0) ? (_nbr_int_digits - 1) / grp : 0);

	_too_long_flag = fmt.has_width () && len > fmt.get_width ();
	if (_too_long_flag)
	{
		return len;
	}
	_nbr_frac_digits = prec;
	if (fmt.has_width ())
	{
		const long long room = fmt.get_width () - len - 1;
		if (room < _nbr_frac_digits)
		{
			_nbr_frac_digits = int ((room > 0) ? room : 0);
		}
	}
	// Keeps the total length countable.
	if (_nbr_frac_digits > LEN_MAX - len - 1)
	{
		_nbr_frac_digits = int (LEN_MAX - len - 1);
	}
	return len;
}

int ArgFloat::read_digit (long long pos) noexcept
{
	// Positions above the leading digit read as leading zeros.
	if (_zero_flag || pos > _lead_pos)
	{
		return 0;
	}
	// The generator only moves down, so a higher position needs a restart.
	if (pos > _gen.get_pos ())
	{
		_gen.start (_gen_val, _gen_prec, _base);
	}
	while (_gen.get_pos () > pos)
	{
		if (_gen.is_finished ())
		{
			return 0;
		}
		_gen.next_digit ();
	}
	return _gen.get_digit ();
}

} // namespace nuk::txt::out
