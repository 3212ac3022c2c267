#include "engine/filter/CotDbl.h"

#include <gtest/gtest.h>

#include <cmath>

// Within five units in the last place of 1/std::tan over the whole range a
// filter design uses, and the library's own answer outside it.
TEST (CotDbl, MatchesTheLibraryCotangent)
{
	constexpr double pi = 3.141592653589793;
	for (double x = 1e-7; x < pi / 2; x += 0.0000371)
	{
		const double ref = 1 / std::tan (x);
		ASSERT_NEAR (cot_dbl (x), ref, 5 * 2.2e-16 * std::fabs (ref)) << x;
	}
	for (const double x : { 0.0, -0.5, pi / 2, 2.0 })
	{
		EXPECT_EQ (cot_dbl (x), 1 / std::tan (x)) << x;
	}
}
