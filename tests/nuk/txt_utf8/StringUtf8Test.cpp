/*
 * Tests the UTF-8 string helpers: bounded copy and append that never split a character,
 * case-insensitive search, integer parsing and formatting, case mapping, UTF-16 conversion,
 * validity checks, truncation, appending a code point and id-to-text table lookup. Destinations
 * are GuardedBuf objects, so each test can prove that nothing was written after the terminator or
 * beyond the given size. Cases are tables run in loops, with SCOPED_TRACE naming the input. Tests
 * of error reporting capture the log around each call.
 */
#include "nuk/txt/utf8/StringUtf8.h"
#include "nuk/txt/utf8/Err.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

namespace
{

namespace u8 = nuk::txt::utf8;

// Every position a call must not touch is expected to still hold this byte.
constexpr char guard = '#';

// Destination with guard bytes behind the given size.
struct GuardedBuf
{
	// Holds every source and destination used here, plus its terminator and trailing guards.
	static constexpr std::size_t capacity = 32;
	std::array<char, capacity> data;

	// The terminator is copied too, so the guards start right after it. The default empty string
	// leaves a single '\0' at index 0.
	explicit GuardedBuf (const char init[] = "")
	{
		data.fill (guard);
		std::memcpy (data.data (), init, std::strlen (init) + 1);
	}
	// Returns true when every byte from pos to the end is still the guard. A pos equal to capacity
	// gives true.
	bool guards_intact_from (std::size_t pos) const
	{
		for (std::size_t k = pos; k < capacity; ++k)
		{
			if (data[k] != guard)
			{
				return false;
			}
		}
		return true;
	}
};

struct CopyCase
{
	const char *dest_init;
	const char *src;
	// The bound on the whole destination, terminator included: size 3 keeps "a" from "a\xC3\xA9",
	// because the 2-byte character would need bytes 1 and 2 and the terminator a fourth byte.
	std::size_t size;
	const char *expected; // nullptr: nothing written at all
};

TEST (StringUtf8, StrncpyNeverExceedsSizeNorSplitsCharacters)
{
	// The copy keeps the longest prefix of whole characters that is shorter than size, and it
	// returns true even when it stops early at a bad or truncated sequence.
	const CopyCase case_arr[] = {
		{ "", "a\xC3\xA9", 3, "a" },
		{ "", "a\xC3\xA9", 4, "a\xC3\xA9" },
		{ "", "a\xC3\xA9", 1, "" },
		{ "", "abc", 0, nullptr },
		{ "", "abcdef", 4, "abc" },
		{ "", "\xF0\x9F\x98\x80z", 4, "" },
		{ "", "\xF0\x9F\x98\x80z", 5, "\xF0\x9F\x98\x80" },
		{ "", "\xF0\x9F\x98\x80z", 6, "\xF0\x9F\x98\x80z" },
		// Stops at a byte that cannot start a character
		{ "",
		  "ab\xFF"
		  "cd",
		  16, "ab" },
		// Truncated source: the sequence is cut by the terminator
		{ "", "ab\xE2\x82", 16, "ab" },
		{ "", "ab\xC3", 16, "ab" },
		{ "", "ab\xC3(", 16, "ab" },
	};
	for (const auto &tc : case_arr)
	{
		SCOPED_TRACE (testing::PrintToString (tc.src) + " size " + std::to_string (tc.size));
		GuardedBuf buf;
		// The constructor already put a terminator at index 0. Refilling makes the size 0 case
		// prove that not even a terminator is written.
		buf.data.fill (guard);
		EXPECT_TRUE (u8::strncpy_utf8 (buf.data.data (), tc.src, tc.size));
		if (tc.expected == nullptr)
		{
			EXPECT_TRUE (buf.guards_intact_from (0));
		}
		else
		{
			EXPECT_STREQ (tc.expected, buf.data.data ());
			EXPECT_TRUE (buf.guards_intact_from (std::strlen (tc.expected) + 1));
			// The strict bound leaves room for the terminator within size.
			EXPECT_LT (std::strlen (tc.expected), tc.size);
		}
	}
}

TEST (StringUtf8, StrncatAppendsWithinTheSameBounds)
{
	// size bounds the whole result, existing text included: "ab" plus "c\xC3\xA9" with size 5
	// keeps "abc", because the 2-byte character would end at byte 4 and leave no room for the
	// terminator.
	const CopyCase case_arr[] = {
		{ "ab", "c\xC3\xA9", 6, "abc\xC3\xA9" },
		{ "ab", "c\xC3\xA9", 5, "abc" },
		{ "ab", "c\xC3\xA9", 3, "ab" },
		{ "", "xyz", 3, "xy" },
		// Destination already holds size bytes or more: nothing is written
		{ "abcd", "x", 4, "abcd" },
		{ "abcd", "x", 2, "abcd" },
		{ "abcd", "x", 0, "abcd" },
	};
	for (const auto &tc : case_arr)
	{
		SCOPED_TRACE (std::string (tc.dest_init) + " + " + tc.src + " size " + std::to_string (tc.size));
		GuardedBuf buf (tc.dest_init);
		EXPECT_TRUE (u8::strncat_utf8 (buf.data.data (), tc.src, tc.size));
		EXPECT_STREQ (tc.expected, buf.data.data ());
		EXPECT_TRUE (buf.guards_intact_from (std::strlen (tc.expected) + 1));
	}

	// Unterminated destination of exactly size bytes: never read nor written beyond
	GuardedBuf buf;
	std::memcpy (buf.data.data (), "abcd", 4);
	// With no terminator within the 4 bytes, the call must leave them as they are and write
	// nothing at index 4 or beyond.
	EXPECT_TRUE (u8::strncat_utf8 (buf.data.data (), "x", 4));
	EXPECT_EQ (0, std::memcmp (buf.data.data (), "abcd", 4));
	EXPECT_TRUE (buf.guards_intact_from (4));
}

// Matching compares the uppercase mapping of each character. On any failure pos is set to -1, and
// a bad byte in the text or the pattern returns its decode code even when a match lies beyond it.
TEST (StringUtf8, FindStringCiComparesUppercaseMappings)
{
	const struct
	{
		const char *txt;
		const char *pattern;
		int ret;
		int pos;
	} case_arr[] = {
		{ "Hello World", "WORLD", 0, 6 },
		{ "Hello World", "hello", 0, 0 },
		{ "Square Inv", "square inv", 0, 0 },
		{ "abc", "abcd", u8::Err_NOT_FOUND, -1 },
		{ "abc", "x", u8::Err_NOT_FOUND, -1 },
		{ "", "x", u8::Err_NOT_FOUND, -1 },
		{ "aab", "ab", 0, 1 },
		{ "ab\xFF"
		  "cd",
		  "cd", u8::Err_INVALID_UTF8_LEAD, -1 },
		{ "abcd", "c\xE2\x28\xA1", u8::Err_INVALID_UTF8_SEQ, -1 },
	};
	for (const auto &tc : case_arr)
	{
		SCOPED_TRACE (std::string (tc.txt) + " / " + tc.pattern);
		int pos = 1234;
		EXPECT_EQ (tc.ret, u8::find_string_ci (tc.txt, tc.pattern, pos));
		EXPECT_EQ (tc.pos, pos);
	}

	// Empty pattern: success, position untouched
	int pos = 1234;
	EXPECT_EQ (0, u8::find_string_ci ("abc", "", pos));
	EXPECT_EQ (1234, pos);
}

TEST (StringUtf8, FindStringCiFoldsNonAsciiLetters)
{
	int pos = -5;
	EXPECT_EQ (0, u8::find_string_ci ("un \xC3\xA9t\xC3\xA9", "\xC3\x89T\xC3\x89", pos));
	EXPECT_EQ (3, pos);
	// Greek, Cyrillic
	EXPECT_EQ (0, u8::find_string_ci ("x\xCE\xB1\xCE\xB2", "\xCE\x91\xCE\x92", pos));
	EXPECT_EQ (1, pos);
	EXPECT_EQ (0, u8::find_string_ci ("\xD0\x94\xD0\xB0", "\xD0\xB4\xD0\x90", pos));
	EXPECT_EQ (0, pos);
}

// stop_pos is the index where parsing ended. ok is false when no digit was read, when the base is
// refused or when the value clamped.
struct IntCase
{
	const char *txt;
	int base;
	std::int64_t val;
	int stop_pos;
	bool ok;
};

TEST (StringUtf8, ConvStrToInt64ParsesSaturatesAndReportsEnd)
{
	using Lim = std::numeric_limits<std::int64_t>;
	// Leading whitespace and control bytes are skipped, then one optional sign is read. A sign
	// with no digit after it gives 0, false, and a stop just past the sign. Overflow clamps to the
	// int64 limit but still consumes every digit: twenty nines stop at 20 with max. The no-break
	// space shows that skipping works on decoded characters, since its two bytes plus the digit
	// stop at 3. Hex "8000000000000000" clamps, while "-8000000000000000" is exactly min.
	const IntCase case_arr[] = {
		{ " \t-42xyz", 10, -42, 5, true },
		{ "+", 10, 0, 1, false },
		{ "", 10, 0, 0, false },
		{ "xyz", 10, 0, 0, false },
		{ "99999999999999999999", 10, Lim::max (), 20, false },
		{ "-99999999999999999999", 10, Lim::min (), 21, false },
		{ "9223372036854775807", 10, Lim::max (), 19, true },
		{ "9223372036854775808", 10, Lim::max (), 19, false },
		{ "-9223372036854775808", 10, Lim::min (), 20, true },
		{ "-9223372036854775809", 10, Lim::min (), 20, false },
		{ "ff", 16, 255, 2, true },
		{ "FFg", 16, 255, 2, true },
		{ "7fffffffffffffff", 16, Lim::max (), 16, true },
		{ "-8000000000000000", 16, Lim::min (), 17, true },
		{ "8000000000000000", 16, Lim::max (), 16, false },
		{ "1012", 2, 5, 3, true },
		{ "zZ", 36, 35 * 36 + 35, 2, true },
		{ "1y2p0ij32e8e7", 36, Lim::max (), 13, true },
		{ "-1y2p0ij32e8e8", 36, Lim::min (), 14, true },
		{ "1y2p0ij32e8e8", 36, Lim::max (), 13, false },
		{ "\r\n\x01 12", 10, 12, 6, true },
		// No-break space (separator), then a digit
		{ "\xC2\xA0"
		  "7",
		  10, 7, 3, true },
		{ "- 5", 10, 0, 1, false },
		// Bases outside 2 to 36 read nothing
		{ "10", 0, 0, 0, false },
		{ "10", 1, 0, 0, false },
		{ "10", 37, 0, 0, false },
	};
	for (const auto &tc : case_arr)
	{
		SCOPED_TRACE (testing::PrintToString (tc.txt) + " base " + std::to_string (tc.base));
		std::int64_t val = 77;
		int stop = -1;
		EXPECT_EQ (tc.ok, u8::conv_str_to_int64 (val, tc.txt, tc.base, &stop));
		EXPECT_EQ (tc.val, val);
		EXPECT_EQ (tc.stop_pos, stop);
		// The one-argument overload returns the same clamped value, and 0 where nothing parses.
		EXPECT_EQ (tc.val, u8::conv_str_to_int64 (tc.txt, tc.base));
	}
}

// The third argument must be at least the text length, sign included: "-42" succeeds with 3 and
// fails with 2. Failure returns Err_BUF_TOO_SMALL and leaves buf[0] untouched. Digits above 9 are
// written in uppercase.
TEST (StringUtf8, ConvIntToStrRoundTripsAndChecksRoom)
{
	using Lim = std::numeric_limits<std::int64_t>;
	const struct
	{
		std::int64_t val;
		int base;
		const char *txt;
	} case_arr[] = {
		{ 0, 10, "0" },
		{ -42, 10, "-42" },
		{ 255, 16, "FF" },
		{ Lim::max (), 10, "9223372036854775807" },
		{ Lim::min (), 10, "-9223372036854775808" },
		{ Lim::min (), 2, "-1000000000000000000000000000000000000000000000000000000000000000" },
		{ Lim::max (), 36, "1Y2P0IJ32E8E7" },
	};
	for (const auto &tc : case_arr)
	{
		char buf[80];
		const int len = int (std::strlen (tc.txt));
		EXPECT_EQ (0, u8::conv_int_to_str (buf, tc.val, len, tc.base));
		EXPECT_STREQ (tc.txt, buf);
		EXPECT_EQ (tc.val, u8::conv_str_to_int64 (buf, tc.base));

		std::memset (buf, guard, sizeof (buf));
		EXPECT_EQ (u8::Err_BUF_TOO_SMALL, u8::conv_int_to_str (buf, tc.val, len - 1, tc.base));
		EXPECT_EQ (guard, buf[0]);
	}

	// Bases 0 and 37 are refused with Err_CHAR_OUT_OF_RANGE, and the buffer keeps its old content.
	char buf[8] = "x";
	EXPECT_EQ (u8::Err_CHAR_OUT_OF_RANGE, u8::conv_int_to_str (buf, 10, 7, 0));
	EXPECT_EQ (u8::Err_CHAR_OUT_OF_RANGE, u8::conv_int_to_str (buf, 10, 7, 37));
	EXPECT_STREQ ("x", buf);
}

} // namespace

#include "nuk/ndbg/LogCapture.h"
#include "nuk/txt/utf8/IdTxt.h"

namespace
{

// Each code point maps to exactly one code point, so U+00DF stays as it is in uppercase. len
// limits the source bytes read, npos meaning up to the terminator, and dest is replaced, not
// appended to.
TEST (StringUtf8, CaseConversionsMapEveryCharacterWithinLength)
{
	const struct
	{
		const char *src;
		std::size_t len;
		const char *lower;
		const char *upper;
	} case_arr[] = {
		{ "Hello \xC3\x89T\xC3\xA9", std::string::npos, "hello \xC3\xA9t\xC3\xA9", "HELLO \xC3\x89T\xC3\x89" },
		// U+1E9E lowers to U+00DF; U+00DF has no simple uppercase
		{ "\xE1\xBA\x9E\xC3\x9F", std::string::npos, "\xC3\x9F\xC3\x9F", "\xE1\xBA\x9E\xC3\x9F" },
		// U+01C5 (title case) and a character beyond the BMP (U+10400)
		{ "\xC7\x85\xF0\x90\x90\x80", std::string::npos, "\xC7\x86\xF0\x90\x90\xA8", "\xC7\x84\xF0\x90\x90\x80" },
		{ "ABCdef", 3, "abc", "ABC" },
		{ "", std::string::npos, "", "" },
	};
	for (const auto &tc : case_arr)
	{
		SCOPED_TRACE (testing::PrintToString (tc.src));
		std::string dest = "old";
		EXPECT_EQ (0, u8::conv_to_lower_case (dest, tc.src, tc.len));
		EXPECT_EQ (tc.lower, dest);
		dest = "old";
		EXPECT_EQ (0, u8::conv_to_upper_case (dest, tc.src, tc.len));
		EXPECT_EQ (tc.upper, dest);
	}
}

TEST (StringUtf8, CaseConversionsStopAndLogAtUndecodableCharacter)
{
	const struct
	{
		const char *src;
		std::size_t len;
		int ret;
		const char *done;
		// Two lines appear only where the decoder itself logs, at a bad continuation byte. A bad
		// lead or a sequence cut short by len adds just the function's own line.
		int nbr_lines;
		const char *msg_lower;
	} case_arr[] = {
		{ "AB\xFF"
		  "C",
		  std::string::npos, u8::Err_INVALID_UTF8_LEAD, "ab", 1,
		  "conv_to_lower_case(): Cannot decode UTF-8 character at source index 2." },
		// The decoder logs its own line first
		{ "A\xE2\x28\xA1", std::string::npos, u8::Err_INVALID_UTF8_SEQ, "a", 2,
		  "conv_to_lower_case(): Cannot decode UTF-8 character at source index 1." },
		// A character running past the given length is not read
		{ "A\xC3\x89", 2, u8::Err_INVALID_UTF8_SEQ, "a", 1,
		  "conv_to_lower_case(): Cannot decode UTF-8 character at source index 1." },
	};
	for (const auto &tc : case_arr)
	{
		SCOPED_TRACE (testing::PrintToString (tc.src));
		nuk_test::LogCapture capture;
		std::string dest;
		EXPECT_EQ (tc.ret, u8::conv_to_lower_case (dest, tc.src, tc.len));
		EXPECT_EQ (tc.done, dest);
		auto lines = capture.get_lines ();
		ASSERT_EQ (std::size_t (tc.nbr_lines), lines.size ());
		EXPECT_EQ (tc.msg_lower, lines.back ()._txt);
		EXPECT_EQ (nuk::ndbg::LogLevel_ERROR, lines.back ()._level);

		// dest still holds the lowercase result here, so only the return code and the log text are
		// compared for the upper pass.
		EXPECT_EQ (tc.ret, u8::conv_to_upper_case (dest, tc.src, tc.len));
		lines = capture.get_lines ();
		std::string msg_upper = tc.msg_lower;
		// "conv_to_" is 8 characters, so replacing the 5 characters at index 8 turns the lower
		// message into the upper one.
		msg_upper.replace (8, 5, "upper");
		EXPECT_EQ (msg_upper, lines.back ()._txt);
	}
}

// Conversion to UTF-16 writes one unit per code point and refuses code points above 0xFFFF with
// Err_CHAR_OUT_OF_RANGE instead of forming pairs. On any error, w keeps what was converted before
// the failing character.
TEST (StringUtf8, Utf16ConversionsUseOneUnitPerCharacter)
{
	std::u16string w;
	EXPECT_EQ (0, u8::conv_utf8_to_utf16 (w, "a\xC3\xA9\xE2\x82\xAC"));
	EXPECT_EQ ((std::u16string{ u'a', 0xE9, 0x20AC }), w);
	EXPECT_EQ (u8::Err_CHAR_OUT_OF_RANGE, u8::conv_utf8_to_utf16 (w, "a\xF0\x9F\x98\x80z"));
	EXPECT_EQ ((std::u16string{ u'a' }), w);
	EXPECT_EQ (u8::Err_INVALID_UTF8_LEAD, u8::conv_utf8_to_utf16 (w, "ab\x80"));
	EXPECT_EQ ((std::u16string{ u'a', u'b' }), w);

	// Each unit is its own code point, surrogates included (no pairs)
	const char16_t arr[] = { u'a', 0xE9, 0xD83D, 0xDE00, 0 };
	std::string s = "old";
	EXPECT_EQ (0, u8::conv_utf16_to_utf8 (s, arr));
	EXPECT_EQ ("a\xC3\xA9\xED\xA0\xBD\xED\xB8\x80", s);
	// The pointer form stops at the 0 unit, and the std::u16string form uses its size, so an
	// embedded 0 is kept as a 0 byte.
	EXPECT_EQ (0, u8::conv_utf16_to_utf8 (s, std::u16string (arr, 4)));
	EXPECT_EQ ("a\xC3\xA9\xED\xA0\xBD\xED\xB8\x80", s);
	EXPECT_EQ (0, u8::conv_utf16_to_utf8 (s, std::u16string (u"x\0y", 3)));
	EXPECT_EQ (std::string ("x\0y", 3), s);
}

// check_utf8_string scans the whole text and returns the first error. check_utf8_first_char looks
// only at the first character, so "ab\xC0\x80" passes it.
TEST (StringUtf8, ChecksReportTheFirstError)
{
	const struct
	{
		const char *txt;
		int all;
		int first;
	} case_arr[] = {
		{ "", 0, 0 },
		{ "a\xC3\xA9z", 0, 0 },
		{ "ab\xC0\x80", u8::Err_INVALID_UTF8_LEAD, 0 },
		{ "\xE2\x28\xA1", u8::Err_INVALID_UTF8_SEQ, u8::Err_INVALID_UTF8_SEQ },
		{ "\xFF", u8::Err_INVALID_UTF8_LEAD, u8::Err_INVALID_UTF8_LEAD },
	};
	for (const auto &tc : case_arr)
	{
		SCOPED_TRACE (testing::PrintToString (tc.txt));
		EXPECT_EQ (tc.all, u8::check_utf8_string (tc.txt));
		EXPECT_EQ (tc.first, u8::check_utf8_first_char (tc.txt));
	}
}

// Truncation keeps the longest whole-character prefix shorter than max and returns true only if
// something was removed, while max 0 leaves the text as it is. A byte that cannot start a
// character, or a sequence cut by the terminator, ends the text there, so "ab\xFF" "cd" becomes
// "ab" even with max 10.
TEST (StringUtf8, CutKeepsWholeCharactersBelowMax)
{
	const struct
	{
		const char *txt;
		std::size_t max;
		const char *result;
		bool cut;
	} case_arr[] = {
		{ "abc", 4, "abc", false },
		{ "abc", 3, "ab", true },
		{ "abc", 0, "abc", false },
		{ "abc", 1, "", true },
		{ "a\xC3\xA9", 3, "a", true },
		{ "a\xC3\xA9", 4, "a\xC3\xA9", false },
		{ "ab\xFF"
		  "cd",
		  10, "ab", true },
		{ "ab\xE2\x82", 10, "ab", true },
	};
	for (const auto &tc : case_arr)
	{
		SCOPED_TRACE (testing::PrintToString (tc.txt) + " max " + std::to_string (tc.max));
		std::string s = tc.txt;
		EXPECT_EQ (tc.cut, u8::cut_str_bound (s, tc.max));
		EXPECT_EQ (tc.result, s);

		// The char* overload must give the same result, writing its terminator in place.
		GuardedBuf buf (tc.txt);
		EXPECT_EQ (tc.cut, u8::cut_str_bound (buf.data.data (), tc.max));
		EXPECT_STREQ (tc.result, buf.data.data ());
	}

	// Unterminated buffer: the terminator goes within max
	GuardedBuf buf;
	std::memcpy (buf.data.data (), "abcd", 4);
	// With max 4 the terminator goes at index 3 and drops 'd', and the guards from index 4 stay
	// intact.
	EXPECT_TRUE (u8::cut_str_bound (buf.data.data (), 4));
	EXPECT_STREQ ("abc", buf.data.data ());
	EXPECT_TRUE (buf.guards_intact_from (4));
}

TEST (StringUtf8, AppendCharEncodesAtTheEnd)
{
	std::string s = "a";
	EXPECT_EQ (0, u8::append_char (s, 0xE9));
	EXPECT_EQ (0, u8::append_char (s, 0x1F600));
	EXPECT_EQ ("a\xC3\xA9\xF0\x9F\x98\x80", s);
	// An out-of-range code point fails and leaves the string unchanged.
	EXPECT_EQ (u8::Err_CHAR_OUT_OF_RANGE, u8::append_char (s, 0x110000));
	EXPECT_EQ ("a\xC3\xA9\xF0\x9F\x98\x80", s);
}

// Tables end with the entry { 0, nullptr }, and lists of tables end with a null pointer. Lookup
// returns the first match in order, so id 1 gives "one", not "uno", and id 2 in the list gives
// table_a's "two" before table_b's "dos". find_txt returns null when nothing matches, and
// find_txt_or_empty returns an empty string.
TEST (IdTxt, FindsFirstMatchAcrossTables)
{
	const u8::IdTxt table_a[] = { { 1, "one" }, { 2, "two" }, { 1, "uno" }, { 0, nullptr } };
	const u8::IdTxt table_b[] = { { 3, "three" }, { 2, "dos" }, { 0, nullptr } };
	const u8::IdTxt *const list[] = { table_a, table_b, nullptr };

	EXPECT_STREQ ("one", u8::find_txt (1, table_a));
	EXPECT_EQ (nullptr, u8::find_txt (3, table_a));
	EXPECT_STREQ ("two", u8::find_txt (2, list));
	EXPECT_STREQ ("three", u8::find_txt (3, list));
	EXPECT_EQ (nullptr, u8::find_txt (4, list));
	EXPECT_STREQ ("", u8::find_txt_or_empty (4, table_b));
	EXPECT_STREQ ("", u8::find_txt_or_empty (4, list));
	EXPECT_STREQ ("dos", u8::find_txt_or_empty (2, table_b));
}

} // namespace
