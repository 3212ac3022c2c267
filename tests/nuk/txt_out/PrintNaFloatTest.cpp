/*
 * Tests PrintNa's formatting of doubles. A helper formats one value into a stack buffer, and
 * table-driven cases pin the output of the layout options. Infinities and NaN must print nothing.
 * Random 64-bit patterns, taken as doubles, must parse back to the same value with strtod and
 * match the shortest digits from std::to_chars. In base 2, the output must parse back exactly.
 */
#include "nuk/txt/out/PrintNa.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace
{

using nuk::txt::out::PrintNa;

// The capacity given is one less than the buffer, leaving room for the terminator; the single
// argument completes the format, so buf holds the finished text when it is copied into the
// returned string.
std::string format (const char *fmt, double val)
{
	char buf[512];
	PrintNa printer (buf, 511);
	printer.print (fmt).arg (val);
	return buf;
}

struct Case
{
	const char *fmt;
	double val;
	const char *expected;
};

TEST (PrintNaFloat, FormatsTheDocumentedCases)
{
	// The pairs show what each option changes: "p3" prints 2.0 as "2", while "p3v" keeps the zeros
	// as "2.000". "f" keeps 12345678901 out of the exponent form that "%1%" uses.
	const Case cases[] = {
		{ "%1%", 0.1, "0.1" },
		{ "%1p20v%", 0.1, "0.10000000000000000000" },
		{ "%1p2%", 1234.5678, "1234.57" },
		{ "%1p2v%", 1234.5678, "1234.57" },
		{ "%1p3%", 2.0, "2" },
		{ "%1p3v%", 2.0, "2.000" },
		{ "%1%", 12345678901.0, "1.234568e10" },
		{ "%1f%", 12345678901.0, "12345678901" },
		{ "%1p2%", 9.996, "10" },
		{ "%1%", 1.5e-7, "1.5e-7" },
		{ "%1%", -0.5, "-0.5" },
		{ "%1+%", 0.5, "+0.5" },
		{ "%1%", 0.0, "0" },
		{ "%1es3%", 1500.0, "1.5e3" },
		{ "%1es3%", 15000.0, "15e3" },
	};
	for (const Case &c : cases)
	{
		EXPECT_EQ (format (c.fmt, c.val), c.expected) << c.fmt << " with " << c.val;
	}
}

TEST (PrintNaFloat, AppliesEveryLayoutOption)
{
	// Worked case: "%1m5r%" with 3.14159265 leaves room for "3." plus three fraction digits,
	// rounded to "3.142"; at width 3 the five integer digits of 12345.5 cannot fit, so the field
	// is all "#".
	const Case cases[] = {
		// Width: "#" marks when the digits before the point do not fit, and the
		// fraction shrinks to the room left.
		{ "%1m3r%", 12345.5, "###" },
		{ "%1m3%", 12345.5, "#" },
		{ "%1m8r%", 3.14159265, "3.141593" },
		{ "%1m5r%", 3.14159265, "3.142" },
		{ "%1m4r%", 3.14159265, "3.14" },
		{ "%1m6k%", 3.5, "3.5   " },
		{ "%1m2r%", 3.7, " 4" },
		{ "%1m6rw0%", -2.5, "-002.5" },
		{ "%1m8k%", 2.5, "2.5     " },
		{ "%1m7c%", 2.5, "  2.5  " },
		// Groups of digits, continued by a zero pad.
		{ "%1s3p1%", 1234567.25, "1 234 567.3" },
		{ "%1rm10s3w0p0%", 1234.0, "00 001 234" },
		// Exponents: groups of three, a minimum digit count, the sign modes.
		{ "%1es3%", 0.00015, "150e-6" },
		{ "%1es3%", 1.0e-10, "100e-12" },
		{ "%1e3%", 1.5e5, "1.5e005" },
		{ "%1ED%", 1.5e5, "1.5E5" },
		{ "%1E%", 1.5e5, "1.5e5" },
		{ "%1-e%", 1.5e5, " 1.5e+5" },
		{ "%1+e%", -1.5e-5, "-1.5e-5" },
		{ "%1e%", 0.0, "0" },
		// General form switches to the exponent at 1e10 and below 10^-P.
		{ "%1%", 9999999999.0, "9999999999" },
		{ "%1%", 0.000001, "0.000001" },
		{ "%1%", 0.0000001, "1e-7" },
		{ "%1p2%", 0.001, "1e-3" },
		// Precision, truncation and kept zeros.
		{ "%1p0%", 2.5, "3" },
		{ "%1p0v%", 2.5, "3" },
		{ "%1p2t%", 2.999, "2.99" },
		{ "%1p2%", 2.999, "3" },
		{ "%1p1v%", 0.0, "0.0" },
		{ "%1p3e%", 9.9996, "1e1" },
		{ "%1p17e%", 0.1, "1e-1" },
		// Other bases, letter case of the digits.
		{ "%1x%", 255.5, "ff.8" },
		{ "%1X%", 255.5, "FF.8" },
		{ "%1b%", 0.75, "0.11" },
		{ "%1xe%", 4096.0, "1e3" },
		// The extremes of the double range.
		{ "%1p17e%", 5e-324, "5e-324" },
		{ "%1p20ev%", 5e-324, "5.00000000000000000000e-324" },
		{ "%1p17e%", std::numeric_limits<double>::max (), "1.7976931348623157e308" },
		{ "%1p0e%", std::numeric_limits<double>::max (), "2e308" },
		{ "%1p2f%", 1e22, "10000000000000000000000" },
	};
	for (const Case &c : cases)
	{
		EXPECT_EQ (format (c.fmt, c.val), c.expected) << c.fmt << " with " << c.val;
	}
}

TEST (PrintNaFloat, NonFiniteValuesPrintNothing)
{
	char buf[64];
	// One printer is reused; each print restarts the text at the start of buf.
	PrintNa printer (buf, 63);
	const double vals[] = {
		std::numeric_limits<double>::infinity (),
		-std::numeric_limits<double>::infinity (),
		std::numeric_limits<double>::quiet_NaN (),
	};
	for (double v : vals)
	{
		// The non-finite value leaves its own placeholder empty while "7" shows that the rest of
		// the format still prints.
		printer.print ("<%1%|%2%>").arg (v).arg (7);
		EXPECT_STREQ (buf, "<|7>");
	}
	// A float argument prints with the same shortest digits as the double.
	printer.print ("%1%").arg (1.5f);
	EXPECT_STREQ (buf, "1.5");
}

// Splits "d.ddde[-]x" into its digits (no point, no trailing zeros) and
// decimal exponent.
void split_sci (const std::string &txt, std::string &digits, int &exp)
{
	// Example: "-1.2300e-5" gives mantissa "-1.2300" and exponent -5; the digit filter drops the
	// sign and point, giving "12300", then "123". Without an 'e' the whole text is the mantissa
	// and the exponent is 0.
	const auto e_pos = txt.find ('e');
	const std::string mant = txt.substr (0, e_pos);
	exp = (e_pos == std::string::npos) ? 0 : std::atoi (txt.c_str () + e_pos + 1);
	digits.clear ();
	for (char c : mant)
	{
		if (c >= '0' && c <= '9')
		{
			digits += c;
		}
	}
	// Trailing zeros are stripped so both outputs compare equal however many digits each printed;
	// at least one digit stays, so "0" survives.
	while (digits.size () > 1 && digits.back () == '0')
	{
		digits.pop_back ();
	}
}

TEST (PrintNaFloat, RandomDoublesReadBackAndMatchTheShortestDigits)
{
	// The fixed seed makes every failure reproducible.
	std::mt19937_64 rng (0x5EED);
	int nbr_checked = 0;
	char buf[64];
	PrintNa printer (buf, 63);
	// Non-finite draws do not count, so exactly 100000 finite values are checked.
	while (nbr_checked < 100000)
	{
		const std::uint64_t bits = rng ();
		double val = 0;
		// Reinterpreting all 64 random bits reaches subnormals, both signs and every exponent, not
		// just a uniform range.
		std::memcpy (&val, &bits, sizeof (val));
		if (! std::isfinite (val))
		{
			continue;
		}
		++nbr_checked;

		printer.print ("%1p17e%").arg (val);
		const std::string txt = buf;
		// p17 must give enough digits that reading the text back yields the identical double.
		ASSERT_EQ (std::strtod (buf, nullptr), val) << txt;

		char ref[64];
		// Scientific to_chars without a precision gives the shortest digits that round-trip, which
		// serve as the reference.
		const auto res = std::to_chars (ref, ref + sizeof (ref), val, std::chars_format::scientific);
		*res.ptr = '\0';
		std::string dig_ours;
		std::string dig_ref;
		int exp_ours = 0;
		int exp_ref = 0;
		split_sci (txt, dig_ours, exp_ours);
		split_sci (ref, dig_ref, exp_ref);
		// ASSERT stops at the first mismatch instead of flooding the log.
		ASSERT_EQ (dig_ours, dig_ref) << txt << " vs " << ref;
		ASSERT_EQ (exp_ours, exp_ref) << txt << " vs " << ref;
	}
}

// Reads "[-]b.bbbe[-]x" where mantissa and exponent are in base 2.
double parse_bin_sci (const char *txt)
{
	// Example: "-1.01e11" sets neg, reads mantissa bits 101 = 5 with two fraction digits, and
	// reads exponent 11 in base 2 as 3, giving -ldexp(5, 3 - 2) = -10, which is -1.25 * 2^3.
	const bool neg = (*txt == '-');
	txt += neg ? 1 : 0;
	std::uint64_t mant = 0;
	int nbr_frac = 0;
	bool in_frac = false;
	for (; *txt != '\0' && *txt != 'e'; ++txt)
	{
		if (*txt == '.')
		{
			in_frac = true;
			continue;
		}
		// The point is skipped, so the mantissa is read as a whole binary integer and the fraction
		// digits are counted separately.
		mant = mant * 2 + std::uint64_t (*txt - '0');
		nbr_frac += in_frac ? 1 : 0;
	}
	long exp = 0;
	if (*txt == 'e')
	{
		// strtol in base 2 also accepts a leading '-' for negative exponents.
		exp = std::strtol (txt + 1, nullptr, 2);
	}
	// Reading the mantissa as an integer scaled it by 2^nbr_frac, so that count is taken back out
	// of the exponent.
	const double val = std::ldexp (double (mant), int (exp - nbr_frac));
	return neg ? -val : val;
}

// In base 2 the shortest digits of a double are its exact expansion.
TEST (PrintNaFloat, RandomDoublesInBaseTwoAreExact)
{
	std::mt19937_64 rng (0xBA5E);
	char buf[128];
	PrintNa printer (buf, 127);
	// Unlike the decimal test, non-finite draws use up an iteration here, so somewhat fewer than
	// 20000 values are checked.
	for (int i = 0; i < 20000; ++i)
	{
		const std::uint64_t bits = rng ();
		double val = 0;
		std::memcpy (&val, &bits, sizeof (val));
		if (! std::isfinite (val))
		{
			continue;
		}
		// "b" selects base 2, and p60 allows more fraction digits than a double's mantissa has
		// bits, so no rounding takes place.
		printer.print ("%1bp60e%").arg (val);
		ASSERT_EQ (parse_bin_sci (buf), val) << buf;
	}
}

TEST (PrintNaFloat, HardValuesMatchTheShortestDigits)
{
	// Boundary values: the smallest normal double, the smallest subnormal, the largest subnormal,
	// integers around 2^53, powers of two, and the largest finite double.
	const double vals[] = {
		std::numeric_limits<double>::min (),
		std::numeric_limits<double>::denorm_min (),
		std::nextafter (std::numeric_limits<double>::min (), 0.0),
		1e23,
		9007199254740993.0,
		9007199254740992.0,
		4503599627370497.5,
		0.3,
		2.0 / 3.0,
		1.0,
		1024.0,
		0.5,
		0x1p-1022,
		0x1p+1023,
		0x1p-1000,
		5e-310,
		1.7976931348623157e308,
		123456789012345678.0,
		2.2250738585072009e-308,
	};
	char buf[64];
	PrintNa printer (buf, 63);
	for (double v : vals)
	{
		printer.print ("%1p17e%").arg (v);
		char ref[64];
		*std::to_chars (ref, ref + sizeof (ref), v, std::chars_format::scientific).ptr = '\0';
		std::string d1, d2;
		int e1 = 0, e2 = 0;
		split_sci (buf, d1, e1);
		split_sci (ref, d2, e2);
		EXPECT_EQ (d1, d2) << buf << " vs " << ref;
		EXPECT_EQ (e1, e2) << buf << " vs " << ref;
		// EXPECT rather than ASSERT, so every hard value is reported in one run.
		EXPECT_EQ (std::strtod (buf, nullptr), v) << buf;
	}
}

} // namespace
