/*
 * Compares atan_dbl with std::atan on a dense sweep from −300 to 300, on edge values and their
 * negatives, and on negative zero and NaN.
 */
#include "engine/filter/AtanDbl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST (AtanDbl, MatchesLibraryArctangent)
{
	constexpr double norm = 0.6366197723675814; // 2/π, as the curve uses it
	long nbr_float_diff = 0;
	for (double x = -300; x < 300; x += 0.000913)
	{
		const double ref = std::atan (x);
		// The bound grows with |ref| once it passes 1, so near ±π/2 it allows about 3.6e-16.
		ASSERT_NEAR (atan_dbl (x), ref, 2.3e-16 * std::max (1.0, std::fabs (ref))) << x;
		// Scaled by 2/π and rounded to float, the result must not differ from the library's in a
		// single case.
		if (float (norm * atan_dbl (x)) != float (norm * ref))
		{
			++nbr_float_diff;
		}
	}
	EXPECT_EQ (nbr_float_diff, 0);

	const double inf = std::numeric_limits<double>::infinity ();
	for (double x : { 0.0, 1e-300, 0.66, 2.41421356237309504880, 1e300, inf })
	{
		EXPECT_NEAR (atan_dbl (x), std::atan (x), 2.3e-16) << x;
		EXPECT_NEAR (atan_dbl (-x), std::atan (-x), 2.3e-16) << x;
	}
	EXPECT_TRUE (std::signbit (atan_dbl (-0.0)));
	EXPECT_TRUE (std::isnan (atan_dbl (std::nan (""))));
}
