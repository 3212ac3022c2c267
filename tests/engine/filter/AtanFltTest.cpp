#include "engine/filter/AtanFlt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

// Within three units in the last place of the float result over every
// exponent the saturation can meet, exact at the ends.
TEST (AtanFlt, MatchesTheLibraryArctangentToAFewUnitsInTheLastPlace)
{
	double max_ulp = 0;
	for (std::uint32_t u = 0; u < 0x7F800000u; u += 997)
	{
		float x;
		std::memcpy (&x, &u, sizeof (x));
		for (const float v : { x, -x })
		{
			const double ref = std::atan (double (v));
			const double ulp = std::nextafter (float (std::fabs (ref)), 2.0f) - float (std::fabs (ref));
			const double err = std::fabs (double (atan_flt (v)) - ref) / ulp;
			ASSERT_LT (err, 3) << v;
			max_ulp = std::max (max_ulp, err);
		}
	}
	EXPECT_GT (max_ulp, 0);

	const float inf = std::numeric_limits<float>::infinity ();
	EXPECT_EQ (atan_flt (0), 0);
	EXPECT_TRUE (std::signbit (atan_flt (-0.0f)));
	EXPECT_EQ (atan_flt (inf), 1.5707963267948966f);
	EXPECT_EQ (atan_flt (-inf), -1.5707963267948966f);
	EXPECT_TRUE (std::isnan (atan_flt (std::nanf (""))));
}

#if defined(__SSE2__) || defined(_M_X64)

// The saturation evaluates four frames at a time and the rest one by one:
// each lane must give the scalar form's exact bits, across the range
// boundaries too.
TEST (AtanFlt, FourLaneFormMatchesTheScalarFormBitForBit)
{
	const float edge_arr[] = { 0.0f,
		                       1e-38f,
		                       1e-45f,
		                       0.4142135623730950f,
		                       std::nextafter (0.4142135623730950f, 1.0f),
		                       1.0f,
		                       2.414213562373095f,
		                       std::nextafter (2.414213562373095f, 3.0f),
		                       10.0f,
		                       1e30f,
		                       std::numeric_limits<float>::infinity () };
	const auto check = [] (float a, float b, float c, float d)
	{
		alignas (16) float out[4];
		_mm_store_ps (out, atan_flt_x4 (_mm_setr_ps (a, b, c, d)));
		const float ref[4] = { atan_flt (a), atan_flt (b), atan_flt (c), atan_flt (d) };
		EXPECT_EQ (std::memcmp (out, ref, sizeof (out)), 0) << a << ", " << b << ", " << c << ", " << d;
	};
	for (const float x : edge_arr)
	{
		check (x, -x, 0.3f, -x * 0.5f);
	}
	for (std::uint32_t u = 0; u < 0x7F800000u; u += 4099)
	{
		float f;
		std::memcpy (&f, &u, sizeof (f));
		check (f, -f * 1.7f, f * 3.1f, -f * 0.3f);
	}
}

#endif
