/*
 * Tests PrintNa with integer, text, pointer and type-name arguments. A table-driven helper feeds
 * each case's arguments through std::visit so that each type reaches its own arg overload. Other
 * tests cover extra-int options, deferred output until every placeholder has an argument,
 * continuation with print_cont, the truncation counters, and the limit of 64 arguments. Bad
 * options blank only their own placeholder, while a malformed format empties the whole text.
 */
#include "nuk/txt/out/PrintNa.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
#include <typeinfo>
#include <variant>
#include <vector>

namespace
{

using nuk::txt::out::PrintNa;

using Val = std::variant<int, std::int64_t, const char *>;

// args are pushed in order with arg(), so the first element fills %1%.
struct Case
{
	const char *fmt;
	std::vector<Val> args;
	const char *expected;
};

std::string format (const Case &c)
{
	char buf[256];
	PrintNa printer (buf, 255);
	// print returns the object whose arg calls fill the placeholders; buf is only complete after
	// the last one.
	auto &p = printer.print (c.fmt);
	for (const Val &v : c.args)
	{
		// The generic lambda calls the arg overload for the held type, so int, int64_t and const
		// char* each take their own path.
		std::visit ([&p] (auto x) { p.arg (x); }, v);
	}
	return buf;
}

TEST (PrintNa, FormatsTheDocumentedCases)
{
	// Worked case: "%2rm8w0X%" with {0, 500} formats the second argument, 500 = 0x1F4, in
	// upper-case hex, right-aligned in width 8 with zero fill, giving "000001F4". "50%" shows that
	// a lone trailing '%' empties the whole output.
	const Case cases[] = {
		{ "0x%2rm8w0X%", { 0, 5 }, "0x00000005" },
		{ "0x%2rm8w0X%", { 0, 500 }, "0x000001F4" },
		{ "%1%", { -42 }, "-42" },
		{ "%1x%", { 255 }, "ff" },
		{ "%1X%", { 255 }, "FF" },
		{ "%1b%", { 5 }, "101" },
		{ "%1s3%", { 1234567 }, "1 234 567" },
		{ "%1rm10s3w0%", { 1234 }, "00 001 234" },
		{ "%1m3r%", { 12345 }, "###" },
		{ "%1m3%", { 12345 }, "#" },
		{ "%1+%", { 7 }, "+7" },
		{ "%1-%", { 7 }, " 7" },
		{ "%1m5r%", { "abcdefg" }, "cdefg" },
		{ "%1m5%", { "abcdefg" }, "abcde" },
		{ "%1m9c%", { "abc" }, "   abc   " },
		{ "100%%", {}, "100%" },
		{ "%a", {}, "%a" },
		{ "50%", {}, "" },
		{ "%2% %1%", { "a", "b" }, "b a" },
		{ "set_priority(): failed on handle 0x%1X%. Returned Windows error code 0x%2rm8w0X%.",
		  { 0x1A2B, 5 },
		  "set_priority(): failed on handle 0x1A2B. Returned Windows error code 0x00000005." },
	};
	for (const Case &c : cases)
	{
		EXPECT_EQ (format (c), c.expected) << "format: " << c.fmt;
	}
}

TEST (PrintNa, FormatsEdgeOptions)
{
	// Width 5 fits "0 005", where the zero pad continues the digit groups; width 4 cannot hold the
	// next separator and digit, so it pads with a space. Placeholder numbers past 64, or too large
	// to read, empty the entire text, unlike bad options.
	const Case cases[] = {
		// The most negative value in every base, without negating it.
		{ "%1%", { std::int64_t (INT64_MIN) }, "-9223372036854775808" },
		{ "%1x%", { std::int64_t (INT64_MIN) }, "-8000000000000000" },
		{ "%1b%", { std::int64_t (INT64_MIN) }, "-1000000000000000000000000000000000000000000000000000000000000000" },
		{ "%1%", { std::int64_t (INT64_MAX) }, "9223372036854775807" },
		{ "%1%", { 0 }, "0" },
		{ "%1+%", { 0 }, "+0" },
		// Zero fill puts the sign first; other fills go before the sign.
		{ "%1rm6w0%", { -42 }, "-00042" },
		{ "%1rm6w*%", { -42 }, "***-42" },
		{ "%1rm6%", { -42 }, "   -42" },
		{ "%1km6%", { -42 }, "-42   " },
		{ "%1cm6%", { -42 }, " -42  " },
		{ "%1lm6%", { -42 }, "-42" },
		{ "%1m0r%", { 1 }, "" },
		{ "%1m0%", { 1 }, "" },
		{ "%1rm4s3w0%", { 5 }, " 005" },
		{ "%1rm5s3w0%", { 5 }, "0 005" },
		// Bad options print nothing for their placeholder only.
		{ "<%1m%>", { 5 }, "<>" },
		{ "<%1w%>", { 5 }, "<>" },
		{ "<%1m2147483640%>", { 5 }, "<>" },
		{ "<%1m$5%>", { 5 }, "<>" },
		{ "<%1$5%>", { 5 }, "<5>" },
		{ "<%1m!m!m!m!m!%>", { 5 }, "<>" },
		// Texts: case conversion, null, no "#".
		{ "%1X%", { "aBc" }, "ABC" },
		{ "%1x%", { "aBc" }, "abc" },
		{ "[%1%]", { static_cast<const char *> (nullptr) }, "[]" },
		{ "%1m5c%", { "abcdefgh" }, "bcdef" },
		{ "%1rm5w.%", { "ab" }, "...ab" },
		// Placeholder 0 names nothing; a lone "%" before a letter stays.
		{ "a%0%b", {}, "ab" },
		{ "%%1%x", {}, "%1%x" },
		{ "%%1%", {}, "" },
		{ "%65%", {}, "" },
		{ "%99999999999999%", {}, "" },
		{ "%1abc", {}, "" },
	};
	for (const Case &c : cases)
	{
		EXPECT_EQ (format (c), c.expected) << "format: " << c.fmt;
	}
}

TEST (PrintNa, ReadsNumbersFromExtraInts)
{
	char buf[64];
	PrintNa printer (buf, 63);
	// "m!" takes the width from the next extra int: arg(7, 4) gives "0007" and arg("xyz", 2) keeps
	// the last two characters, "yz". "$2" takes the second extra int of arg(3, 0, 5), which is
	// width 5, giving "00003".
	printer.print ("%1rm!w0%|%2m!r%|%3rm$2w0%").arg (7, 4).arg ("xyz", 2).arg (3, 0, 5);
	EXPECT_STREQ (buf, "0007|yz|00003");
	// A negative width read from an extra int blanks the placeholder.
	printer.print ("%1m!r%").arg (5, -3);
	EXPECT_STREQ (buf, "");
}

TEST (PrintNa, WritesOnlyOnceAllArgumentsArrived)
{
	char buf[64];
	PrintNa printer (buf, 63);
	// The format needs two arguments: buf stays empty after the first, fills after the second, and
	// a third is ignored.
	auto &p = printer.print ("%2% %1%");
	p.arg ("a");
	EXPECT_STREQ (buf, "");
	p.arg ("b");
	EXPECT_STREQ (buf, "b a");
	p.arg ("c");
	EXPECT_STREQ (buf, "b a");
}

TEST (PrintNa, AppendsWhenContinued)
{
	char buf[64];
	PrintNa printer (buf, 63);
	printer.print ("a=%1%").arg (1);
	// print_cont appends to the existing text; the length 8 counts "a=1, b=2" in full.
	printer.print_cont (", b=%1%").arg (2);
	EXPECT_STREQ (buf, "a=1, b=2");
	EXPECT_EQ (printer.get_length (), 8);
}

TEST (PrintNa, RejectedFormatGivesEmptyTerminatedText)
{
	char buf[16];
	// The 'z' fill shows that the rejected format still writes a terminator at buf[0].
	std::memset (buf, 'z', sizeof (buf));
	PrintNa printer (buf, 15);
	printer.print ("abc %1% def %").arg (1);
	EXPECT_STREQ (buf, "");
	EXPECT_EQ (printer.get_length (), 0);
}

TEST (PrintNa, StopsAtCapacityAndCountsTheRest)
{
	char buf[8];
	std::memset (buf, 'z', sizeof (buf));
	// Capacity 4 in an 8-byte buffer: the text stops at "abcd" with its terminator at buf[4],
	// get_length still counts all 6 characters, and buf[5] shows that nothing is written past the
	// terminator.
	PrintNa printer (buf, 4);
	printer.print ("abcdef");
	EXPECT_STREQ (buf, "abcd");
	EXPECT_EQ (printer.get_length (), 6);
	EXPECT_TRUE (printer.is_truncated ());
	EXPECT_EQ (buf[5], 'z');

	// Exactly full: terminated in the last byte, the guard past it untouched.
	std::memset (buf, 'z', sizeof (buf));
	// Four characters exactly fill the capacity, which does not count as truncation.
	printer.print ("%1%").arg (1234);
	EXPECT_STREQ (buf, "1234");
	EXPECT_EQ (printer.get_length (), 4);
	EXPECT_FALSE (printer.is_truncated ());
	EXPECT_EQ (buf[5], 'z');
}

TEST (PrintNa, IgnoresPushesBeyondSixtyFour)
{
	std::string fmt;
	// Sixty-four one-digit placeholders give a 64-character text; a 65th arg must change neither
	// the text nor its length.
	for (int i = 1; i <= 64; ++i)
	{
		fmt += "%" + std::to_string (i) + "%";
	}
	char buf[256];
	PrintNa printer (buf, 255);
	auto &p = printer.print (fmt.c_str ());
	for (int i = 0; i < 64; ++i)
	{
		p.arg (i % 10);
	}
	const std::string first = buf;
	EXPECT_EQ (first.size (), 64u);
	p.arg (9);
	EXPECT_EQ (std::string (buf), first);
	EXPECT_EQ (printer.get_length (), 64);
}

TEST (PrintNa, PrintsArgumentsOfEveryIntegerWidthAndKind)
{
	char buf[128];
	PrintNa printer (buf, 127);
	// UINT64_MAX prints as -1, as the expected text shows, while 4294967295u keeps its unsigned
	// value.
	printer.print ("%1% %2% %3% %4% %5%")
	    .arg (-1L)
	    .arg (4294967295u)
	    .arg (std::uint64_t (UINT64_MAX))
	    .arg (static_cast<short> (-3))
	    .arg (std::size_t (12));
	EXPECT_STREQ (buf, "-1 4294967295 -1 -3 12");

	int x = 0;
	printer.print ("%1X%").arg (static_cast<const void *> (&x));
	char expected[32];
	// A pointer with "X" must match its address in upper-case hex without a prefix, as snprintf
	// prints it.
	std::snprintf (expected, sizeof (expected), "%llX",
	               static_cast<unsigned long long> (reinterpret_cast<std::uintptr_t> (&x)));
	EXPECT_STREQ (buf, expected);

	// A type_info argument prints its name().
	printer.print ("%1%").arg (typeid (int));
	EXPECT_STREQ (buf, typeid (int).name ());
}

} // namespace
