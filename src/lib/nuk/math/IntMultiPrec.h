#pragma once

#include <cstdint>

namespace nuk::math
{

// Signed magnitude of NL limbs of 28 bits, least significant first. Limb
// arithmetic keeps every limb below 2^28 and carries upwards; only the top
// limb may briefly hold more before its owner renormalises.
template <int NL>
class IntMultiPrec
{
	static_assert (NL >= 2, "at least two limbs");

public:
	static constexpr int NBR_LIMBS = NL;
	static constexpr int LIMB_BITS = 28;
	static constexpr std::uint32_t LIMB_MASK = (std::uint32_t (1) << LIMB_BITS) - 1;

	IntMultiPrec () noexcept = default;
	IntMultiPrec (const IntMultiPrec &other) noexcept = default;
	IntMultiPrec &operator= (const IntMultiPrec &other) noexcept = default;
	virtual ~IntMultiPrec () = default;

	void clear () noexcept;
	bool is_zero () const noexcept;
	bool is_neg () const noexcept { return _neg_flag; }
	void set_neg (bool neg_flag) noexcept { _neg_flag = neg_flag; }
	std::uint32_t get_limb (int pos) const noexcept { return _limb_arr[pos]; }
	void set_limb (int pos, std::uint32_t val) noexcept { _limb_arr[pos] = val; }

	// Compares magnitudes: -1, 0 or 1.
	int compare_mag (const IntMultiPrec &other) const noexcept;
	// Number of significant bits of the magnitude (0 for zero).
	int get_bit_len () const noexcept;
	// Bit pos of the magnitude (0 = least significant).
	bool get_bit (int pos) const noexcept;

private:
	std::uint32_t _limb_arr[NL]{};
	bool _neg_flag = false;
};

} // namespace nuk::math

#include "nuk/math/IntMultiPrec.hpp"
