#pragma once

#include <cmath>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

// Cotangent in double precision for 0 < x < π/2, within a few units in the
// last place of 1/std::tan, at a fraction of its cost: every band is
// designed anew whenever the cutoff moves. x is brought to |t| <= π/4 (near
// π/2 through the identity cot(π/2 + t) = -tan(t)), then tan(t) is
// t + t·z·P(z)/Q(z) with z = t², degrees 2 and 4. Outside the range it
// falls back on the library.
namespace cot_dbl_cst
{
constexpr double pi_4 = 0.78539816339744830962;
constexpr double pi_2 = 1.57079632679489661923;
// π/4 in three parts, for the reduction without cancellation
constexpr double dp1 = 7.853981554508209228515625e-1;
constexpr double dp2 = 7.94662735614792836714e-9;
constexpr double dp3 = 3.06161699786838294307e-17;
constexpr double p0 = -1.30936939181383777646e4;
constexpr double p1 = 1.15351664838587416140e6;
constexpr double p2 = 1.79565251976484877988e7;
constexpr double q0 = 1.36812963470692954678e4;
constexpr double q1 = 1.32089234440210967447e6;
constexpr double q2 = 2.50083801823357915839e7;
constexpr double q3 = 5.38695755929454629881e7;
} // namespace cot_dbl_cst

inline double cot_dbl (double x) noexcept
{
	using namespace cot_dbl_cst;
	if (! (x > 0 && x < pi_2))
	{
		return 1 / std::tan (x);
	}
	const bool near_flag = (x > pi_4);
	const double t = near_flag ? ((x - 2 * dp1) - 2 * dp2) - 2 * dp3 : x;
	const double z = t * t;
	const double p = (p0 * z + p1) * z - p2;
	const double q = (((z + q0) * z - q1) * z + q2) * z - q3;
	if (near_flag)
	{
		return -(t + t * (z * p / q));
	}
	return q / (t * q + t * z * p);
}

#if defined(__SSE2__) || defined(_M_X64)

// cot_dbl on two values at once, bit for bit the same in each lane: both
// branches are computed and the reduction is chosen by a mask. false, with
// k untouched, when a value lies outside (0, π/2): the caller then takes
// cot_dbl one value at a time.
inline bool cot_dbl_x2 (__m128d x, __m128d &k) noexcept
{
	using namespace cot_dbl_cst;
	const auto cst = [] (double v) noexcept { return _mm_set1_pd (v); };
	const __m128d in_range = _mm_and_pd (_mm_cmpgt_pd (x, _mm_setzero_pd ()), _mm_cmplt_pd (x, cst (pi_2)));
	if (_mm_movemask_pd (in_range) != 3)
	{
		return false;
	}
	const __m128d near = _mm_cmpgt_pd (x, cst (pi_4));
	const __m128d t_near = _mm_sub_pd (_mm_sub_pd (_mm_sub_pd (x, cst (2 * dp1)), cst (2 * dp2)), cst (2 * dp3));
	const __m128d t = _mm_or_pd (_mm_and_pd (near, t_near), _mm_andnot_pd (near, x));
	const __m128d z = _mm_mul_pd (t, t);
	__m128d p = _mm_add_pd (_mm_mul_pd (cst (p0), z), cst (p1));
	p = _mm_sub_pd (_mm_mul_pd (p, z), cst (p2));
	__m128d q = _mm_add_pd (z, cst (q0));
	q = _mm_sub_pd (_mm_mul_pd (q, z), cst (q1));
	q = _mm_add_pd (_mm_mul_pd (q, z), cst (q2));
	q = _mm_sub_pd (_mm_mul_pd (q, z), cst (q3));
	// near: -(t + t·(z·p/q)); else q / (t·q + t·z·p): one division for both
	const __m128d num = _mm_or_pd (_mm_and_pd (near, _mm_mul_pd (z, p)), _mm_andnot_pd (near, q));
	const __m128d den = _mm_or_pd (
	    _mm_and_pd (near, q), _mm_andnot_pd (near, _mm_add_pd (_mm_mul_pd (t, q), _mm_mul_pd (_mm_mul_pd (t, z), p))));
	const __m128d ratio = _mm_div_pd (num, den);
	const __m128d r_near = _mm_xor_pd (_mm_add_pd (t, _mm_mul_pd (t, ratio)), cst (-0.0));
	k = _mm_or_pd (_mm_and_pd (near, r_near), _mm_andnot_pd (near, ratio));
	return true;
}

#endif
