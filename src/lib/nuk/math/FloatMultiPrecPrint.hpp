#pragma once

#include <cmath>

namespace nuk::math
{

template <int NL>
void FloatMultiPrecPrint<NL>::start (const Fmp &val, int prec_bits, int base) noexcept
{
	_val = val;
	_val.abs ();
	_prec = prec_bits;
	_base = (base >= 2 && base <= 36) ? base : 10;
	_base_mp = Fmp (_base);
	_digit = 0;
	_digit_idx = -1;
	_finished_flag = false;

	if (_val.is_zero () || prec_bits <= 0)
	{
		_first_pos = 0;
		_digit_idx = 0;
		_finished_flag = true;
		return;
	}

	// Rounding interval: half a unit in the last place on each side, only
	// a quarter below an exact power of two whose lower neighbours are
	// twice as dense (down to the subnormal spacing 2^-1074).
	const int e2 = _val.floor_log2 ();
	const long long ulp_exp = static_cast<long long> (e2) - prec_bits + 1;
	_m_plus = Fmp (1);
	_m_plus.mul_2exp (ulp_exp - 1);
	_m_minus = _m_plus;
	if (_val.is_pow2 () && ulp_exp - 1 >= -1074)
	{
		_m_minus.mul_2exp (-1);
	}
	_even_flag = ! _val.get_bit_abs (ulp_exp);

	// First position: the smallest k with val + M+ below base^k (estimated
	// from the logarithm, then settled exactly).
	Fmp hi (_val);
	hi.add (_m_plus);
	const double lg = hi.log2 ().to_dbl () / std::log2 (double (_base));
	int k = int (std::ceil (lg));
	_s = Fmp::make_pow (_base_mp, k);
	while (is_above (hi, _s))
	{
		++k;
		_s = Fmp::make_pow (_base_mp, k);
	}
	for (;;)
	{
		const Fmp s_low = Fmp::make_pow (_base_mp, k - 1);
		if (is_above (hi, s_low))
		{
			break;
		}
		--k;
		_s = s_low;
	}
	_first_pos = k - 1;
	_s_inv = _s;
	_s_inv.recip ();
	_r = _val;

	next_digit ();
}

template <int NL>
void FloatMultiPrecPrint<NL>::next_digit () noexcept
{
	++_digit_idx;
	if (_finished_flag)
	{
		_digit = 0;
		return;
	}

	_r.mul (_base_mp);
	_m_minus.mul (_base_mp);
	_m_plus.mul (_base_mp);

	Fmp q (_r);
	q.mul (_s_inv);
	const double qd = std::floor (q.to_dbl ());
	int d = (qd < 0) ? 0 : (qd > _base) ? _base : int (qd);
	Fmp ds (_s);
	ds.mul (Fmp (d));
	_r.sub (ds);
	// The quotient is approximate: settle the digit on the remainder.
	for (int i = 0; i <= _base && _r.is_neg (); ++i)
	{
		--d;
		_r.add (_s);
	}
	for (int i = 0; i <= _base && ! (_r < _s); ++i)
	{
		++d;
		_r.sub (_s);
	}

	const bool low = _even_flag ? ! (_m_minus < _r) : (_r < _m_minus);
	Fmp r_hi (_r);
	r_hi.add (_m_plus);
	const bool high = _even_flag ? ! (r_hi < _s) : (_s < r_hi);
	if (low || high)
	{
		_finished_flag = true;
		if (high && ! low)
		{
			++d;
		}
		else if (high && low)
		{
			// Both neighbours identify the value: take the nearer one, the
			// even one on a tie.
			Fmp r2 (_r);
			r2.mul_2exp (1);
			if (_s < r2 || (r2 == _s && (d & 1) != 0))
			{
				++d;
			}
		}
	}
	_digit = (d < 0) ? 0 : (d >= _base) ? _base - 1 : d;
}

template <int NL>
bool FloatMultiPrecPrint<NL>::is_above (const Fmp &hi, const Fmp &s) const noexcept
{
	return _even_flag ? ! (hi < s) : (s < hi);
}

} // namespace nuk::math
