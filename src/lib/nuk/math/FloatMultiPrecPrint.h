#pragma once

#include "nuk/math/FloatMultiPrec.h"

namespace nuk::math
{

// Generates the digits of a positive value in a base, most significant
// first, with the free-format method of Steele and White: the digits stop
// as soon as they identify the value within its rounding interval (the
// shortest form, rounded to the nearest), and every later position reads 0.
template <int NL>
class FloatMultiPrecPrint
{
public:
	using Fmp = FloatMultiPrec<NL>;

	FloatMultiPrecPrint () noexcept = default;
	FloatMultiPrecPrint (const FloatMultiPrecPrint &other) noexcept = default;
	FloatMultiPrecPrint &operator= (const FloatMultiPrecPrint &other) noexcept = default;
	virtual ~FloatMultiPrecPrint () = default;

	// prec_bits is the number of significant bits of the value: 53 for a
	// normal double, the bit length of the stored mantissa for a subnormal.
	// The sign of val is ignored. Produces the first digit.
	void start (const Fmp &val, int prec_bits, int base = 10) noexcept;
	void next_digit () noexcept;

	int get_digit () const noexcept { return _digit; }
	// Position of the current digit: base^pos is its weight.
	int get_pos () const noexcept { return _first_pos - _digit_idx; }
	// Position of the first digit, floor(log_base(val)) but for rounding.
	int get_first_pos () const noexcept { return _first_pos; }
	bool is_finished () const noexcept { return _finished_flag; }

private:
	// Whether hi lies too high for a first digit at scale s.
	bool is_above (const Fmp &hi, const Fmp &s) const noexcept;

	Fmp _val;
	int _prec = 0;
	int _base = 10;
	Fmp _base_mp;
	Fmp _r;
	Fmp _s;
	Fmp _s_inv;
	Fmp _m_minus;
	Fmp _m_plus;
	int _digit = 0;
	int _digit_idx = -1;
	int _first_pos = 0;
	bool _even_flag = false; // Even mantissa: the interval bounds belong to it
	bool _finished_flag = false;
};

} // namespace nuk::math

#include "nuk/math/FloatMultiPrecPrint.hpp"
