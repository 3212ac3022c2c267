/*
 * Implements a binary floating-point number whose magnitude is the NL-limb integer _mant times
 * 2^(LB·(_exp − (NL − 1))), so _exp is the limb exponent of the top limb and the sign lives in
 * _mant. Most arithmetic first builds a wider array of 64-bit limb sums, tagged with the limb
 * exponent of its lowest entry, and passes it to set_from_limbs. That routine carries, keeps the
 * top NL limbs, rounds and clamps the exponent, so every nonzero result has a nonzero top limb.
 * Division goes through recip, a Newton iteration seeded from a double, and to_dbl and log2 read
 * leading bits through get_top_bits.
 */
#pragma once

#include <climits>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace nuk::math
{

template <int NL>
FloatMultiPrec<NL>::FloatMultiPrec (int val) noexcept
{
	const bool neg_flag = (val < 0);
	// Negating through int64 and unsigned subtraction forms the magnitude of the most negative int
	// without overflow. Three LB-bit pieces, the lowest at limb exponent 0, cover any int.
	const std::uint64_t mag = neg_flag ? (0 - std::uint64_t (std::int64_t (val))) : std::uint64_t (val);
	const std::uint64_t arr[] = { mag & LM, (mag >> LB) & LM, mag >> (2 * LB) };
	set_from_limbs (arr, 3, 0, neg_flag);
}

template <int NL>
FloatMultiPrec<NL>::FloatMultiPrec (double val)
{
	from_dbl (val);
}

// Zero keeps a clear sign flag, so operator== and operator< see a single zero.
template <int NL>
FloatMultiPrec<NL> FloatMultiPrec<NL>::make_neg (const FloatMultiPrec &x) noexcept
{
	FloatMultiPrec r (x);
	if (! r.is_zero ())
	{
		r._mant.set_neg (! r._mant.is_neg ());
	}
	return r;
}

// Binary exponentiation: b runs through x^(2^k), and r multiplies in those whose bit is set in
// |n|. For example, n = 5 (101b) gives r = x · x^4. Each mul rounds, and a negative n takes one
// reciprocal at the end.
template <int NL>
FloatMultiPrec<NL> FloatMultiPrec<NL>::make_pow (const FloatMultiPrec &x, long long n) noexcept
{
	FloatMultiPrec r (1);
	FloatMultiPrec b (x);
	// Unsigned 0 − n gives |n| even for the most negative long long.
	unsigned long long m = (n < 0) ? 0ULL - static_cast<unsigned long long> (n) : static_cast<unsigned long long> (n);
	while (m != 0)
	{
		if ((m & 1) != 0)
		{
			r.mul (b);
		}
		m >>= 1;
		// Skips the final squaring, whose result would go unused.
		if (m != 0)
		{
			b.mul (b);
		}
	}
	if (n < 0)
	{
		r.recip ();
	}
	return r;
}

// Rebuilds the double as the integer m times 2^exp2. Normals get the hidden bit and exp2 = field −
// 1075, while subnormals keep exp2 = −1074. Both infinities and NaN (exponent field 0x7FF) throw,
// and either signed zero gives zero.
template <int NL>
void FloatMultiPrec<NL>::from_dbl (double val)
{
	std::uint64_t bits = 0;
	std::memcpy (&bits, &val, sizeof (bits));
	const bool neg_flag = (bits >> 63) != 0;
	const int exp_field = int ((bits >> 52) & 0x7FF);
	const std::uint64_t frac = bits & ((std::uint64_t (1) << 52) - 1);
	if (exp_field == 0x7FF)
	{
		throw std::runtime_error ("nuk::math::FloatMultiPrec::from_dbl(): provided data is NaN");
	}

	std::uint64_t m = frac;
	int exp2 = -1074; // Subnormals: the exponent of the smallest normal
	if (exp_field != 0)
	{
		m |= std::uint64_t (1) << 52;
		exp2 = exp_field - 1075;
	}
	if (m == 0)
	{
		set_zero ();
		return;
	}

	// m * 2^exp2 with exp2 = 28 q + r, 0 <= r < 28
	int q = exp2 / LB;
	// Floor division of exp2 by LB: C++ truncates toward zero, so a negative remainder is brought
	// into [0, LB) by borrowing one from q. For example, −1074 gives q = −39, r = 18.
	int r = exp2 - q * LB;
	if (r < 0)
	{
		r += LB;
		--q;
	}
	// The shifted pieces fit easily in 64 bits, and set_from_limbs carries whatever exceeds LM
	// into the next limb.
	const std::uint64_t arr[] = { (m & LM) << r, ((m >> LB) & LM) << r };
	set_from_limbs (arr, 2, q, neg_flag);
}

// Rounds to a double from the 54 leading bits: half up within the normal range, to infinity above
// it, and in units of 2^-1074 below it.
template <int NL>
double FloatMultiPrec<NL>::to_dbl () const noexcept
{
	if (is_zero ())
	{
		return 0.0;
	}

	std::uint64_t top = 0;
	int lead_exp = 0;
	get_top_bits (top, lead_exp);

	std::uint64_t bits = 0;
	if (lead_exp >= -1022)
	{
		// top has its leading 1 at bit 53, so adding 1 and shifting rounds to 53 bits. A carry to
		// 2^53 (for example, top = 2^54 − 1) is halved back and the exponent raised.
		std::uint64_t m = (top + 1) >> 1; // 53 bits, rounded half up
		if (m >> 53 != 0)
		{
			m >>= 1;
			++lead_exp;
		}
		if (lead_exp > 1023)
		{
			bits = std::uint64_t (0x7FF) << 52;
		}
		else
		{
			bits = (std::uint64_t (lead_exp + 1023) << 52) | (m & ((std::uint64_t (1) << 52) - 1));
		}
	}
	else
	{
		// Bits down to 2^-1074 are kept; a carry into the exponent field
		// gives the smallest normal number by itself.
		const int keep = lead_exp + 1075;
		// keep counts the top bits whose weight is at least 2^-1075. After the shift, the lowest
		// bit of m weighs 2^-1075, and (m + 1) >> 1 rounds it to units of 2^-1074. If keep < 0,
		// bits stays 0.
		if (keep >= 0)
		{
			const std::uint64_t m = top >> (53 - keep);
			bits = (m + 1) >> 1;
		}
	}
	// The sign is applied last, so an underflow yields a zero of the right sign.
	if (is_neg ())
	{
		bits |= std::uint64_t (1) << 63;
	}
	double val = 0;
	std::memcpy (&val, &bits, sizeof (val));
	return val;
}

// Adds on a 2·NL-limb window and rounds once in set_from_limbs. a is the operand whose top limb
// has the larger exponent.
template <int NL>
void FloatMultiPrec<NL>::add (const FloatMultiPrec &other) noexcept
{
	if (other.is_zero ())
	{
		return;
	}
	if (is_zero ())
	{
		*this = other;
		return;
	}

	const FloatMultiPrec *a = this;
	const FloatMultiPrec *b = &other;
	if (b->_exp > a->_exp)
	{
		a = &other;
		b = this;
	}
	const long long dist = static_cast<long long> (a->_exp) - b->_exp;
	// At NL limbs apart or more, b's top limb sits below a's lowest limb and b is dropped.
	if (dist >= NL)
	{
		*this = *a;
		return;
	}

	// Both magnitudes exactly aligned on 2 NL limbs, a's at the top.
	constexpr int nbr = 2 * NL;
	std::uint64_t ma[nbr]{};
	std::uint64_t mb[nbr]{};
	const int sh = int (dist);
	// a fills limbs NL to 2NL − 1, and b starts at NL − sh ≥ 1, so none of b's limbs are lost in
	// the alignment.
	for (int i = 0; i < NL; ++i)
	{
		ma[NL + i] = a->_mant.get_limb (i);
		mb[NL - sh + i] = b->_mant.get_limb (i);
	}
	// Limb exponent of res[0]: a's lowest limb, exponent a->_exp − (NL − 1), sits at index NL.
	const long long base_exp = static_cast<long long> (a->_exp) - (NL - 1) - NL;
	const bool neg_a = a->is_neg ();
	const bool neg_b = b->is_neg ();

	std::uint64_t res[nbr + 1]{};
	bool neg_flag = neg_a;
	if (neg_a == neg_b)
	{
		for (int i = 0; i < nbr; ++i)
		{
			// Sums stay below 2^(LB+1); the carries are left to set_from_limbs.
			res[i] = ma[i] + mb[i];
		}
	}
	else
	{
		// Compares the aligned magnitudes from the top limb down. The larger one becomes the
		// minuend and gives the sign, and equal magnitudes give exact zero.
		int cmp = 0;
		for (int i = nbr - 1; i >= 0 && cmp == 0; --i)
		{
			cmp = (ma[i] < mb[i]) ? -1 : (ma[i] > mb[i]) ? 1 : 0;
		}
		if (cmp == 0)
		{
			set_zero ();
			return;
		}
		const std::uint64_t *big = (cmp > 0) ? ma : mb;
		const std::uint64_t *small = (cmp > 0) ? mb : ma;
		neg_flag = (cmp > 0) ? neg_a : neg_b;
		std::uint64_t borrow = 0;
		for (int i = 0; i < nbr; ++i)
		{
			const std::uint64_t sub = small[i] + borrow;
			if (big[i] >= sub)
			{
				res[i] = big[i] - sub;
				borrow = 0;
			}
			else
			{
				// Borrows 2^LB from the next limb up.
				res[i] = big[i] + (LM + 1) - sub;
				borrow = 1;
			}
		}
	}
	set_from_limbs (res, nbr + 1, base_exp, neg_flag);
}

template <int NL>
void FloatMultiPrec<NL>::sub (const FloatMultiPrec &other) noexcept
{
	add (make_neg (other));
}

// Schoolbook product: res[i + j] accumulates limb products without carrying, and set_from_limbs
// normalises. Differing signs make the result negative.
template <int NL>
void FloatMultiPrec<NL>::mul (const FloatMultiPrec &other) noexcept
{
	if (is_zero () || other.is_zero ())
	{
		set_zero ();
		return;
	}
	constexpr int nbr = 2 * NL;
	std::uint64_t res[nbr + 1]{};
	for (int i = 0; i < NL; ++i)
	{
		const std::uint64_t li = _mant.get_limb (i);
		for (int j = 0; j < NL; ++j)
		{
			res[i + j] += li * other._mant.get_limb (j);
		}
	}
	// The product of two limbs lands at the sum of their limb exponents, measured from each lowest
	// limb.
	const long long base_exp = static_cast<long long> (_exp) - (NL - 1) + other._exp - (NL - 1);
	set_from_limbs (res, nbr + 1, base_exp, is_neg () != other.is_neg ());
}

// Multiplies by the reciprocal, so two roundings occur. A zero divisor stays zero in recip, so the
// result becomes zero.
template <int NL>
void FloatMultiPrec<NL>::div (const FloatMultiPrec &other) noexcept
{
	FloatMultiPrec inv (other);
	inv.recip ();
	mul (inv);
}

// Newton steps y ← y(2 − xy) roughly double the correct bits of the ~52-bit double seed until they
// reach NL·LB. For example, NL = 4 with LB = 28 runs two passes (52, then 104 bits).
template <int NL>
void FloatMultiPrec<NL>::recip () noexcept
{
	if (is_zero ())
	{
		return;
	}

	// Work on the mantissa alone (e = 0) so the double estimate can neither
	// overflow nor underflow, then move the exponent back.
	FloatMultiPrec x (*this);
	// With the top limb nonzero and _exp 0, x lies in [1, 2^LB), well inside double range.
	x._exp = 0;
	x._mant.set_neg (false);
	FloatMultiPrec y;
	y.from_dbl (1.0 / x.to_dbl ());

	const FloatMultiPrec two (2);
	for (int bits = 52; bits < NL * LB; bits *= 2)
	{
		FloatMultiPrec t (x);
		t.mul (y);
		FloatMultiPrec c (two);
		c.sub (t);
		y.mul (c);
	}

	// 1 / (m · 2^(LB·_exp)) = (1/m) · 2^(−LB·_exp), so the limb exponents subtract. Too small a
	// result underflows to zero, and too large a result clamps.
	const long long e = static_cast<long long> (y._exp) - _exp;
	if (e < EXP_MIN)
	{
		set_zero ();
		return;
	}
	y._exp = int ((e > EXP_MAX) ? EXP_MAX : e);
	y._mant.set_neg (is_neg ());
	*this = y;
}

template <int NL>
void FloatMultiPrec<NL>::mul_2exp (long long n) noexcept
{
	if (is_zero ())
	{
		return;
	}
	// Floor-splits n into whole limbs q and a bit shift r in [0, LB), as in from_dbl. Shifted
	// limbs spill into the next one through set_from_limbs.
	long long q = n / LB;
	long long r = n - q * LB;
	if (r < 0)
	{
		r += LB;
		--q;
	}
	std::uint64_t arr[NL]{};
	for (int i = 0; i < NL; ++i)
	{
		arr[i] = std::uint64_t (_mant.get_limb (i)) << r;
	}
	set_from_limbs (arr, NL, static_cast<long long> (_exp) - (NL - 1) + q, is_neg ());
}

template <int NL>
int FloatMultiPrec<NL>::floor_log2 () const noexcept
{
	// The leading bit lies at bit_len − 1 of the mantissa, whose limb 0 weighs 2^(LB·(_exp − (NL −
	// 1))). The result is clamped at INT_MIN.
	const long long r = static_cast<long long> (LB) * _exp + _mant.get_bit_len () - 1 - LB * (NL - 1);
	return int ((r < INT_MIN) ? INT_MIN : r);
}

// lead_exp gives the integer part, and log2 of top / 2^53, which lies in [1, 2), gives the
// fraction. The precision is therefore a double's, not NL limbs'. Zero gives zero.
template <int NL>
FloatMultiPrec<NL> FloatMultiPrec<NL>::log2 () const noexcept
{
	FloatMultiPrec r;
	if (is_zero ())
	{
		return r;
	}
	std::uint64_t top = 0;
	int lead_exp = 0;
	get_top_bits (top, lead_exp);
	const double frac = std::log2 (double (top) / double (std::uint64_t (1) << 53));
	r.from_dbl (double (lead_exp) + frac); // Finite: never throws
	return r;
}

template <int NL>
bool FloatMultiPrec<NL>::operator<(const FloatMultiPrec &other) const noexcept
{
	// Differing signs decide at once; equal signs compare magnitudes, reversed for negatives.
	if (is_neg () != other.is_neg ())
	{
		return is_neg ();
	}
	const int cmp = cmp_mag (other);
	return is_neg () ? (cmp > 0) : (cmp < 0);
}

template <int NL>
bool FloatMultiPrec<NL>::operator== (const FloatMultiPrec &other) const noexcept
{
	return is_neg () == other.is_neg () && cmp_mag (other) == 0;
}

template <int NL>
bool FloatMultiPrec<NL>::is_pow2 () const noexcept
{
	// Counts set bits over all limbs: exactly one means a power of two. Zero and the sign are not
	// special-cased.
	int nbr_bits = 0;
	for (int i = 0; i < NL; ++i)
	{
		std::uint32_t l = _mant.get_limb (i);
		while (l != 0)
		{
			nbr_bits += int (l & 1);
			l >>= 1;
		}
	}
	return nbr_bits == 1;
}

template <int NL>
bool FloatMultiPrec<NL>::get_bit_abs (long long pos2) const noexcept
{
	// Converts the absolute weight 2^pos2 to a mantissa bit index. Bits outside the stored
	// mantissa read false.
	const long long pos = pos2 - static_cast<long long> (LB) * (static_cast<long long> (_exp) - (NL - 1));
	if (pos < 0 || pos >= static_cast<long long> (NL) * LB)
	{
		return false;
	}
	return _mant.get_bit (int (pos));
}

template <int NL>
void FloatMultiPrec<NL>::set_zero () noexcept
{
	_mant.clear ();
	_exp = 0;
}

// Normalises an array of limb sums, entry 0 at limb exponent base_exp and entries possibly above
// LM. It rounds half up on the first dropped limb. The caller's nbr must leave room for the spare
// limb within ARR_MAX.
template <int NL>
void FloatMultiPrec<NL>::set_from_limbs (const std::uint64_t arr[], int nbr, long long base_exp, bool neg_flag) noexcept
{
	// One spare limb on top takes the carries of the rounding.
	std::uint64_t w[ARR_MAX]{};
	for (int i = 0; i < nbr; ++i)
	{
		w[i] = arr[i];
	}
	const int k = nbr + 1;
	// Carry propagation leaves every entry within LM, with any overflow landing in the spare top
	// entry.
	for (int i = 0; i < k - 1; ++i)
	{
		w[i + 1] += w[i] >> LB;
		w[i] &= LM;
	}

	int h = k - 1;
	while (h >= 0 && w[h] == 0)
	{
		--h;
	}
	if (h < 0)
	{
		set_zero ();
		return;
	}

	// cut counts the dropped low limbs. When it is negative, fewer than NL limbs are significant
	// and zeros pad the mantissa from below.
	int cut = h - (NL - 1);
	if (cut > 0 && w[cut - 1] >= (LM + 1) / 2)
	{
		++w[cut];
		for (int i = cut; i < k - 1 && w[i] > LM; ++i)
		{
			w[i + 1] += w[i] >> LB;
			w[i] &= LM;
		}
		// A carry out of the top limb, when every kept limb was LM, adds a limb. The extra dropped
		// limb is then 0, so no second rounding is needed.
		if (w[h + 1] != 0)
		{
			++h;
			++cut;
		}
	}

	// Limb exponent of w[h], the top kept limb: underflow gives zero and overflow clamps at
	// EXP_MAX.
	const long long e = base_exp + cut + (NL - 1);
	if (e < EXP_MIN)
	{
		set_zero ();
		return;
	}
	for (int i = 0; i < NL; ++i)
	{
		const int src = i + cut;
		_mant.set_limb (i, (src >= 0) ? std::uint32_t (w[src]) : 0);
	}
	_mant.set_neg (neg_flag);
	_exp = int ((e > EXP_MAX) ? EXP_MAX : e);
}

template <int NL>
void FloatMultiPrec<NL>::get_top_bits (std::uint64_t &top, int &lead_exp) const noexcept
{
	// Collects 54 leading bits with the leading 1 at bit 53. The nonzero top limb is taken whole,
	// then the high bits of lower limbs, and if the limbs run out the bottom is zero-padded. Lower
	// bits are dropped without rounding.
	const int bit_len = _mant.get_bit_len ();
	lead_exp = floor_log2 ();

	// Leading limb first, then as many bits of the next limbs as make 54.
	int i = NL - 1;
	std::uint64_t acc = _mant.get_limb (i);
	int bits = bit_len - (NL - 1) * LB;
	--i;
	while (bits < 54 && i >= 0)
	{
		const int need = (54 - bits < LB) ? 54 - bits : LB;
		acc = (acc << need) | (_mant.get_limb (i) >> (LB - need));
		bits += need;
		--i;
	}
	top = acc << (54 - bits);
}

template <int NL>
int FloatMultiPrec<NL>::cmp_mag (const FloatMultiPrec &other) const noexcept
{
	const bool z1 = is_zero ();
	const bool z2 = other.is_zero ();
	if (z1 || z2)
	{
		return (z1 && z2) ? 0 : z1 ? -1 : 1;
	}
	// Because every nonzero value has a nonzero top limb, a larger _exp means a larger magnitude.
	if (_exp != other._exp)
	{
		return (_exp < other._exp) ? -1 : 1;
	}
	return _mant.compare_mag (other._mant);
}

} // namespace nuk::math
