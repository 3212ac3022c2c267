#include "engine/filter/RampFill.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace
{

// The frame-by-frame running sum the ramps have always made.
template <class T>
T fill_by_frame (float gain_arr[], T g, T step, int nbr_spl)
{
	for (int pos = 0; pos < nbr_spl; ++pos)
	{
		gain_arr[pos] = float (g);
		g += step;
	}
	return g;
}

template <class T>
bool same_bits (T a, T b)
{
	return std::memcmp (&a, &b, sizeof (T)) == 0;
}

template <class T>
void expect_as_by_frame (T g, T step, int nbr_spl)
{
	std::vector<float> ref (std::size_t (nbr_spl) + 1, -7.f);
	std::vector<float> fast (ref);
	const T ref_end = fill_by_frame (ref.data (), g, step, nbr_spl);
	const T fast_end = fill_ramp (fast.data (), g, step, nbr_spl);
	EXPECT_TRUE (same_bits (ref_end, fast_end)) << g << " " << step << " " << nbr_spl;
	EXPECT_EQ (std::memcmp (ref.data (), fast.data (), ref.size () * sizeof (float)), 0)
	    << g << " " << step << " " << nbr_spl;
}

} // namespace

// Bit for bit the running sum, in float and in double: steps that are
// exact, that round, that are exact ties at the spacing (which alternate),
// that are too small to move the sum; ramps that cross a power of two,
// start or land on one, cross zero, or start from zero or a subnormal.
TEST (RampFill, GivesTheRunningSumBitForBit)
{
	const double g_arr[] = { 0.7071067811865476, 0.5, 0.25000001, 1.0 - 1e-9, -0.3, 0.0, 1e-40, 1.9999, 3e-5 };
	const double step_arr[] = { 1e-3 / 640, -1e-3 / 640, 0.7 / 640, -0.7 / 640, 1.0 / 64, -1.0 / 64, 1e-12, 0.0, 0.05 };
	for (const double g : g_arr)
	{
		for (const double step : step_arr)
		{
			for (const int nbr_spl : { 0, 1, 2, 3, 17, 64 })
			{
				expect_as_by_frame (g, step, nbr_spl);
				expect_as_by_frame (float (g), float (step), nbr_spl);
			}
		}
	}

	// Steps of one and a half spacings: every addition is a tie, rounded to
	// the even neighbour, so the increments alternate.
	const float g_f = 0.75f;
	const float u_f = std::nextafter (g_f, 1.f) - g_f;
	expect_as_by_frame (g_f, 1.5f * u_f, 64);
	expect_as_by_frame (std::nextafter (g_f, 1.f), 1.5f * u_f, 64);
	expect_as_by_frame (g_f, 2.5f * u_f, 64);
	expect_as_by_frame (g_f, -0.5f * u_f, 64);
	const double g_d = 0.75;
	const double u_d = std::nextafter (g_d, 1.0) - g_d;
	expect_as_by_frame (g_d, 1.5 * u_d, 64);
	expect_as_by_frame (g_d, 0.5 * u_d, 64);
	expect_as_by_frame (std::nextafter (g_d, 1.0), 0.5 * u_d, 64);

	// Ramps ending right at the binade's edges.
	expect_as_by_frame (1.0f - 64 * u_f / 2, u_f / 2, 64);
	expect_as_by_frame (0.5f + 64 * u_f, -u_f, 64);
	expect_as_by_frame (0.5f + 63 * u_f, -u_f, 64);
	// Landing on a power of two from above, where the last sum rounds on
	// the finer spacing below it.
	expect_as_by_frame (0.5f + 64 * u_f, -1.3f * u_f, 64);
	expect_as_by_frame (0.5 + 64 * u_d, -1.3 * u_d, 64);
}
