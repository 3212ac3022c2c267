#pragma once

#include <cstdint>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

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

// gain_arr[k] = float (g + k · r). Written out in vectors: the compiler's
// own loop peels frames for alignment at every call, which costs more than
// the frames of a small block.
inline void fill_multiples (float gain_arr[], float g, float r, int nbr_spl) noexcept
{
	int pos = 0;
#if defined(__SSE2__) || defined(_M_X64)
	const __m128 g_x4 = _mm_set1_ps (g);
	const __m128 r_x4 = _mm_set1_ps (r);
	__m128 k_x4 = _mm_setr_ps (0, 1, 2, 3);
	for (; pos + 4 <= nbr_spl; pos += 4)
	{
		_mm_storeu_ps (gain_arr + pos, _mm_add_ps (g_x4, _mm_mul_ps (k_x4, r_x4)));
		k_x4 = _mm_add_ps (k_x4, _mm_set1_ps (4));
	}
#endif
	for (; pos < nbr_spl; ++pos)
	{
		gain_arr[pos] = g + float (pos) * r;
	}
}

inline void fill_multiples (float gain_arr[], double g, double r, int nbr_spl) noexcept
{
	int pos = 0;
#if defined(__SSE2__) || defined(_M_X64)
	const __m128d g_x2 = _mm_set1_pd (g);
	const __m128d r_x2 = _mm_set1_pd (r);
	__m128d k_lo = _mm_setr_pd (0, 1);
	__m128d k_hi = _mm_setr_pd (2, 3);
	for (; pos + 4 <= nbr_spl; pos += 4)
	{
		const __m128 lo = _mm_cvtpd_ps (_mm_add_pd (g_x2, _mm_mul_pd (k_lo, r_x2)));
		const __m128 hi = _mm_cvtpd_ps (_mm_add_pd (g_x2, _mm_mul_pd (k_hi, r_x2)));
		_mm_storeu_ps (gain_arr + pos, _mm_movelh_ps (lo, hi));
		k_lo = _mm_add_pd (k_lo, _mm_set1_pd (4));
		k_hi = _mm_add_pd (k_hi, _mm_set1_pd (4));
	}
#endif
	for (; pos < nbr_spl; ++pos)
	{
		gain_arr[pos] = float (g + double (pos) * r);
	}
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
		ramp_fill_detail::fill_multiples (gain_arr, g, r, nbr_spl);
		return g_end;
	}
	for (int pos = 0; pos < nbr_spl; ++pos)
	{
		gain_arr[pos] = float (g);
		g += step;
	}
	return g;
}
