/*
 * Feeds malformed patch documents through PatchDocument::apply_state and PatchText's parser and
 * decoder. It checks that parameter values stay within their natural ranges and that connection
 * amounts stay within ±1. It checks that rendering stays finite, and that the limits on depth,
 * size, number width and UTF-8 refuse text before it is applied. The connection test shows how
 * duplicate, invalid and incomplete entries are filtered. The last test shows that a root that is
 * not an object leaves earlier state untouched.
 */
#include "HostFixture.h"

#include "host/patches/PatchDocument.h"

#include "engine/graph/Value.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

std::string nested (int depth)
{
	// A string of depth opening brackets followed by as many closing ones: depth 3 gives "[[[]]]".
	return std::string (std::size_t (depth), '[') + std::string (std::size_t (depth), ']');
}

bool apply_text (DspInterface &dsp, const std::string &text)
{
	// The text is passed as a pointer and a byte count, so it needs no closing zero byte.
	return PatchDocument::apply_state (dsp, text.data (), int (text.size ()));
}

} // namespace

// Documents from outside that are broken in every way we could think of:
// none crashes, none leaves the engine with a value outside its range or
// rendering anything but finite audio.
TEST (BadDocument, LoadsWithoutHarmAndTheEngineRendersFiniteAudio)
{
	// Covers roots that are not objects, members of the wrong type, ids and sources outside the
	// registered sets, NaN and infinities, numbers given as strings, invalid UTF-8, 10000-deep
	// nesting, and two texts of 50 << 20 (52428800) bytes.
	const std::string case_arr[] = {
		"",
		"[]",
		"5",
		"\"text\"",
		"null",
		"{ not json",
		R"({"settings": []})",
		R"({"settings": 5, "dsp_version": []})",
		R"({"settings": {"modulations": {}, "macros": 5}})",
		R"({"settings": {"modulations": [1, "x", null, []], "macros": [[], {}]}})",
		R"({"settings": {"9999": 1, "-5": 2, "11": 3, "4.5": 1,
			"modulations": [
				{"source": 16, "destination": 4, "amount": 1},
				{"source": 15, "destination": 9999, "amount": 1},
				{"source": 15, "destination": 11, "amount": 1},
				{"source": 15, "destination": 619, "amount": 1},
				{"source": 607, "destination": 4, "amount": 1},
				{"source": 1e20, "destination": 4, "amount": 1},
				{"source": 15.5, "destination": 4, "amount": 1}],
			"macros": [
				{"source": 608, "destination": 4, "amount": 1},
				{"source": 607, "destination": 4, "amount": 1, "curve_type": 7},
				{"source": 607, "destination": 4, "amount": 1, "curve_type": -1},
				{"source": 607, "destination": 4, "amount": 1, "curve_type": 2.5}]}})",
		R"({"settings": {"607": 0.5, "macros": [
				{"source": 607, "destination": 4, "amount": 1, "curve_type": 0, "curve_min": 0.5, "curve_max": 0.5},
				{"source": 610, "destination": 4, "amount": 1, "curve_type": 3, "curve_min": 0.9, "curve_max": 0.1}]}})",
		R"({"settings": {"4": NaN, "5": nan, "modulations": [{"source": 15, "destination": 4, "amount": NaN}]}})",
		R"({"settings": {"4": 1e999, "5": -1e999, "10": 1e308,
			"modulations": [{"source": 15, "destination": 4, "amount": 1e999},
			                {"source": 89, "destination": 4, "amount": 1e308},
			                {"source": 163, "destination": 4, "amount": -1e308}],
			"macros": [{"source": 607, "destination": 5, "amount": 1e308, "curve_max": 1e999},
			           {"source": 610, "destination": 5, "amount": 1e308},
			           {"source": 613, "destination": 5, "amount": -1e308}]}})",
		R"({"settings": {"4": "1000", "9": true, "modulations": [{"source": "15", "destination": "4", "amount": "0.5"}]}})",
		R"({"patch_name": 5, "author": [], "Macro 1": {}, "settings": {}})",
		R"({"settings": {"4": 88888888888888888888888, "5": -99999999999999999999.5}})",
		R"({"settings": {"4": 1e99999999999, "5": 1e-0000000000000000000001}})",
		"{\"settings\": {\"4\": 100}, \"info\": \"\xc3\x28\xff\"}",
		"\xff\xff{}",
		nested (10000),
		"{\"settings\": {\"a\": " + nested (10000) + "}}",
		std::string (50 << 20, ' ') + "{}",
		"{\"info\": \"" + std::string (50 << 20, 'x') + "\"}"
	};
	for (const auto &text : case_arr)
	{
		// Only the first 80 characters go into the trace, so a failure on one of the 50 MiB cases
		// prints a short message.
		SCOPED_TRACE (text.substr (0, 80));
		TestDsp dsp;
		prepare_engine (dsp);
		// Whether the document is accepted is not checked; only the state it leaves behind is.
		apply_text (dsp, text);
		for (const auto &node : dsp.use_value_map ())
		{
			const auto *desc_ptr = dsp.use_engine ().find_desc (node.first);
			const double v = node.second->get_val ();
			// Each value in the map must lie within its descriptor's natural range; ASSERT stops
			// at the first value outside it, and the streamed id names it.
			ASSERT_TRUE (v >= desc_ptr->get_nat_min () && v <= desc_ptr->get_nat_max ()) << node.first;
		}
		for (const auto &cnx : dsp.use_modulation_connection_set ())
		{
			// However large the document's amount was, a live connection keeps an amount within
			// ±1.
			EXPECT_LE (std::abs (cnx.amount), 1.0);
		}
		EXPECT_TRUE (render_finite (dsp, 4));
	}
}

TEST (BadDocument, OversizeAndDeepTextIsNotParsed)
{
	juce::var doc;
	// One level past _max_depth is refused, and exactly _max_depth is accepted.
	EXPECT_FALSE (PatchText::parse_json (nested (PatchText::_max_depth + 1), doc));
	EXPECT_TRUE (PatchText::parse_json (nested (PatchText::_max_depth), doc));
	// Brackets inside strings are text, not nesting.
	EXPECT_TRUE (PatchText::parse_json ("{\"a\": \"" + std::string (1000, '[') + "\\\"\"}", doc));
	// The text is refused on its byte count alone, even though everything before "{}" is
	// whitespace.
	EXPECT_FALSE (
	    PatchText::parse_json (juce::String::repeatedString (" ", int (PatchText::_max_text_bytes) + 1) + "{}", doc));
	// The parses just before this one succeeded and filled doc, so a refused parse must also clear
	// its output.
	EXPECT_TRUE (doc.isVoid ());

	// Number parts the parser would overflow; ordinary numbers pass.
	EXPECT_FALSE (PatchText::parse_json ("[1234567890123456789]", doc));
	EXPECT_FALSE (PatchText::parse_json ("[1e123456]", doc));
	EXPECT_TRUE (PatchText::parse_json (
	    "[-123456789012345678, 0.12345678901234567890123, 1.5e-300, \"12345678901234567890\"]", doc));

	// Invalid UTF-8 is refused, overlong forms, surrogates and code points
	// above U+10FFFF too (the framework's strings mismeasure overlong
	// forms); a byte-order mark and the closing zero byte are not part of
	// the text.
	juce::String text;
	// The 12 is the exact byte count of the literal, so no closing zero byte is involved.
	EXPECT_FALSE (PatchText::decode_text ("{\"a\": \"\xc3\x28\"}", 12, text));
	for (const char *bad : { "\xc0\x89", "\xc1\xbf", "\xe0\x80\xaf", "\xed\xa0\x80", "\xf0\x80\x80\xaf",
	                         "\xf4\x90\x80\x80", "\xf5\x80\x80\x80", "\xe2\x82", "\x80", "\xff" })
	{
		// Each bad sequence sits inside a string between "1." and ".0", so that sequence is the
		// only fault in the document.
		const std::string doc_text = std::string ("[\"1.") + bad + ".0\"]";
		EXPECT_FALSE (PatchText::decode_text (doc_text.data (), doc_text.size (), text)) << doc_text;
	}
	const std::string good =
	    "[\"\x7f \xc2\x80 \xdf\xbf \xe0\xa0\x80 \xed\x9f\xbf \xef\xbf\xbf \xf0\x90\x80\x80 \xf4\x8f\xbf\xbf\"]";
	EXPECT_TRUE (PatchText::decode_text (good.data (), good.size (), text));
	// The length counts characters, not bytes: two brackets, two quotes, seven spaces and eight
	// multi-byte or single-byte characters make 19.
	EXPECT_EQ (text.length (), 19);
	// 10 bytes are a three-byte order mark, "{}", a zero byte and "junk"; only "{}" survives.
	EXPECT_TRUE (PatchText::decode_text ("\xef\xbb\xbf{}\0junk", 10, text));
	EXPECT_EQ (text, "{}");
}

TEST (BadDocument, ConnectionEntriesAreValidatedAndDuplicatePairsLoadOnce)
{
	TestDsp dsp;
	// (15, 4) appears three times, and only the first entry's 0.5 is kept. Amount 3 on (89, 4) is
	// cut to 1, source 16 is refused, and (15, 5) has no amount. Among the macros, the second 607
	// → 4 entry is a duplicate, and curve type 9 is refused.
	apply_text (dsp, R"({"settings": {
		"modulations": [
			{"source": 15, "destination": 4, "amount": 0.5},
			{"source": 15, "destination": 4, "amount": 0.0},
			{"source": 15, "destination": 4, "amount": -0.5},
			{"source": 89, "destination": 4, "amount": 3},
			{"source": 16, "destination": 4, "amount": 0.5},
			{"source": 15, "destination": 5}],
		"macros": [
			{"source": 607, "destination": 4, "amount": 0.5, "curve_type": 2, "curve_min": 0.2, "curve_max": 0.8},
			{"source": 607, "destination": 4, "amount": 0.9, "curve_type": 1},
			{"source": 610, "destination": 4, "amount": 0.5, "curve_type": 9},
			{"source": 613, "destination": 4, "amount": 0.5, "curve_type": 4}]}})");

	const auto mods = dsp.use_modulation_connection_set ();
	ASSERT_EQ (mods.size (), 2u); // (15, 5) has no amount: no connection
	EXPECT_EQ (dsp.get_modulation_connections_from (15)[0].amount, 0.5);
	EXPECT_EQ (dsp.get_modulation_connections_from (89)[0].amount, 1.0); // the editor's range

	const auto macros = dsp.use_macro_connection_set ();
	ASSERT_EQ (macros.size (), 2u);
	const auto first = dsp.get_macro_connections_from (607);
	ASSERT_EQ (first.size (), 1u);
	EXPECT_EQ (first[0].amount, 0.5);
	EXPECT_EQ (first[0].curve.curve, 2);
	EXPECT_EQ (first[0].curve.val_min, 0.2);
	// A macro without curve members gets the range 0 ... 0.
	EXPECT_EQ (dsp.get_macro_connections_from (613)[0].curve.val_max, 0.0);

	// Draining hands the host-side connections to the engine, which must then hold the same two of
	// each kind.
	dsp.drain_modulation_queue ();
	dsp.drain_macro_queue ();
	EXPECT_EQ (dsp.use_engine ().use_modulation_set ().size (), 2);
	EXPECT_EQ (dsp.use_engine ().use_macro_set ().size (), 2);
}

TEST (BadDocument, StateThatIsNotAnObjectAppliesNothing)
{
	// Even an array whose only element is a valid-looking object counts as a root that is not an
	// object.
	for (const std::string text : { "[]", "[{\"settings\": {}}]", "5", "null", "{ not json" })
	{
		SCOPED_TRACE (text);
		TestDsp dsp;
		dsp.use_engine ().find_value (4)->set_val (3333);
		dsp.set_patch_info ("Macro 1", "kept");
		EXPECT_FALSE (apply_text (dsp, text));
		// A refused document must not touch values or patch info set before it.
		EXPECT_EQ (dsp.use_engine ().find_value (4)->get_val (), 3333);
		EXPECT_EQ (dsp.get_patch_info ("Macro 1"), "kept");
	}
}
