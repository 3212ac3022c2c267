#pragma once

#include <cmath>

// Cotangent in double precision for 0 < x < π/2, within a few units in the
// last place of 1/std::tan, at a fraction of its cost: every band is
// designed anew whenever the cutoff moves. x is brought to |t| <= π/4 (near
// π/2 through the identity cot(π/2 + t) = -tan(t)), then tan(t) is
// t + t·z·P(z)/Q(z) with z = t², degrees 2 and 4. Outside the range it
// falls back on the library.
inline double cot_dbl (double x) noexcept
{
	constexpr double pi_4 = 0.78539816339744830962;
	constexpr double pi_2 = 1.57079632679489661923;
	// π/4 in three parts, for the reduction without cancellation
	constexpr double dp1 = 7.853981554508209228515625e-1;
	constexpr double dp2 = 7.94662735614792836714e-9;
	constexpr double dp3 = 3.06161699786838294307e-17;
	if (! (x > 0 && x < pi_2))
	{
		return 1 / std::tan (x);
	}
	const bool near_flag = (x > pi_4);
	const double t = near_flag ? ((x - 2 * dp1) - 2 * dp2) - 2 * dp3 : x;
	const double z = t * t;
	const double p = (-1.30936939181383777646e4 * z + 1.15351664838587416140e6) * z - 1.79565251976484877988e7;
	const double q =
	    (((z + 1.36812963470692954678e4) * z - 1.32089234440210967447e6) * z + 2.50083801823357915839e7) * z -
	    5.38695755929454629881e7;
	if (near_flag)
	{
		return -(t + t * (z * p / q));
	}
	return q / (t * q + t * z * p);
}
