#pragma once

#include <cmath>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

// Arctangent in single precision, within three units in the last place
// of a float: the saturation curve evaluates it for every stereo frame, and
// the output is a float anyway. The argument is reduced to |t| <= tan(π/8)
// with one division, then a polynomial of degree 4 in t² follows.
inline float atan_flt (float x) noexcept
{
	constexpr float tan_3pi_8 = 2.414213562373095f;
	constexpr float tan_pi_8 = 0.4142135623730950f;
	const float a = std::fabs (x);
	float num = a;
	float den = 1;
	float base = 0;
	if (a > tan_3pi_8)
	{
		num = -1;
		den = a;
		base = 1.5707963267948966f;
	}
	else if (a > tan_pi_8)
	{
		num = a - 1;
		den = a + 1;
		base = 0.7853981633974483f;
	}
	const float t = num / den;
	const float z = t * t;
	const float p = (((8.05374449538e-2f * z - 1.38776856032e-1f) * z + 1.99777106478e-1f) * z - 3.33329491539e-1f) * z;
	return std::copysign (base + (p * t + t), x);
}

#if defined(__SSE2__) || defined(_M_X64)

// atan_flt on four values at once, bit for bit the same in each lane: the
// same operations in the same order, with the range reduction made by masks
// instead of branches. Adding or subtracting a masked 1 gives a or a ± 1
// exactly, π/4 + π/4 is π/2 exactly, and the result before its sign is
// never negative, so each of these takes fewer operations than a choice.
inline __m128 atan_flt_x4 (__m128 x) noexcept
{
	const auto cst = [] (float v) noexcept { return _mm_set1_ps (v); };

	const __m128 sign = cst (-0.0f);
	const __m128 a = _mm_andnot_ps (sign, x);
	const __m128 big = _mm_cmpgt_ps (a, cst (2.414213562373095f));
	const __m128 mid = _mm_cmpgt_ps (a, cst (0.4142135623730950f));
	const __m128 one = cst (1);
	const __m128 one_mid = _mm_and_ps (mid, one);
	// big: -1 / a; mid: (a - 1) / (a + 1); else a / 1
	const __m128 num = _mm_or_ps (_mm_and_ps (big, cst (-1)), _mm_andnot_ps (big, _mm_sub_ps (a, one_mid)));
	const __m128 den = _mm_or_ps (_mm_and_ps (big, a), _mm_andnot_ps (big, _mm_add_ps (_mm_and_ps (mid, a), one)));
	const __m128 pi_4 = cst (0.7853981633974483f);
	const __m128 base = _mm_add_ps (_mm_and_ps (mid, pi_4), _mm_and_ps (big, pi_4));
	const __m128 t = _mm_div_ps (num, den);
	const __m128 z = _mm_mul_ps (t, t);
	__m128 p = _mm_sub_ps (_mm_mul_ps (cst (8.05374449538e-2f), z), cst (1.38776856032e-1f));
	p = _mm_add_ps (_mm_mul_ps (p, z), cst (1.99777106478e-1f));
	p = _mm_sub_ps (_mm_mul_ps (p, z), cst (3.33329491539e-1f));
	p = _mm_mul_ps (p, z);
	const __m128 r = _mm_add_ps (base, _mm_add_ps (_mm_mul_ps (p, t), t));
	return _mm_xor_ps (r, _mm_and_ps (sign, x));
}

#endif
