#include "nuk/sys/ConvString.h"

#include "nuk/ndbg/LogCapture.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include <windows.h>

namespace
{

using namespace nuk::sys;

// The native code page is the system's ANSI code page, 1252 on Western
// systems; a character outside the basic plane fits no ANSI code page.
TEST (ConvStringNative, Utf8ToNativeRefusesLossUnlessAllowed)
{
	const UINT acp = ::GetACP ();
	if (acp == CP_UTF8)
	{
		GTEST_SKIP () << "the ANSI code page is UTF-8: nothing is lost";
	}
	struct Case
	{
		const char *txt;
		const char *lossy_result; // nullptr: the same as the input
	};
	const Case cases_1252[] = {
		{ "caf\xC3\xA9 \xE2\x82\xAC", "caf\xE9 \x80" }, // held: e-acute, euro
		{ "\xCE\xA9mega", "?mega" },                    // not held, and no look-alike "O"
		{ "\xC4\x80", "?" },                            // A-macron, not "A"
	};
	const Case cases_any[] = {
		{ "plain", nullptr },
		{ "\xF0\x9F\x8E\xB5", "??" },
	};
	std::vector<Case> cases (std::begin (cases_any), std::end (cases_any));
	if (acp == 1252)
	{
		cases.insert (cases.end (), std::begin (cases_1252), std::end (cases_1252));
	}

	nuk_test::LogCapture capture;
	for (const Case &c : cases)
	{
		std::string dest = "kept";
		const std::string expected = (c.lossy_result != nullptr) ? c.lossy_result : c.txt;
		const bool lossy_flag = (expected.find ('?') != std::string::npos);
		EXPECT_EQ (ConvString_conv_utf8_to_native (dest, c.txt, false), lossy_flag ? ConvString_err_conv : 0) << c.txt;
		EXPECT_EQ (ConvString_conv_utf8_to_native (dest, c.txt, true), 0) << c.txt;
		EXPECT_EQ (dest, expected) << c.txt;
	}
	EXPECT_TRUE (capture.get_lines ().empty ()); // loss is not an error to log
}

TEST (ConvStringNative, NativeToUtf8)
{
	std::string dest;
	EXPECT_EQ (ConvString_conv_native_to_utf8 (dest, "Hello"), 0);
	EXPECT_EQ (dest, "Hello");
	if (::GetACP () == 1252)
	{
		EXPECT_EQ (ConvString_conv_native_to_utf8 (dest, "caf\xE9 \x80"), 0);
		EXPECT_EQ (dest, "caf\xC3\xA9 \xE2\x82\xAC");
	}
}

// Ill-formed UTF-8 is not an error to the system: it decodes to U+FFFD.
TEST (ConvString, IllFormedUtf8BecomesTheReplacementCharacter)
{
	nuk_test::LogCapture capture;
	std::string dest;
	EXPECT_EQ (ConvString_conv_multipurpose (dest, "a\xFF", CodePage_UTF8, CodePage_UTF8), 0);
	EXPECT_EQ (dest, "a\xEF\xBF\xBD");
	EXPECT_TRUE (capture.get_lines ().empty ());
}

} // namespace
