/*
 * Tests how patches become JSON documents and back. build_patch writes metadata, every engine
 * value and two connection arrays, all in a fixed key order. PatchText converts between documents
 * and text, handling versions, decimals, surrogate escapes and UTF-16 input. PatchDocument and
 * ProgramLoader apply a document to a DspInterface under the restore flags. Several tests
 * round-trip through text, host state chunks or files. They compare results with
 * expect_same_document, which allows single-precision drift in numbers and ignores the order of
 * connections.
 */
#include "HostFixture.h"
#include "TempRoots.h"

#include "host/PluginProcessor.h"
#include "host/patches/PatchDocument.h"
#include "host/patches/ProgramLoader.h"
#include "host/settings/SettingsFile.h"

#include "engine/desc/ParamIds.h"
#include "engine/graph/Value.h"
#include "engine/param/ParamDescInterface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace
{

juce::var parse (const juce::String &text)
{
	juce::var doc;
	// A failed parse is recorded together with the text but does not stop the test; the var is
	// returned as parse_json left it.
	EXPECT_TRUE (PatchText::parse_json (text, doc)) << text;
	return doc;
}

double value (DspInterface &dsp, int id)
{
	// find_value is dereferenced without a check, so the id must exist.
	return dsp.use_engine ().find_value (id)->get_val ();
}

double def_value (DspInterface &dsp, int id)
{
	// at throws for an id that is not in the parameter map.
	return dsp.use_engine ().use_param_map ().at (id).def_val;
}

// Numbers equal within the host parameters' single precision, everything
// else equal; connection arrays compared as sets.
void expect_same_document (const juce::var &a, const juce::var &b, const juce::String &path = "")
{
	SCOPED_TRACE (path.toStdString ());
	// Arrays are compared as sorted lists of their compact JSON texts, so [b, a] equals [a, b].
	// Numbers inside array elements are compared exactly as text, without the tolerance applied
	// below.
	if (a.isArray () && b.isArray ())
	{
		ASSERT_EQ (a.size (), b.size ());
		auto sorted = [] (const juce::var &arr)
		{
			juce::StringArray s;
			for (const auto &e : *arr.getArray ())
			{
				s.add (juce::JSON::toString (e, true));
			}
			s.sort (false);
			return s;
		};
		EXPECT_EQ (sorted (a), sorted (b));
		return;
	}
	if (PatchText::is_object (a) && PatchText::is_object (b))
	{
		const auto &pa = a.getDynamicObject ()->getProperties ();
		const auto &pb = b.getDynamicObject ()->getProperties ();
		ASSERT_EQ (pa.size (), pb.size ());
		// Names are compared position by position, so both objects need the same keys in the same
		// order.
		for (int i = 0; i < pa.size (); ++i)
		{
			ASSERT_EQ (pa.getName (i), pb.getName (i));
			expect_same_document (pa.getValueAt (i), pb.getValueAt (i), path + "/" + pa.getName (i).toString ());
		}
		return;
	}
	if (a.isDouble () || b.isDouble ())
	{
		const double x = a;
		const double y = b;
		// The tolerance is relative (1e-6) above magnitude 1 and absolute (1e-6) below it. For
		// example, 1234.5 may differ by 0.0012345, but 0.5 only by 0.000001.
		EXPECT_NEAR (x, y, 1e-6 * std::max (1.0, std::fabs (x)));
		return;
	}
	// All other cases compare as text, so an integer and its string form, such as 1 and "1", count
	// as equal.
	EXPECT_EQ (a.toString (), b.toString ());
}

} // namespace

TEST (PatchDocument, KeysComeInTheDocumentOrder)
{
	TestDsp dsp;
	dsp.set_modulation_connection (15, 4, 0.5);
	// The WavePath fields come out as curve_type, curve_min and curve_max in the macro entry
	// checked below.
	dsp.set_macro_connection (607, 20, -0.5, WavePath{ 4, 0.25, 0.75 });
	const juce::var doc = dsp.build_patch ("someone", "about it");

	const auto &root = doc.getDynamicObject ()->getProperties ();
	const char *root_keys[] = { "dsp_version", "patch_name", "folder_name", "Macro 1", "Macro 2",
		                        "Macro 3",     "Macro 4",    "author",      "info",    "settings" };
	// Exactly ten root keys are expected, in this order, with settings last.
	ASSERT_EQ (root.size (), 10);
	for (int i = 0; i < 10; ++i)
	{
		EXPECT_EQ (root.getName (i).toString (), root_keys[i]);
	}
	EXPECT_EQ (doc["dsp_version"].toString (), "1.0.0");
	EXPECT_EQ (doc["author"].toString (), "someone");
	EXPECT_EQ (doc["info"].toString (), "about it");

	const auto &settings = doc["settings"].getDynamicObject ()->getProperties ();
	// settings holds one key per engine value in value-map order, then the modulations and macros
	// arrays.
	ASSERT_EQ (settings.size (), 614 + 2);
	int pos = 0;
	for (const auto &node : dsp.use_value_map ())
	{
		EXPECT_EQ (settings.getName (pos).toString (), juce::String (node.first));
		++pos;
	}
	EXPECT_EQ (settings.getName (614).toString (), "modulations");
	EXPECT_EQ (settings.getName (615).toString (), "macros");

	const auto mod = doc["settings"]["modulations"][0];
	// Comparing compact JSON text pins both the key order and the number formatting of each
	// connection.
	EXPECT_EQ (juce::JSON::toString (mod, true), R"({"source": 15, "destination": 4, "amount": 0.5})");
	const auto macro = doc["settings"]["macros"][0];
	EXPECT_EQ (
	    juce::JSON::toString (macro, true),
	    R"({"source": 607, "destination": 20, "amount": -0.5, "curve_type": 4, "curve_min": 0.25, "curve_max": 0.75})");
}

TEST (PatchDocument, TextIsMultiLineWithAtMost15Decimals)
{
	TestDsp dsp;
	dsp.use_engine ().find_value (7)->set_val (1.0 / 3.0);
	dsp.use_engine ().find_value (4)->set_val (1234.56789012345678);
	// With LF line ends, the text must contain at least one newline and no carriage return.
	const juce::String text = PatchText::to_text (dsp.build_patch ("", ""), PatchText::LineEnd::LF);
	EXPECT_GT (text.indexOf ("\n"), 0);
	EXPECT_LT (text.indexOf ("\r"), 0);

	// Every run of digits after a decimal point.
	const std::string s = text.toStdString ();
	int nbr = 0;
	// For each '.', this counts the digits right after it. A dot with no digit after it gives zero
	// and is not counted in nbr.
	for (std::size_t pos = s.find ('.'); pos != std::string::npos; pos = s.find ('.', pos + 1))
	{
		std::size_t len = 0;
		while (pos + 1 + len < s.size () && std::isdigit (static_cast<unsigned char> (s[pos + 1 + len])))
		{
			++len;
		}
		EXPECT_LE (len, 15u) << s.substr (pos > 20 ? pos - 20 : 0, 60);
		nbr += (len > 0) ? 1 : 0;
	}
	EXPECT_GT (nbr, 0);
	// 1/3 is expected with exactly 15 decimals.
	EXPECT_TRUE (text.contains ("0.333333333333333"));
}

TEST (PatchDocument, SaveBeforeTheDrainWritesTheAmountAskedFor)
{
	TestDsp dsp;
	dsp.set_modulation_connection (15, 4, 0.5);
	// The drain applies the 0.5. The second amount is set after the drain, and build_patch must
	// still report -0.75.
	dsp.drain_modulation_queue ();
	dsp.set_modulation_connection (15, 4, -0.75);
	const juce::var doc = dsp.build_patch ("", "");
	EXPECT_EQ (double (doc["settings"]["modulations"][0]["amount"]), -0.75);
}

TEST (PatchDocument, FlagsDecideWhichLoadsRestoreAValue)
{
	// A patch without "13" (density), "0" (input gain) and with an "UNUSED"
	// entry (19).
	const juce::var doc = parse (R"({"settings": {"4": 2000, "19": 200}})");
	// The document holds only 4 and 19, so value 13 and value 0 are absent from it.
	struct Case
	{
		bool full;
		bool density_reset;
	};
	// When full is false, values missing from the document keep their current values. When full is
	// true, values 13 and 0 go back to their defaults.
	for (const Case c : { Case{ false, false }, Case{ true, true } })
	{
		SCOPED_TRACE (c.full);
		TestDsp dsp;
		dsp.use_engine ().find_value (13)->set_val (0.9);
		dsp.use_engine ().find_value (0)->set_val (3);
		dsp.use_engine ().find_value (19)->set_val (50);
		PatchDocument::apply_patch (dsp, doc, c.full);

		EXPECT_NEAR (value (dsp, 4), 2000, 1e-3);
		EXPECT_EQ (value (dsp, 13), c.density_reset ? def_value (dsp, 13) : 0.9);
		EXPECT_EQ (value (dsp, 0), c.density_reset ? def_value (dsp, 0) : 3);
		// Value 19 keeps the 50 set above, even though the document holds 200.
		EXPECT_EQ (value (dsp, 19), 50); // never restored
		// In both cases the tempo is expected at its default, although the document never names
		// it.
		EXPECT_NEAR (value (dsp, ParamIds::_tempo), def_value (dsp, ParamIds::_tempo), 1e-4);
	}
}

TEST (PatchDocument, MetadataRules)
{
	TestDsp dsp;
	for (const char *key : { "author", "info", "patch_name", "folder_name", "Macro 1", "Macro 3" })
	{
		dsp.set_patch_info (key, "old");
	}
	// Only patch_name, Macro 1 and info appear in the document.
	PatchDocument::apply_patch (dsp, parse (R"({"patch_name": "p", "Macro 1": "m1", "info": "new", "settings": {}})"),
	                            false);
	EXPECT_EQ (dsp.get_patch_info ("patch_name"), "p");
	EXPECT_EQ (dsp.get_patch_info ("Macro 1"), "m1");
	EXPECT_EQ (dsp.get_patch_info ("Macro 3"), "");   // missing: emptied
	EXPECT_EQ (dsp.get_patch_info ("author"), "old"); // missing: kept
	EXPECT_EQ (dsp.get_patch_info ("folder_name"), "old");
	EXPECT_EQ (dsp.get_patch_info ("info"), "old"); // never copied
}

TEST (PatchDocument, HostStateUpgradesAnOlderVersion)
{
	struct Case
	{
		const char *version_json; // the member, or empty for none
		bool changed;
		const char *after;
	};
	// A missing version, a lower one, or the number 0 is upgraded to "1.0.0". "1.0" compares equal
	// and stays as written. "2.0.0" and the number 5 are kept unchanged.
	const Case case_arr[] = { { "", true, "1.0.0" },
		                      { R"("dsp_version": "0.9.1",)", true, "1.0.0" },
		                      { R"("dsp_version": "1.0",)", false, "1.0" },
		                      { R"("dsp_version": "1.0.0",)", false, "1.0.0" },
		                      { R"("dsp_version": "2.0.0",)", false, "2.0.0" },
		                      { R"("dsp_version": 5,)", false, "5" },
		                      { R"("dsp_version": 0,)", true, "1.0.0" } };
	for (const auto &c : case_arr)
	{
		SCOPED_TRACE (c.version_json);
		juce::var root = parse (juce::String ("{") + c.version_json + R"("settings": {}})");
		EXPECT_EQ (PatchText::upgrade_patch (root), c.changed);
		EXPECT_EQ (root["dsp_version"].toString (), c.after);
	}

	// Restored as state: applied (here, the cutoff) after the upgrade.
	TestDsp dsp;
	const std::string text = R"({"settings": {"4": 500}})";
	// The length passed includes the string's terminating null.
	EXPECT_TRUE (PatchDocument::apply_state (dsp, text.c_str (), int (text.size () + 1)));
	EXPECT_NEAR (value (dsp, 4), 500, 1e-3);
}

TEST (PatchDocument, VersionFunctions)
{
	struct Case
	{
		const char *a;
		const char *b;
		int cmp;
	};
	// Surrounding spaces are ignored, and missing parts count as zero, so "1.0" equals "1". Parts
	// compare as numbers, so "2" is less than "10". Non-digit or empty parts read as zero, and
	// parts too long for an int still compare by size.
	const Case cmp_arr[] = { { " 1.0.1 ", "1.0.0", 1 }, { " ", "", 0 },
		                     { "2", "10", -1 },         { "1.0", "1", 0 },
		                     { "1.x", "1.0", 0 },       { "1.0.0", "1.0.1", -1 },
		                     { "abc", "0", 0 },         { "99999999999999999999999.1", "99999999999999999999998.9", 1 },
		                     { "1..2", "1.0.2", 0 } };
	for (const auto &c : cmp_arr)
	{
		EXPECT_EQ (PatchText::compare_versions (c.a, c.b), c.cmp) << '"' << c.a << "\" vs \"" << c.b << '"';
		// Each pair is also checked in reverse, so the result must flip sign when the arguments
		// swap.
		EXPECT_EQ (PatchText::compare_versions (c.b, c.a), -c.cmp) << '"' << c.b << "\" vs \"" << c.a << '"';
	}

	struct IntCase
	{
		const char *v;
		int n;
	};
	// Each case pins an exact integer. "1.a.3" gives 103, reading the non-digit part as zero.
	const IntCase int_arr[] = { { "1.0.1", 101 },   { "", 0 },       { "1.0.0", 100 }, { "1.2.3", 123 },
		                        { "1.10.0", 2000 }, { " 2.1 ", 21 }, { "1.a.3", 103 } };
	for (const auto &c : int_arr)
	{
		EXPECT_EQ (PatchText::version_to_int (c.v), c.n) << '"' << c.v << '"';
	}

	// Long inputs are capped, never recursed into or overflowed.
	const juce::String long_v = juce::String::repeatedString ("9.", 100000);
	// The string has 100000 parts and 200000 characters. Only a non-negative result and
	// self-equality are required.
	EXPECT_GE (PatchText::version_to_int (long_v), 0);
	EXPECT_EQ (PatchText::compare_versions (long_v, long_v), 0);
}

TEST (PatchDocument, BuildApplyBuildGivesTheSameDocument)
{
	TestDsp src;
	src.use_engine ().find_value (4)->set_val (1234.5);
	src.use_engine ().find_value (13)->set_val (0.8);
	src.use_engine ().find_value (20)->set_val (3);
	src.use_engine ().find_value (ParamIds::_tempo)->set_val (97);
	// Eight modulation sources each go to one of ids 4, 5 or 6, with amounts 0.1 ... 0.8.
	for (int m = 0; m < 8; ++m)
	{
		src.set_modulation_connection (ParamIds::mod_id (m, 0), 4 + (m % 3), 0.1 * (m + 1));
	}
	src.set_macro_connection (607, 5, 0.25, WavePath{ 1, 0.1, 0.9 });
	src.set_macro_connection (616, 30, -1, WavePath{ 4, 0, 1 });
	src.set_patch_info ("Macro 2", "Wobble");
	src.set_patch_name ("Name");
	const juce::var doc1 = src.build_patch ("me", "text");

	TestDsp dst;
	juce::var parsed;
	// The document goes through CRLF text before loading, so line ends must not change what is
	// applied.
	ASSERT_TRUE (PatchText::parse_json (PatchText::to_text (doc1, PatchText::LineEnd::CRLF), parsed));
	PatchDocument::apply_patch (dst, parsed, true);
	dst.set_patch_info ("info", "text"); // never loaded
	const juce::var doc2 = dst.build_patch ("me", "text");
	// The second build must match the first within single precision, with connections allowed in
	// any order.
	expect_same_document (doc1, doc2);
}

// Connections are written in the live sets' order: a document loaded into
// any instance, whatever connections it had before, saves them in the same
// order. (Values go through the host parameters' single precision.)
TEST (PatchDocument, ConnectionOrderSurvivesSaveAndLoad)
{
	const auto connections = [] (TestDsp &dsp)
	{
		const juce::var doc = dsp.build_patch ("me", "text");
		return juce::JSON::toString (doc["settings"]["modulations"], true) +
		       juce::JSON::toString (doc["settings"]["macros"], true);
	};

	TestDsp src;
	for (int k = 0; k < 40; ++k)
	{
		// This makes 40 modulation and 40 macro connections, each to its own destination, from
		// sources cycling over several modulators and macros.
		src.set_modulation_connection (ParamIds::mod_id (k % 8, 0), 200 - 3 * k, 0.01 * (k + 1));
		src.set_macro_connection (607 + 3 * (k % 4), 300 - 2 * k, 0.02 * (k + 1), WavePath{ 1, 0.1, 0.9 });
	}
	for (int k = 0; k < 40; k += 3)
	{
		// Every third modulation (k = 0, 3, ... 39) is set again with amount 0 before the document
		// is built.
		src.set_modulation_connection (ParamIds::mod_id (k % 8, 0), 200 - 3 * k, 0);
	}
	const juce::var doc = src.build_patch ("me", "text");

	TestDsp busy;
	// busy starts with 25 unrelated connections. After loading, it must hold exactly src's
	// connections, in src's order.
	for (int k = 0; k < 25; ++k)
	{
		busy.set_modulation_connection (ParamIds::mod_id (7 - k % 8, 0), 10 + k, 0.5);
	}
	TestDsp fresh;
	for (TestDsp *dst_ptr : { &fresh, &busy })
	{
		PatchDocument::apply_patch (*dst_ptr, parse (PatchText::to_text (doc, PatchText::LineEnd::LF)), true);
		// The comparison is by exact JSON text, so both the order and the amounts must match.
		EXPECT_EQ (connections (*dst_ptr), connections (src))
		    << ((dst_ptr == &busy) ? "after other connections" : "fresh");
	}
}

TEST (PatchDocument, ProcessorStateRoundTripsThroughTheHostChunk)
{
	PluginProcessor a;
	a.use_engine ().find_value (13)->set_val (0.125);
	a.set_modulation_connection (ParamIds::mod_id (3, 0), 9, 0.5);
	juce::MemoryBlock chunk;
	a.getStateInformation (chunk);
	ASSERT_GT (chunk.getSize (), 0u);
	// The chunk must end with a zero byte.
	EXPECT_EQ (static_cast<const char *> (chunk.getData ())[chunk.getSize () - 1], 0);

	PluginProcessor b;
	b.setStateInformation (chunk.getData (), int (chunk.getSize ()));
	EXPECT_NEAR (value (b, 13), 0.125, 1e-6);
	EXPECT_EQ (b.get_modulation_connections_to (9).size (), 1u);
	// A nonzero restore time shows that setStateInformation went through the restore.
	EXPECT_NE (b.get_last_restore_time (), 0u);
}

TEST (PatchDocument, WritePatchInfoReplacesOnlyTheInfo)
{
	juce::TemporaryFile tmp (".cvp");
	const juce::File file = tmp.getFile ();
	ASSERT_TRUE (
	    file.replaceWithText (R"({"dsp_version": "1.0.0", "info": "a rather long text", "settings": {"4": 100}})"));

	// Only the info text changes: info stays the second key and settings keeps its contents.
	EXPECT_TRUE (PatchText::write_patch_info (file, "short"));
	const juce::String text = file.loadFileAsString ();
	EXPECT_TRUE (text.trimEnd ().endsWith ("}"));
	const juce::var doc = parse (text);
	EXPECT_EQ (PatchText::read_patch_info_text (doc), "short");
	EXPECT_EQ (doc.getDynamicObject ()->getProperties ().getName (1).toString (), "info");
	EXPECT_EQ (int (doc["settings"]["4"]), 100);

	// Not an object, or not JSON: left alone.
	for (const char *bad : { "[1, 2]", "{ not json" })
	{
		// A file that is not a JSON object, or is not JSON at all, makes the call fail and keeps
		// its exact text.
		ASSERT_TRUE (file.replaceWithText (bad));
		EXPECT_FALSE (PatchText::write_patch_info (file, "x"));
		EXPECT_EQ (file.loadFileAsString (), bad);
	}
	// A document that is not an object reads as an empty author.
	EXPECT_EQ (PatchText::read_patch_author (juce::var ("str")), "");
}

// The framework writes every character above U+FFFF as an escaped pair of
// UTF-16 halves. Such characters (an emoji, a CJK extension B ideograph, a
// musical symbol) in every text of a patch come back whole: through a patch
// file loaded as a program, through the host state, and in the settings.
TEST (PatchDocument, TextsBeyondTheBasicPlaneRoundTrip)
{
	TempRoots tmp;
	const juce::String astral = juce::String::fromUTF8 ("\xf0\x9f\x98\x80 \xf0\xa0\x80\x8b \xf0\x9d\x84\x9e");
	const std::map<juce::String, juce::String> infos{ { "author", "Ann " + astral },
		                                              { "patch_name", "Lead " + astral },
		                                              { "folder_name", "Pads " + astral },
		                                              { "Macro 1", "Sweep " + astral },
		                                              { "Macro 2", astral },
		                                              { "Macro 3", "3 " + astral },
		                                              { "Macro 4", astral + " 4" } };
	const juce::String info = "About " + astral + "\nline 2 " + astral;
	const auto put_infos = [&] (DspInterface &dsp)
	{
		for (const auto &[key, val] : infos)
		{
			dsp.set_patch_info (key, val);
		}
	};
	const auto expect_infos = [&] (DspInterface &dsp, const char *where_0)
	{
		for (const auto &[key, val] : infos)
		{
			const juce::String got = dsp.get_patch_info (key);
			EXPECT_EQ (got, val) << where_0 << ": " << key;
			EXPECT_TRUE (juce::CharPointer_UTF8::isValidString (got.toRawUTF8 (), int (got.getNumBytesAsUTF8 ())))
			    << where_0 << ": " << key;
		}
	};

	TestDsp src;
	put_infos (src);
	const juce::String text =
	    PatchText::to_text (src.build_patch (infos.at ("author"), info), PatchText::LineEnd::CRLF);
	// The escape is matched ignoring case, so either hex case passes.
	ASSERT_TRUE (text.containsIgnoreCase ("\\ud83d\\ude00")) << "written as escaped halves";

	// Saved into a folder and loaded as a program: the patch and folder names
	// come from the file's.
	const juce::File file =
	    tmp.root ().getChildFile ("User/" + infos.at ("folder_name") + "/" + infos.at ("patch_name") + ".cvp");
	// The folder and file names carry the same texts, so load_patch_file must also take those
	// names from the path intact.
	ASSERT_TRUE (file.getParentDirectory ().createDirectory ().wasOk ());
	ASSERT_TRUE (PatchText::replace_file_text (file, text));
	TestDsp dst;
	ASSERT_TRUE (ProgramLoader::load_patch_file (file, dst));
	expect_infos (dst, "program");
	juce::var doc;
	ASSERT_TRUE (PatchText::read_json_file (file, doc));
	EXPECT_EQ (PatchText::read_patch_info_text (doc), info);
	// Rewriting info in place must keep the characters of both the old and the new text, as read
	// back through read_json_file.
	ASSERT_TRUE (PatchText::write_patch_info (file, info + "!"));
	ASSERT_TRUE (PatchText::read_json_file (file, doc));
	EXPECT_EQ (PatchText::read_patch_info_text (doc), info + "!");

	// The host state.
	PluginProcessor a;
	put_infos (a);
	juce::MemoryBlock chunk;
	a.getStateInformation (chunk);
	PluginProcessor b;
	b.setStateInformation (chunk.getData (), int (chunk.getSize ()));
	expect_infos (b, "host state");

	// The settings keep what they do not read as it was.
	ASSERT_TRUE (SettingsFile::write_key ("note", info));
	ASSERT_TRUE (SettingsFile::write_dsp_version ());
	EXPECT_EQ (SettingsFile::read_settings ()["note"].toString (), info);
}

// An escaped half without its partner reads as U+FFFD; an escaped backslash
// before "u" starts no escape.
TEST (PatchDocument, LoneEscapedHalvesReadAsReplacementCharacters)
{
	const juce::String fffd = juce::String::charToString (0xFFFD);
	// The cases cover a first half followed by a space, a lone second half, halves in reverse
	// order, a first half before a plain escape, and a doubled first half where only the second
	// one pairs. They also cover a first half at the end, an escaped backslash before u, and two
	// basic-plane escapes (0xFFFF included) that are kept as they are.
	const struct
	{
		const char *json_0;
		juce::String expected;
	} cases[] = {
		{ R"("a\ud83d b")", "a" + fffd + " b" },
		{ R"("a\ude00")", "a" + fffd },
		{ R"("\ude00\ud83d")", fffd + fffd },
		{ R"("\ud83d\u0041")", fffd + "A" },
		{ R"("\ud83d\ud83d\ude00")", fffd + juce::String::charToString (0x1F600) },
		{ R"("\ud83d")", fffd },
		{ R"("x\\ud83d")", "x\\ud83d" },
		{ R"("\u00e9\uFFFF")", juce::String::charToString (0xE9) + juce::String::charToString (0xFFFF) },
	};
	for (const auto &c : cases)
	{
		const juce::String text = juce::String ("{\"author\": ") + c.json_0 + "}";
		juce::var doc;
		ASSERT_TRUE (PatchText::parse_json (text, doc)) << c.json_0;
		const juce::String got = PatchText::read_patch_author (doc);
		EXPECT_EQ (got, c.expected) << c.json_0;
		// Every result must be valid UTF-8, not just equal to the expected text.
		EXPECT_TRUE (juce::CharPointer_UTF8::isValidString (got.toRawUTF8 (), int (got.getNumBytesAsUTF8 ())))
		    << c.json_0;
	}
	juce::var doc;
	// An escape cut short is a parse error, not a replacement character.
	EXPECT_FALSE (PatchText::parse_json (R"({"author": "\ud83d\u00")", doc)) << "cut short";
}

// A state or file in UTF-16 (with its byte-order mark) joins its pairs too,
// and a lone half there becomes U+FFFD as well.
TEST (PatchDocument, Utf16TextJoinsPairsAndReplacesLoneHalves)
{
	// The author text holds two full pairs, a lone second half between B and C, and a lone first
	// half just before the closing quote.
	const std::vector<unsigned> units = { '{', '"',    'a',    'u',    't',    'h', 'o',    'r', '"',    ':', '"',
		                                  'A', 0xD83D, 0xDE00, 0xD840, 0xDC0B, 'B', 0xDE00, 'C', 0xD83D, '"', '}' };
	const juce::String expected = "A" + juce::String::charToString (0x1F600) + juce::String::charToString (0x2000B) +
	                              "B" + juce::String::charToString (0xFFFD) + "C" + juce::String::charToString (0xFFFD);
	for (const bool big_endian_flag : { false, true })
	{
		// The byte-order mark comes first, then each unit as two bytes in the matching order.
		std::string bytes = big_endian_flag ? "\xfe\xff" : "\xff\xfe";
		for (const unsigned u : units)
		{
			const char hi = char (u >> 8);
			const char lo = char (u & 0xFF);
			bytes += big_endian_flag ? hi : lo;
			bytes += big_endian_flag ? lo : hi;
		}
		juce::var doc;
		// parse_state gets the raw bytes and must recognise the encoding from the mark.
		ASSERT_TRUE (PatchText::parse_state (bytes.data (), int (bytes.size ()), doc)) << big_endian_flag;
		EXPECT_EQ (PatchText::read_patch_author (doc), expected) << big_endian_flag;
	}
}
