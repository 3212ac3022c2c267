/*
 * Tests FloatMultiPrec<4> against double: conversion both ways, the rounding and saturation of
 * to_dbl, arithmetic that keeps bits a double would lose, and exponent underflow. It also tests
 * the digit generator of FloatMultiPrecPrint. Round trips are compared bit for bit with memcmp, so
 * a change in sign handling shows even where == would not.
 */
#include "nuk/math/FloatMultiPrec.h"
#include "nuk/math/FloatMultiPrecPrint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>

namespace
{

using Fmp = nuk::math::FloatMultiPrec<4>;
using Gen = nuk::math::FloatMultiPrecPrint<4>;

// Reinterprets 64 random bits as a double, so the round trip meets every exponent, subnormals
// included.
double from_bits (std::uint64_t bits)
{
	double v = 0;
	std::memcpy (&v, &bits, sizeof (v));
	return v;
}

TEST (FloatMultiPrec, NonFiniteDoublesThrowTheDocumentedText)
{
	const double vals[] = {
		std::numeric_limits<double>::infinity (),
		-std::numeric_limits<double>::infinity (),
		std::numeric_limits<double>::quiet_NaN (),
	};
	for (double v : vals)
	{
		try
		{
			Fmp x (v);
			FAIL () << "no exception for " << v;
		}
		catch (const std::runtime_error &e)
		{
			EXPECT_STREQ (e.what (), "nuk::math::FloatMultiPrec::from_dbl(): provided data is NaN");
		}
	}
}

TEST (FloatMultiPrec, DoublesRoundTripExactly)
{
	std::mt19937_64 rng (42);
	for (int i = 0; i < 20000; ++i)
	{
		const double v = from_bits (rng ());
		// Infinities and NaNs are skipped because the constructor throws on them.
		if (! std::isfinite (v))
		{
			continue;
		}
		const double back = Fmp (v).to_dbl ();
		ASSERT_EQ (std::memcmp (&back, &v, sizeof (v)), 0) << v;
	}
	// Negative zero comes back as positive zero, so this case falls outside the bit-exact loop.
	EXPECT_EQ (Fmp (-0.0).to_dbl (), 0.0);
	EXPECT_FALSE (std::signbit (Fmp (-0.0).to_dbl ()));
}

TEST (FloatMultiPrec, ConversionToDoubleRoundsHalfUpAndSaturates)
{
	// 1 + 2^-53 is half way between two doubles: rounds up.
	Fmp x (1.0);
	Fmp tiny (1.0);
	tiny.mul_2exp (-53);
	x.add (tiny);
	EXPECT_EQ (x.to_dbl (), 1.0 + 0x1p-52);
	// Just under half: rounds down.
	Fmp y (1.0);
	Fmp under (1.0);
	under.mul_2exp (-54);
	y.add (under);
	EXPECT_EQ (y.to_dbl (), 1.0);

	Fmp big (std::numeric_limits<double>::max ());
	// Doubling the largest double overflows its range, so to_dbl saturates to an infinity of the
	// same sign.
	big.mul_2exp (1);
	EXPECT_EQ (big.to_dbl (), std::numeric_limits<double>::infinity ());
	big = Fmp::make_neg (big);
	EXPECT_EQ (big.to_dbl (), -std::numeric_limits<double>::infinity ());

	// Subnormals round half up at their own last bit; below half the
	// smallest one gives 0.
	Fmp half_min (1.0);
	// 2^-1075 is exactly half the smallest subnormal 2^-1074 and rounds up to it; one more
	// halving, 2^-1076, is under half and gives 0.
	half_min.mul_2exp (-1075);
	EXPECT_EQ (half_min.to_dbl (), std::numeric_limits<double>::denorm_min ());
	half_min.mul_2exp (-1);
	EXPECT_EQ (half_min.to_dbl (), 0.0);
	Fmp sub (3.0);
	sub.mul_2exp (-1075); // 1.5 * 2^-1074
	EXPECT_EQ (sub.to_dbl (), 2 * std::numeric_limits<double>::denorm_min ());
}

TEST (FloatMultiPrec, ArithmeticKeepsMoreThanDoublePrecision)
{
	// 2^-80 survives next to 1 and comes back exactly when 1 is removed.
	Fmp one (1);
	Fmp eps (1);
	eps.mul_2exp (-80);
	Fmp x (one);
	x.add (eps);
	x.sub (one);
	EXPECT_TRUE (x == eps);

	// Operands four limbs or more apart: the smaller one is dropped.
	Fmp far (1);
	far.mul_2exp (-200);
	Fmp y (one);
	y.add (far);
	EXPECT_TRUE (y == one);

	// 10^22 is exact in a double; 3 * (1/3) is 1 within the mantissa.
	EXPECT_EQ (Fmp::make_pow (Fmp (10), 22).to_dbl (), 1e22);
	EXPECT_EQ (Fmp::make_pow (Fmp (10), -22).to_dbl (), 1e-22);
	EXPECT_EQ (Fmp::make_pow (Fmp (10), 308).to_dbl (), 1e308);
	EXPECT_EQ (Fmp::make_pow (Fmp (10), -323).to_dbl (), 1e-323);
	Fmp third (1);
	third.div (Fmp (3));
	third.mul (Fmp (3));
	third.sub (one);
	// The product may differ from 1 only below 2^-80, far beyond a double's 53 bits.
	EXPECT_TRUE (third.is_zero () || third.floor_log2 () < -80);

	Fmp neg (-7);
	neg.mul (Fmp (-6));
	EXPECT_EQ (neg.to_dbl (), 42.0);
	EXPECT_TRUE (Fmp (-1) < Fmp (0));
	EXPECT_TRUE (Fmp (0) < Fmp (1));
	EXPECT_FALSE (Fmp::make_neg (Fmp (0)).is_neg ());
	EXPECT_EQ (Fmp (INT32_MIN).to_dbl (), double (INT32_MIN));
	EXPECT_EQ (Fmp (1.0).floor_log2 (), 0);
	EXPECT_EQ (Fmp (0.75).floor_log2 (), -1);
	EXPECT_EQ (Fmp (5e-324).floor_log2 (), -1074);
	EXPECT_NEAR (Fmp (10.0).log2 ().to_dbl (), std::log2 (10.0), 1e-15);
}

TEST (FloatMultiPrec, ExponentUnderflowGivesZero)
{
	Fmp x (1);
	// A power of two below what the exponent can hold must give zero, and so must 10 to the power
	// of minus three billion.
	x.mul_2exp (28LL * Fmp::EXP_MIN - 28);
	EXPECT_TRUE (x.is_zero ());
	Fmp y = Fmp::make_pow (Fmp (10), -3000000000LL);
	EXPECT_TRUE (y.is_zero ());
}

// Starts a generator for v at 53 bits in the given base, records the position of the first digit,
// then collects nbr digits, writing 10 to 15 as a to f.
std::string gen_digits (double v, int base, int nbr, int &first_pos)
{
	Gen gen;
	gen.start (Fmp (v), 53, base);
	first_pos = gen.get_first_pos ();
	std::string txt;
	for (int i = 0; i < nbr; ++i)
	{
		txt += char ((gen.get_digit () < 10) ? '0' + gen.get_digit () : 'a' + gen.get_digit () - 10);
		gen.next_digit ();
	}
	return txt;
}

TEST (FloatMultiPrecPrint, GeneratesShortestDigitsThenZeros)
{
	int pos = 0;
	// The position is the power of the base held by the first digit: 0.1 starts at 10^-1, 123.456
	// at 10^2, and 255.75 at 16^1.
	EXPECT_EQ (gen_digits (0.1, 10, 6, pos), "100000");
	EXPECT_EQ (pos, -1);
	EXPECT_EQ (gen_digits (123.456, 10, 8, pos), "12345600");
	EXPECT_EQ (pos, 2);
	EXPECT_EQ (gen_digits (1e23, 10, 3, pos), "100");
	EXPECT_EQ (pos, 23);
	// 0.1 in base 2 is 1.1001100... times 2^-4, hence position -4.
	EXPECT_EQ (gen_digits (0.1, 2, 8, pos), "11001100");
	EXPECT_EQ (pos, -4);
	EXPECT_EQ (gen_digits (255.75, 16, 4, pos), "ffc0");
	EXPECT_EQ (pos, 1);
	// 2/3 stops after 16 digits, since 0.6666666666666666 already names the same double, and then
	// pads with zeros.
	EXPECT_EQ (gen_digits (2.0 / 3.0, 10, 18, pos), "666666666666666600");
	EXPECT_EQ (pos, -1);
}

} // namespace
