#pragma once

#include "nuk/math/IntMultiPrec.h"

#include <cstdint>

namespace nuk::math
{

// Base-2 floating-point number with an NL-limb mantissa M and an exponent e
// counted in limbs: value = +-M * 2^(28 * (e - (NL - 1))), so the top limb
// weighs 2^(28 * e). A normalised non-zero value has a non-zero top limb;
// zero is positive with all limbs 0 and e = 0. Results whose exponent falls
// below EXP_MIN become zero; those above EXP_MAX keep EXP_MAX (no caller
// comes near either end: doubles span about 40 limbs each way).
template <int NL>
class FloatMultiPrec
{
	static_assert (NL >= 2 && NL <= 64, "limb count out of range");

public:
	using Mant = IntMultiPrec<NL>;

	static constexpr int EXP_MIN = -76695843;
	static constexpr int EXP_MAX = 76695843;

	FloatMultiPrec () noexcept = default;
	explicit FloatMultiPrec (int val) noexcept;
	// Throws std::runtime_error for infinities and NaN.
	explicit FloatMultiPrec (double val);
	FloatMultiPrec (const FloatMultiPrec &other) noexcept = default;
	FloatMultiPrec &operator= (const FloatMultiPrec &other) noexcept = default;
	virtual ~FloatMultiPrec () = default;

	// -x; zero stays positive.
	static FloatMultiPrec make_neg (const FloatMultiPrec &x) noexcept;
	// x^n by repeated squaring; 1/x^|n| for negative n.
	static FloatMultiPrec make_pow (const FloatMultiPrec &x, long long n) noexcept;

	// Throws std::runtime_error for infinities and NaN.
	void from_dbl (double val);
	// Rounds half up to 53 bits (fewer for subnormals); too large gives an
	// infinity of the value's sign, too small gives 0.
	double to_dbl () const noexcept;

	void add (const FloatMultiPrec &other) noexcept;
	void sub (const FloatMultiPrec &other) noexcept;
	void mul (const FloatMultiPrec &other) noexcept;
	void div (const FloatMultiPrec &other) noexcept;
	// Zero has no reciprocal and stays zero.
	void recip () noexcept;
	void mul_2exp (long long n) noexcept;
	void abs () noexcept { _mant.set_neg (false); }

	// floor(log2(|x|)) for non-zero x.
	int floor_log2 () const noexcept;
	// log2(|x|) to about double precision, for non-zero x (zero gives zero).
	FloatMultiPrec log2 () const noexcept;

	bool operator<(const FloatMultiPrec &other) const noexcept;
	bool operator== (const FloatMultiPrec &other) const noexcept;

	bool is_zero () const noexcept { return _mant.is_zero (); }
	bool is_neg () const noexcept { return _mant.is_neg (); }
	bool is_pow2 () const noexcept;
	// The bit of |x| that weighs 2^pos2.
	bool get_bit_abs (long long pos2) const noexcept;
	int get_exp () const noexcept { return _exp; }
	const Mant &use_mant () const noexcept { return _mant; }

private:
	static constexpr int LB = Mant::LIMB_BITS;
	static constexpr std::uint64_t LM = Mant::LIMB_MASK;
	static constexpr int ARR_MAX = 2 * NL + 2;

	void set_zero () noexcept;
	// Sets the value sum(arr[i] * 2^(28 * (i + base_exp))), keeping the top
	// NL limbs rounded half up at the cut. arr holds at most ARR_MAX - 1
	// entries of at most 62 bits.
	void set_from_limbs (const std::uint64_t arr[], int nbr, long long base_exp, bool neg_flag) noexcept;
	// The 54 leading bits of the magnitude and the exponent of the first.
	void get_top_bits (std::uint64_t &top, int &lead_exp) const noexcept;
	int cmp_mag (const FloatMultiPrec &other) const noexcept;

	Mant _mant;
	int _exp = 0;
};

} // namespace nuk::math

#include "nuk/math/FloatMultiPrec.hpp"
