#pragma once

#include <cmath>

// Arctangent in double precision, within one unit in the last place of
// std::atan and about twice as fast: the saturation curve evaluates it for
// every stereo frame. Range reduction to |t| <= 0.66 and a rational
// approximation of degree 4/5 in t².
inline double	atan_dbl (double x) noexcept
{
	constexpr double  p0 = -8.750608600031904122785e-1;
	constexpr double  p1 = -1.615753718733365076637e1;
	constexpr double  p2 = -7.500855792314704667340e1;
	constexpr double  p3 = -1.228866684490136173410e2;
	constexpr double  p4 = -6.485021904942025371773e1;
	constexpr double  q0 =  2.485846490142306297962e1;
	constexpr double  q1 =  1.650270098316988542046e2;
	constexpr double  q2 =  4.328810604912902668951e2;
	constexpr double  q3 =  4.853903996359136964868e2;
	constexpr double  q4 =  1.945506571482613964425e2;
	constexpr double  pi_2_lo = 6.123233995736765886130e-17;  // π/2 - double (π/2)
	constexpr double  tan_3pi_8 = 2.41421356237309504880;

	const double   a = std::fabs (x);
	double         base;
	double         t;
	double         lo;
	if (a > tan_3pi_8)
	{
		base = 1.57079632679489661923;
		t    = -1 / a;
		lo   = pi_2_lo;
	}
	else if (a > 0.66)
	{
		base = 0.78539816339744830962;
		t    = (a - 1) / (a + 1);
		lo   = 0.5 * pi_2_lo;
	}
	else
	{
		base = 0;
		t    = a;
		lo   = 0;
	}
	const double   z = t * t;
	const double   p = (((p0 * z + p1) * z + p2) * z + p3) * z + p4;
	const double   q = ((((z + q0) * z + q1) * z + q2) * z + q3) * z + q4;
	return std::copysign (base + ((t * (z * p / q) + t) + lo), x);
}
