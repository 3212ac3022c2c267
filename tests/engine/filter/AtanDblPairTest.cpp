#include "engine/filter/AtanDbl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#if defined(__SSE2__) || defined(_M_X64)

// The saturation evaluates pairs of frames with the two-lane form: each lane
// must give the scalar form's exact bits, across the range boundaries too.
TEST (AtanDbl, PairFormMatchesTheScalarFormBitForBit)
{
	constexpr double inf = std::numeric_limits<double>::infinity ();
	const double edge_arr[] = { 0.0,
		                        1e-300,
		                        4.9e-324,
		                        0.5,
		                        0.66,
		                        std::nextafter (0.66, 1.0),
		                        1.0,
		                        2.41421356237309504880,
		                        std::nextafter (2.41421356237309504880, 3.0),
		                        10.0,
		                        1e10,
		                        1e300,
		                        inf,
		                        std::nan ("") };
	const auto check = [] (double a, double b)
	{
		alignas (16) double out[2];
		_mm_store_pd (out, atan_dbl_x2 (_mm_set_pd (b, a)));
		const double ref[2] = { atan_dbl (a), atan_dbl (b) };
		EXPECT_EQ (std::memcmp (out, ref, sizeof (out)), 0) << a << ", " << b;
	};
	for (double x : edge_arr)
	{
		check (x, -x);
		check (-x, 0.3);
	}
	// A sweep over the float inputs the saturation sees.
	for (std::uint32_t u = 0; u < 0x7F800000u; u += 4099)
	{
		float f;
		std::memcpy (&f, &u, sizeof (f));
		check (double (f) * 1.7, -double (f) * 3.1);
	}
}

#endif
