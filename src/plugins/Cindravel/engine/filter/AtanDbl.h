#pragma once

#include <cmath>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

// Arctangent in double precision, within one unit in the last place of
// std::atan and about twice as fast: the saturation curve evaluates it for
// every stereo frame. Range reduction to |t| <= 0.66 and a rational
// approximation of degree 4/5 in t².
inline double atan_dbl (double x) noexcept
{
	constexpr double p0 = -8.750608600031904122785e-1;
	constexpr double p1 = -1.615753718733365076637e1;
	constexpr double p2 = -7.500855792314704667340e1;
	constexpr double p3 = -1.228866684490136173410e2;
	constexpr double p4 = -6.485021904942025371773e1;
	constexpr double q0 = 2.485846490142306297962e1;
	constexpr double q1 = 1.650270098316988542046e2;
	constexpr double q2 = 4.328810604912902668951e2;
	constexpr double q3 = 4.853903996359136964868e2;
	constexpr double q4 = 1.945506571482613964425e2;
	constexpr double pi_2_lo = 6.123233995736765886130e-17; // π/2 - double (π/2)
	constexpr double tan_3pi_8 = 2.41421356237309504880;

	const double a = std::fabs (x);
	double base;
	double t;
	double lo;
	if (a > tan_3pi_8)
	{
		base = 1.57079632679489661923;
		t = -1 / a;
		lo = pi_2_lo;
	}
	else if (a > 0.66)
	{
		base = 0.78539816339744830962;
		t = (a - 1) / (a + 1);
		lo = 0.5 * pi_2_lo;
	}
	else
	{
		base = 0;
		t = a;
		lo = 0;
	}
	const double z = t * t;
	const double p = (((p0 * z + p1) * z + p2) * z + p3) * z + p4;
	const double q = ((((z + q0) * z + q1) * z + q2) * z + q3) * z + q4;
	return std::copysign (base + ((t * (z * p / q) + t) + lo), x);
}

#if defined(__SSE2__) || defined(_M_X64)

// atan_dbl on two values at once, bit for bit the same in each lane: the
// same operations in the same order, with the range reduction made by
// masks instead of branches.
inline __m128d atan_dbl_x2 (__m128d x) noexcept
{
	const auto sel = [] (__m128d m, __m128d a, __m128d b) noexcept
	{ return _mm_or_pd (_mm_and_pd (m, a), _mm_andnot_pd (m, b)); };
	const auto cst = [] (double v) noexcept { return _mm_set1_pd (v); };
	const auto add = [] (__m128d a, __m128d b) noexcept { return _mm_add_pd (a, b); };
	const auto mul = [] (__m128d a, __m128d b) noexcept { return _mm_mul_pd (a, b); };

	constexpr double pi_2_lo = 6.123233995736765886130e-17;
	const __m128d sign = cst (-0.0);
	const __m128d a = _mm_andnot_pd (sign, x);
	const __m128d big = _mm_cmpgt_pd (a, cst (2.41421356237309504880));
	const __m128d mid = _mm_cmpgt_pd (a, cst (0.66));
	const __m128d one = cst (1);
	const __m128d num = sel (big, cst (-1), sel (mid, _mm_sub_pd (a, one), a));
	const __m128d den = sel (big, a, sel (mid, add (a, one), one));
	const __m128d base = sel (big, cst (1.57079632679489661923), sel (mid, cst (0.78539816339744830962), cst (0)));
	const __m128d lo = sel (big, cst (pi_2_lo), sel (mid, cst (0.5 * pi_2_lo), cst (0)));
	const __m128d t = _mm_div_pd (num, den);
	const __m128d z = mul (t, t);
	__m128d p = add (mul (cst (-8.750608600031904122785e-1), z), cst (-1.615753718733365076637e1));
	p = add (mul (p, z), cst (-7.500855792314704667340e1));
	p = add (mul (p, z), cst (-1.228866684490136173410e2));
	p = add (mul (p, z), cst (-6.485021904942025371773e1));
	__m128d q = add (z, cst (2.485846490142306297962e1));
	q = add (mul (q, z), cst (1.650270098316988542046e2));
	q = add (mul (q, z), cst (4.328810604912902668951e2));
	q = add (mul (q, z), cst (4.853903996359136964868e2));
	q = add (mul (q, z), cst (1.945506571482613964425e2));
	const __m128d r = add (base, add (add (mul (t, _mm_div_pd (mul (z, p), q)), t), lo));
	return _mm_or_pd (_mm_andnot_pd (sign, r), _mm_and_pd (sign, x));
}

#endif
