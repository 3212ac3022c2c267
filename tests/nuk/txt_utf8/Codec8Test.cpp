/*
 * Tests the single-character UTF-8 codec: decoding one sequence into a code point with its byte
 * length, classifying lead bytes, sizing and encoding code points, and the error lines logged on
 * failure. Each decode case runs through both the length and the no-length decoder, which must
 * agree on return code and code point. Encoding is checked by a round trip over every code point
 * up to 0x10FFFF. Logging is checked by capturing the log around one call at a time.
 */
#include "nuk/txt/utf8/Codec8.h"
#include "nuk/txt/utf8/Err.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

using nuk::txt::utf8::Codec8;
namespace u8 = nuk::txt::utf8;

// One decode expectation: a NUL-terminated input, the return code, the code point left in the
// output and the reported byte count.
struct DecodeCase
{
	const char *bytes;
	int ret;
	char32_t c;
	// On a bad continuation byte this is the index of the first bad byte, counted from the lead:
	// "\xF0\x9F\x98\x41" gives 3, and "\xF0\x9F" gives 2, where the terminator sits.
	int len;
};

TEST (Codec8, DecodeCharGivesCodePointLengthAndErrors)
{
	const DecodeCase case_arr[] = {
		{ "A", 0, U'A', 1 },
		{ "\x7F", 0, 0x7F, 1 },
		{ "\xC3\xA9", 0, 0xE9, 2 },
		{ "\xDF\xBF", 0, 0x7FF, 2 },
		{ "\xE2\x82\xAC", 0, 0x20AC, 3 },
		{ "\xF0\x9F\x98\x80", 0, 0x1F600, 4 },
		// Accepted as they decode: overlong 3-byte form, surrogate, beyond 0x10FFFF
		{ "\xE0\x80\x80", 0, 0, 3 },
		{ "\xED\xA0\x80", 0, 0xD800, 3 },
		{ "\xF4\xBF\xBF\xBF", 0, 0x13FFFF, 4 },
		{ "\xC0\x80", u8::Err_INVALID_UTF8_LEAD, 0, 1 },
		{ "\xC1\xBF", u8::Err_INVALID_UTF8_LEAD, 0, 1 },
		{ "\x80", u8::Err_INVALID_UTF8_LEAD, 0, 1 },
		{ "\xF5\x80\x80\x80", u8::Err_INVALID_UTF8_LEAD, 0, 1 },
		{ "\xFF", u8::Err_INVALID_UTF8_LEAD, 0, 1 },
		{ "\xE2\x28\xA1", u8::Err_INVALID_UTF8_SEQ, 0, 1 },
		{ "\xF0\x9F\x98\x41", u8::Err_INVALID_UTF8_SEQ, 0, 3 },
		// Truncated by the terminator: never read past it
		{ "\xF0\x9F", u8::Err_INVALID_UTF8_SEQ, 0, 2 },
	};
	for (const auto &tc : case_arr)
	{
		SCOPED_TRACE (testing::PrintToString (tc.bytes));
		// No case expects 0x55 or -1, so these seeds show that every path writes both outputs,
		// setting 0 on errors.
		char32_t c = 0x55;
		int len = -1;
		EXPECT_EQ (tc.ret, Codec8::decode_char (c, tc.bytes, len));
		EXPECT_EQ (tc.c, c);
		EXPECT_EQ (tc.len, len);
		char32_t c2 = 0x55;
		EXPECT_EQ (tc.ret, Codec8::decode_char_no_len (c2, tc.bytes));
		EXPECT_EQ (tc.c, c2);
	}
}

TEST (Codec8, SeqLenFromLeadByteAndFromCodePoint)
{
	for (int b = 0; b < 256; ++b)
	{
		// Continuation bytes 0x80..0xBF, 0xC0, 0xC1 and everything from 0xF5 up are marked -1 as
		// refused lead bytes.
		const int expected = (b < 0x80)                 ? 1
		                     : (b >= 0xC2 && b <= 0xDF) ? 2
		                     : (b >= 0xE0 && b <= 0xEF) ? 3
		                     : (b >= 0xF0 && b <= 0xF4) ? 4
		                                                : -1;
		int len = -1;
		const int ret = Codec8::get_char_seq_len_utf (len, char (b));
		EXPECT_EQ ((expected < 0) ? u8::Err_INVALID_UTF8_LEAD : 0, ret) << b;
		// A refused lead still reports length 1, never the -1 seed.
		EXPECT_EQ ((expected < 0) ? 1 : expected, len) << b;
		EXPECT_EQ (expected > 0, Codec8::is_utf8_lead_byte_valid (char (b))) << b;
		EXPECT_EQ (b < 0x80, Codec8::is_ascii (char (b))) << b;
		EXPECT_EQ (b >= 0x80 && b <= 0xBF, Codec8::is_utf8_continuation (char (b))) << b;
		// Compatibility differs from lead validity in also accepting the continuation bytes
		// 0x80..0xBF.
		EXPECT_EQ (b != 0xC0 && b != 0xC1 && b <= 0xF4, Codec8::is_utf8_compatible (char (b))) << b;
	}

	// Sequence length by code point: the limits are 0x7F, 0x7FF, 0xFFFF and 0x10FFFF. Anything
	// above, char32_t(-1) included, fails and reports length 0.
	const struct
	{
		char32_t c;
		int ret;
		int len;
	} ucs_arr[] = {
		{ 0, 0, 1 },
		{ 0x7F, 0, 1 },
		{ 0x80, 0, 2 },
		{ 0x7FF, 0, 2 },
		{ 0x800, 0, 3 },
		{ 0xFFFF, 0, 3 },
		{ 0x10000, 0, 4 },
		{ 0x10FFFF, 0, 4 },
		{ 0x110000, u8::Err_CHAR_OUT_OF_RANGE, 0 },
		{ 0x7FFFFFFF, u8::Err_CHAR_OUT_OF_RANGE, 0 },
		{ char32_t (-1), u8::Err_CHAR_OUT_OF_RANGE, 0 },
	};
	for (const auto &tc : ucs_arr)
	{
		int len = -1;
		EXPECT_EQ (tc.ret, Codec8::get_char_seq_len_ucs (len, tc.c)) << tc.c;
		EXPECT_EQ (tc.len, len) << tc.c;
	}
}

TEST (Codec8, EncodeThenDecodeRoundTripsEveryCodePoint)
{
	for (char32_t c = 0; c <= 0x10FFFF; ++c)
	{
		// The 'x' fill shows that exactly len_ucs bytes plus one terminator are written, e.g.
		// 0x20AC fills buf[0..2], sets buf[3] to '\0' and leaves buf[4] as 'x'. Six bytes hold the
		// longest form, its terminator and one check byte.
		char buf[6] = { 'x', 'x', 'x', 'x', 'x', 'x' };
		ASSERT_EQ (0, Codec8::encode_char (buf, c));
		int len_ucs = 0;
		Codec8::get_char_seq_len_ucs (len_ucs, c);
		ASSERT_EQ ('\0', buf[len_ucs]) << c;
		ASSERT_EQ ('x', buf[len_ucs + 1]) << c;
		char32_t c_dec = 0;
		int len = 0;
		ASSERT_EQ (0, Codec8::decode_char (c_dec, buf, len)) << c;
		ASSERT_EQ (c, c_dec);
		ASSERT_EQ (len_ucs, len) << c;
	}
}

TEST (Codec8, EncodeOutOfRangeWritesOnlyTerminator)
{
	for (const char32_t c : { char32_t (0x110000), char32_t (0x80000000), char32_t (-1) })
	{
		char buf[5] = { 'x', 'x', 'x', 'x', 'x' };
		EXPECT_EQ (u8::Err_CHAR_OUT_OF_RANGE, Codec8::encode_char (buf, c));
		EXPECT_EQ ('\0', buf[0]);
		EXPECT_EQ ('x', buf[1]);

		int len = -1;
		// The length form fails the same way, writes nothing at buf + 1 and sets len to 0.
		EXPECT_EQ (u8::Err_CHAR_OUT_OF_RANGE, Codec8::encode_char (buf + 1, c, len));
		EXPECT_EQ (0, len);
		EXPECT_EQ ('x', buf[1]);
	}

	// The length form writes no terminator
	char buf[5] = { 'x', 'x', 'x', 'x', 'x' };
	int len = 0;
	EXPECT_EQ (0, Codec8::encode_char (buf, 0x20AC, len));
	EXPECT_EQ (3, len);
	EXPECT_EQ (0, std::memcmp (buf,
	                           "\xE2\x82\xAC"
	                           "x",
	                           4));
}

} // namespace

#include "nuk/ndbg/LogCapture.h"

namespace
{

// Only bad continuation bytes and out-of-range code points log. Each such call must leave exactly
// one ERROR line with the given text.
TEST (Codec8, FailuresLogOneErrorLine)
{
	// The byte is printed as a signed char, so the terminator shows as 0x0 and 0xC3 as 0x-3D (char
	// 0xC3 is -61). A negative code point prints as "negative" with its magnitude, so -2 shows
	// 0x2.
	const struct
	{
		const char *bytes;
		char32_t c;
		const char *msg;
	} case_arr[] = {
		{ "\xE2\x28\xA1", 0, "decode_char(): Byte index 1 of the 3-byte UTF-8 sequence is invalid (0x28)." },
		{ "\xF0\x9F\x98", 0, "decode_char(): Byte index 3 of the 4-byte UTF-8 sequence is invalid (0x0)." },
		{ "\xC3\xC3", 0, "decode_char(): Byte index 1 of the 2-byte UTF-8 sequence is invalid (0x-3D)." },
		{ nullptr, 0x110000, "get_char_seq_len_ucs(): character out of range (0x110000)" },
		{ nullptr, char32_t (-2), "get_char_seq_len_ucs(): character out of range (negative 0x2)" },
	};
	for (const auto &tc : case_arr)
	{
		SCOPED_TRACE (tc.msg);
		// A fresh capture per case keeps the one-line count tied to the call under test.
		nuk_test::LogCapture capture;
		char32_t c = 0;
		int len = 0;
		if (tc.bytes != nullptr)
		{
			EXPECT_EQ (u8::Err_INVALID_UTF8_SEQ, Codec8::decode_char (c, tc.bytes, len));
		}
		else
		{
			EXPECT_EQ (u8::Err_CHAR_OUT_OF_RANGE, Codec8::get_char_seq_len_ucs (len, tc.c));
		}
		const auto lines = capture.get_lines ();
		ASSERT_EQ (1u, lines.size ());
		EXPECT_EQ (nuk::ndbg::LogLevel_ERROR, lines[0]._level);
		EXPECT_EQ (tc.msg, lines[0]._txt);
	}

	// A bad lead byte is reported by its code only
	nuk_test::LogCapture capture;
	char32_t c = 0;
	EXPECT_EQ (u8::Err_INVALID_UTF8_LEAD, Codec8::decode_char_no_len (c, "\xC0\x80"));
	EXPECT_TRUE (capture.get_lines ().empty ());
}

} // namespace
