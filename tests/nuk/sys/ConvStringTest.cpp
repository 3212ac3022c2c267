/*
 * Tests the code-page conversion helpers through their return code, the destination string, the
 * "default character used" flag and the log lines they produce. Each table runs its cases with
 * fresh state per case. Failure cases check that the destination keeps its old text and that
 * exactly one ERROR line with the expected head is logged. On non-Windows builds the native code
 * page follows the C locale, which the fixture resets before each test.
 */
#include "nuk/sys/ConvString.h"
#include "nuk/sys/SysTexts.h"

#include "nuk/ndbg/LogCapture.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace
{

using namespace nuk::sys;

// Code page 1252: by the cases below it holds the euro and e-acute but not omega, so it gives both
// lossless and lossy conversions.
constexpr int cp_1252 = 1252;

TEST (ConvString, EmptySourceGivesEmptyResult)
{
	// Both outputs start at non-empty and true values, so the checks prove the call clears them
	// rather than leaving them untouched.
	std::string dest = "old";
	bool used = true;
	// Even an unknown code page is never looked at for an empty text.
	EXPECT_EQ (ConvString_conv_multipurpose (dest, "", 123456, 654321, &used), 0);
	EXPECT_EQ (dest, "");
	EXPECT_FALSE (used);
}

TEST (ConvString, ConvertsThroughUtf16AndFlagsDefaultCharacters)
{
	struct Case
	{
		const char *src;
		int cp_dest;
		int cp_src;
		std::string expected;
		bool default_used;
	};
	const Case cases[] = {
		{ "abc", CodePage_UTF8, cp_1252, "abc", false },
		{ "\x80 \xE9", CodePage_UTF8, cp_1252, "\xE2\x82\xAC \xC3\xA9", false }, // euro, e-acute
		{ "\xE2\x82\xAC \xC3\xA9", cp_1252, CodePage_UTF8, "\x80 \xE9", false },
		{ "a\xCE\xA9z", cp_1252, CodePage_UTF8, "a?z", true }, // omega is not in 1252
#if defined(_WIN32)
		{ "\xF0\x9F\x8E\xB5!", cp_1252, CodePage_UTF8,
		  "?"
		  "?!",
		  true }, // outside the BMP: one "?" per half
#else
		{ "\xF0\x9F\x8E\xB5!", cp_1252, CodePage_UTF8, "?!", true }, // outside the BMP: one "?"
#endif
		{ "A\xC3\xA9", CodePage_UTF16LE, CodePage_UTF8, std::string ("A\0\xE9\0", 4), false },
	};
	for (const Case &c : cases)
	{
		std::string dest;
		// The flag starts at the opposite of the expected value, so a pass shows the call wrote it
		// in both directions.
		bool used = ! c.default_used;
		EXPECT_EQ (ConvString_conv_multipurpose (dest, c.src, c.cp_dest, c.cp_src, &used), 0) << c.src;
		EXPECT_EQ (dest, c.expected) << c.src;
		EXPECT_EQ (used, c.default_used) << c.src;
	}
}

TEST (ConvString, FailuresLogOneErrorAndReturnTheConversionCode)
{
	struct Case
	{
		const char *src;
		int cp_dest;
		int cp_src;
		const char *expected_head;
	};
	const Case cases[] = {
		{ "abc", CodePage_UTF8, 99999, "ConvString_conv_multipurpose(): 1st string length retrieval failed." },
#if ! defined(_WIN32) // Windows decodes ill-formed input to U+FFFD instead
		{ "a\xFF", CodePage_UTF8, CodePage_UTF8, "ConvString_conv_multipurpose(): 1st string conversion failed." },
#endif
		{ "abc", 99999, CodePage_UTF8, "ConvString_conv_multipurpose(): 2nd string lenth retrieval failed." },
	};
	for (const Case &c : cases)
	{
		nuk_test::LogCapture capture;
		std::string dest = "kept";
		// Called without the flag pointer, so that argument is optional.
		EXPECT_EQ (ConvString_conv_multipurpose (dest, c.src, c.cp_dest, c.cp_src), ConvString_err_conv);
		EXPECT_EQ (dest, "kept");
		const auto lines = capture.get_lines ();
		// ASSERT stops the case before lines[0] is read from an empty list.
		ASSERT_EQ (lines.size (), 1u) << c.expected_head;
		EXPECT_EQ (lines[0]._level, nuk::ndbg::LogLevel_ERROR);
		// rfind with position 0 only tries the start, so this is a starts-with test.
		EXPECT_EQ (lines[0]._txt.rfind (c.expected_head, 0), 0u) << lines[0]._txt;
		EXPECT_NE (lines[0]._txt.find (" Returned Windows error code 0x"), std::string::npos);
	}
}

#if ! defined(_WIN32) // the system's ANSI code page is tested in win32/

// The native code page follows the process locale; "C" is plain ASCII.
class ConvStringNative : public ::testing::Test
{
protected:
	// Reset in every test so a locale left by another test cannot change which characters fit.
	void SetUp () override { std::setlocale (LC_CTYPE, "C"); }
};

TEST_F (ConvStringNative, Utf8ToNativeRefusesLossUnlessAllowed)
{
	nuk_test::LogCapture capture;
	std::string dest;
	// Without the lossy permission the two-byte e-acute has no native form, so the call refuses;
	// with it, the character becomes a single "?".
	EXPECT_EQ (ConvString_conv_utf8_to_native (dest, "caf\xC3\xA9", false), ConvString_err_conv);
	EXPECT_EQ (ConvString_conv_utf8_to_native (dest, "caf\xC3\xA9", true), 0);
	EXPECT_EQ (dest, "caf?");
	EXPECT_EQ (ConvString_conv_utf8_to_native (dest, "plain", false), 0);
	EXPECT_EQ (dest, "plain");
	EXPECT_TRUE (capture.get_lines ().empty ()); // loss is not an error to log
}

TEST_F (ConvStringNative, NativeToUtf8)
{
	std::string dest;
	EXPECT_EQ (ConvString_conv_native_to_utf8 (dest, "Hello"), 0);
	EXPECT_EQ (dest, "Hello");
}

#endif

} // namespace
