/*
 * Holds the digits of one integer between compute_len and print_digits, least significant first.
 */
#pragma once

#include "nuk/txt/out/ArgNumBase.h"

#include <cstdint>

namespace nuk::txt::out
{

// A signed 64-bit integer in base 2, 10 or 16.
class ArgInt : public ArgNumBase
{
public:
	using ArgNumBase::ArgNumBase;

	void print (std::int64_t val) noexcept;

protected:
	int compute_len () noexcept override;
	void print_sign () noexcept override;
	void print_digits () noexcept override;
	int get_nbr_grouped_digits () const noexcept override { return _nbr_digits; }

private:
	// Enough for any int64 in base 2: the most negative value, minus 2 to the 63, has 64 binary
	// digits.
	static constexpr int MAX_DIGITS = 64;

	int _nbr_digits = 0;
	int _val_sign = 0;
	int _sign_len = 0;
	char _sign_char = ' ';
	std::int64_t _val = 0;
	int _base = 10;
	char _digit_arr[MAX_DIGITS]{}; // Least significant first
};

} // namespace nuk::txt::out
