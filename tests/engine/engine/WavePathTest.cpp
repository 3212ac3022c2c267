/*
 * Checks WavePath's shape mapping. A position x inside the range [min, max] becomes t = (x −
 * min)/(max − min) and is bent by the chosen curve, positions outside clamp to 0 or 1, and unknown
 * curves give 0. A second test checks that empty and reversed ranges give only 0 or 1 for every
 * curve.
 */
#include "engine/connect/WavePath.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

// One row of the table: a curve index, which may be out of range, the input x and the expected
// shaped value.
struct ShapeCase
{
	int curve;
	double x;
	double expected;
};

// Range 0.2 ... 0.8: t = (x - 0.2) / 0.6.
const ShapeCase shape_cases[] = {
	// Below the minimum and above the maximum, whatever the curve
	{ WavePath::Curve_LINEAR, 0.1, 0 },
	{ WavePath::Curve_CUBIC_INV, 0.1, 0 },
	{ WavePath::Curve_LINEAR, 0.9, 1 },
	{ WavePath::Curve_SQUARE_INV, 0.9, 1 },
	// Ends of the range
	{ WavePath::Curve_SQUARE, 0.2, 0 },
	{ WavePath::Curve_CUBIC_INV, 0.8, 1 },
	// t = 0.5
	{ WavePath::Curve_LINEAR, 0.5, 0.5 },
	{ WavePath::Curve_SQUARE, 0.5, 0.25 },
	{ WavePath::Curve_CUBIC, 0.5, 0.125 },
	{ WavePath::Curve_SQUARE_INV, 0.5, 0.75 },
	{ WavePath::Curve_CUBIC_INV, 0.5, 0.875 },
	// t = 0.25
	{ WavePath::Curve_LINEAR, 0.35, 0.25 },
	{ WavePath::Curve_SQUARE, 0.35, 0.0625 },
	{ WavePath::Curve_CUBIC, 0.35, 0.015625 },
	{ WavePath::Curve_SQUARE_INV, 0.35, 0.4375 },
	{ WavePath::Curve_CUBIC_INV, 0.35, 0.578125 },
	// Unknown curve types move nothing
	{ 5, 0.5, 0 },
	{ -1, 0.5, 0 },
};

} // namespace

TEST (WavePath, ShapesEveryCurveAtATableOfPoints)
{
	for (const auto &c : shape_cases)
	{
		// Built as curve, range minimum, range maximum. For example, x = 0.35 gives t = 0.25, and
		// the cubic inverse curve gives 1 − 0.75³ = 0.578125.
		const WavePath path{ c.curve, 0.2, 0.8 };
		// The inverse curves are computed in single precision.
		EXPECT_NEAR (path.shape (c.x), c.expected, 1e-6) << "curve " << c.curve << " at " << c.x;
	}
}

TEST (WavePath, EmptyOrReversedRangeNeverDividesByZero)
{
	for (int curve = 0; curve < WavePath::Curve_NBR_ELT; ++curve)
	{
		// A flat range acts as a step at 0.5, giving 0 at and below it and 1 above it, whatever
		// the curve.
		const WavePath flat{ curve, 0.5, 0.5 };
		EXPECT_EQ (flat.shape (0.5), 0) << curve;
		EXPECT_EQ (flat.shape (0.4), 0) << curve;
		EXPECT_EQ (flat.shape (0.6), 1) << curve;

		const WavePath reversed{ curve, 0.8, 0.2 };
		for (double x : { 0.0, 0.2, 0.5, 0.8, 1.0 })
		{
			const double s = reversed.shape (x);
			EXPECT_TRUE (s == 0 || s == 1) << curve << " " << x;
		}
	}
}
