#pragma once

#include "nuk/math/FloatMultiPrec.h"
#include "nuk/math/FloatMultiPrecPrint.h"
#include "nuk/txt/out/ArgNumBase.h"

namespace nuk::txt::out
{

// A double, from the exact expansion of its value in the chosen base: the
// shortest digits that identify it, rounded at the last shown position,
// in fixed or exponent form. Never throws: an infinity or a NaN prints
// nothing.
class ArgFloat : public ArgNumBase
{
public:
	using ArgNumBase::ArgNumBase;

	void print (double val) noexcept;

protected:
	// Throws std::runtime_error for an infinity or a NaN.
	int compute_len () override;
	void print_sign () noexcept override;
	void print_digits () noexcept override;
	int get_nbr_grouped_digits () const noexcept override { return _nbr_int_digits; }

private:
	using Fmp = math::FloatMultiPrec<4>;
	using Gen = math::FloatMultiPrecPrint<4>;

	static int get_prec_bits (double val) noexcept;
	void start_gen (const Fmp &val, int prec_bits) noexcept;
	// Exponent form, exponent, integer and fraction digit counts for a
	// leading digit position; returns the length without point and fraction.
	long long layout (int lead_pos) noexcept;
	int read_digit (long long pos) noexcept;
	long long get_ref_pos () const noexcept { return _exp_form_flag ? _exp : 0; }

	double _val = 0;
	Gen _gen;
	Fmp _gen_val;
	int _gen_prec = 0;
	int _lead_pos = 0;
	int _nbr_int_digits = 1;
	int _nbr_frac_digits = 0;
	int _val_sign = 0;
	int _sign_len = 0;
	char _sign_char = ' ';
	bool _point_flag = false;
	int _exp = 0;
	int _exp_nbr_digits = 0;
	int _exp_sign_len = 0;
	char _exp_letter = 'e';
	char _exp_sign_char = '+';
	bool _exp_form_flag = false;
	bool _too_long_flag = false;
	int _base = 10;
	bool _zero_flag = false;
};

} // namespace nuk::txt::out
