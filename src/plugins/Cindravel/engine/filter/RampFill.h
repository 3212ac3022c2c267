#pragma once

#include <cstdint>
#include <cstring>

// The gains of a linear ramp made as a running sum, g += step once per
// frame, written as floats: the sum rounds at every frame, and the ramps'
// callers rely on where those roundings lead (the ramp's end is found by
// comparing the sum with its target). A sum that waits on the previous
// frame costs a whole addition latency per frame, though, while the values
// are most often plain multiples: as long as the sum stays strictly inside
// one binade (the range between two powers of two), every addition rounds
// the same step to the same multiple of that binade's spacing, so the k-th
// value is exactly g + k · r. The first two roundings show whether the
// step is such a tie that alternates; otherwise, and when the binade would
// be left, the sum is made frame by frame.
namespace ramp_fill_detail
{

inline std::uint32_t bits_of (float x) noexcept
{
	std::uint32_t b = 0;
	std::memcpy (&b, &x, sizeof (b));
	return b;
}

inline std::uint64_t bits_of (double x) noexcept
{
	std::uint64_t b = 0;
	std::memcpy (&b, &x, sizeof (b));
	return b;
}

// Sign and exponent of a (normal, finite, not a power of two) equal to b's.
template <class T>
inline bool inside_same_binade (T a, T b) noexcept
{
	using U = decltype (bits_of (a));
	constexpr int nbr_mant_bits = (sizeof (T) == 4) ? 23 : 52;
	constexpr U mant_mask = (U (1) << nbr_mant_bits) - 1;
	constexpr U exp_mask = ~mant_mask & ~(U (1) << (sizeof (T) * 8 - 1));
	const U ba = bits_of (a);
	const U bb = bits_of (b);
	const U ea = ba & exp_mask;
	return (ba & ~mant_mask) == (bb & ~mant_mask) && ea != 0 && ea != exp_mask && (ba & mant_mask) != 0 &&
	       (bb & mant_mask) != 0;
}

} // namespace ramp_fill_detail

// gain_arr[k] = float (g after k additions of step), k = 0 … nbr_spl - 1;
// returns g after nbr_spl additions. T: float or double.
template <class T>
inline T fill_ramp (float gain_arr[], T g, T step, int nbr_spl) noexcept
{
	using ramp_fill_detail::inside_same_binade;
	const T g1 = g + step;
	const T g2 = g1 + step;
	const T r = g1 - g;
	const T g_end = g + T (nbr_spl) * r;
	if (nbr_spl >= 2 && inside_same_binade (g, g1) && inside_same_binade (g, g_end) && g2 - g1 == r)
	{
		for (int pos = 0; pos < nbr_spl; ++pos)
		{
			gain_arr[pos] = float (g + T (pos) * r);
		}
		return g_end;
	}
	for (int pos = 0; pos < nbr_spl; ++pos)
	{
		gain_arr[pos] = float (g);
		g += step;
	}
	return g;
}
