/*
 * Tests CharData's per-code-point lookups. Hand-picked cases pin simple case mappings and general
 * categories, and every value past the code space must resolve to the same entry as an unassigned
 * code point. When find_ucd_dir locates the Unicode 5.1.0 files, all code points up to
 * MAX_CODE_POINT are compared with UnicodeData.txt and the break property files, stopping after 20
 * mismatches. The last test reruns the table generator script and requires its output to match the
 * committed table byte for byte. Every test that needs the files skips when the directory is not
 * found.
 */
#include "nuk/txt/CharData.h"
#include "UcdFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace
{

using nuk::txt::CharData;
namespace txt = nuk::txt;

TEST (CharData, KnownMappingsAndCategories)
{
	// A mapping equal to the code point itself means no simple mapping exists.
	const struct
	{
		char32_t c;
		char32_t upper;
		char32_t lower;
		char32_t title;
		int categ;
	} case_arr[] = {
		{ U'a', U'A', U'a', U'A', txt::GenCateg_LL },
		{ U'A', U'A', U'a', U'A', txt::GenCateg_LU },
		{ 0x00DF, 0x00DF, 0x00DF, 0x00DF, txt::GenCateg_LL }, // no simple mapping
		{ 0x1E9E, 0x1E9E, 0x00DF, 0x1E9E, txt::GenCateg_LU },
		{ 0x01C4, 0x01C4, 0x01C6, 0x01C5, txt::GenCateg_LU },
		{ 0x01C5, 0x01C4, 0x01C6, 0x01C5, txt::GenCateg_LT },
		{ 0x01C6, 0x01C4, 0x01C6, 0x01C5, txt::GenCateg_LL },
		{ 0x00FF, 0x0178, 0x00FF, 0x0178, txt::GenCateg_LL },
		{ 0x10428, 0x10400, 0x10428, 0x10400, txt::GenCateg_LL }, // beyond the BMP
		{ U'7', U'7', U'7', U'7', txt::GenCateg_ND },
		{ 0x4E00, 0x4E00, 0x4E00, 0x4E00, txt::GenCateg_LO }, // inside a range
		{ 0xD800, 0xD800, 0xD800, 0xD800, txt::GenCateg_CS },
		{ 0x1F600, 0x1F600, 0x1F600, 0x1F600, txt::GenCateg_CN }, // added after 5.1
		{ 0x10FFFF, 0x10FFFF, 0x10FFFF, 0x10FFFF, txt::GenCateg_CN },
	};
	for (const auto &tc : case_arr)
	{
		SCOPED_TRACE (testing::Message () << std::hex << "U+" << unsigned (tc.c));
		EXPECT_EQ (tc.upper, CharData::to_upper (tc.c));
		EXPECT_EQ (tc.lower, CharData::to_lower (tc.c));
		EXPECT_EQ (tc.title, CharData::to_title (tc.c));
		EXPECT_EQ (tc.categ, CharData::get_categ (tc.c));
	}
	// The raw value 0x64 ties GenCateg_CN to the number that categ_map below uses for "Cn".
	EXPECT_EQ (0x64, CharData::get_categ (0x1F600));
}

TEST (CharData, OutsideTheCodeSpaceIsUnassigned)
{
	for (const char32_t c : { char32_t (0x110000), char32_t (0x7FFFFFFF), char32_t (0x80000000), char32_t (-1) })
	{
		// Even char32_t(-1) must resolve, by address, to the very entry of the unassigned U+1F600,
		// and the case mappings must return the value unchanged.
		const auto &info = CharData::find (c);
		EXPECT_EQ (&CharData::find (0x1F600), &info);
		EXPECT_EQ (txt::GenCateg_CN, info._categ);
		EXPECT_EQ (txt::LineBreakProp_XX, info._line_brk_prop);
		EXPECT_EQ (c, CharData::to_upper (c));
		EXPECT_EQ (c, CharData::to_lower (c));
	}
}

class CharDataUcd : public testing::Test
{
protected:
	void SetUp () override
	{
		_dir = ucd_test::find_ucd_dir ();
		if (_dir.empty ())
		{
			// Skipping in SetUp prevents the test body from running with an empty directory.
			GTEST_SKIP () << "Unicode 5.1.0 data files not available";
		}
	}

	// Property values per code point, from a property file with a default.
	std::vector<int> read_prop (const std::string &rel_path, const std::map<std::string, int> &names, int def) const
	{
		// Code points absent from the file keep def. A "first..last" range fills every code point
		// in it, and later lines overwrite earlier ones.
		std::vector<int> val (CharData::MAX_CODE_POINT + 1, def);
		for (const auto &fields : ucd_test::read_fields (_dir / rel_path))
		{
			char32_t first = 0;
			char32_t last = 0;
			ucd_test::parse_range (first, last, fields.at (0));
			const auto it = names.find (fields.at (1));
			EXPECT_NE (names.end (), it) << fields.at (1);
			// Testing it in the loop condition means an unknown name fails the EXPECT above and
			// leaves its range at the default instead of dereferencing end().
			for (char32_t c = first; c <= last && it != names.end (); ++c)
			{
				val[c] = it->second;
			}
		}
		return val;
	}

	std::filesystem::path _dir;
};

TEST_F (CharDataUcd, EveryCodePointMatchesUnicodeData)
{
	// Grouped by class in the high nibble: letters 0x0-, marks 0x1-, numbers 0x2-, through other
	// 0x6-. The values must equal what get_categ returns.
	const std::map<std::string, int> categ_map{
		{ "Lu", 0x00 }, { "Ll", 0x01 }, { "Lt", 0x02 }, { "Lm", 0x03 }, { "Lo", 0x04 }, { "Mn", 0x10 },
		{ "Mc", 0x11 }, { "Me", 0x12 }, { "Nd", 0x20 }, { "Nl", 0x21 }, { "No", 0x22 }, { "Pc", 0x30 },
		{ "Pd", 0x31 }, { "Ps", 0x32 }, { "Pe", 0x33 }, { "Pi", 0x34 }, { "Pf", 0x35 }, { "Po", 0x36 },
		{ "Sm", 0x40 }, { "Sc", 0x41 }, { "Sk", 0x42 }, { "So", 0x43 }, { "Zs", 0x50 }, { "Zl", 0x51 },
		{ "Zp", 0x52 }, { "Cc", 0x60 }, { "Cf", 0x61 }, { "Cs", 0x62 }, { "Co", 0x63 }, { "Cn", 0x64 },
	};
	struct Expected
	{
		// 0x64 is "Cn", kept for code points UnicodeData.txt does not list; their mappings are set
		// to themselves in the check loop.
		int categ = 0x64;
		char32_t upper = 0;
		char32_t lower = 0;
		char32_t title = 0;
		int digit = 0;
	};
	std::vector<Expected> exp_arr (CharData::MAX_CODE_POINT + 1);
	char32_t range_first = 0;
	for (const auto &fields : ucd_test::read_fields (_dir / "UnicodeData.txt"))
	{
		const char32_t c = char32_t (std::stoul (fields.at (0), nullptr, 16));
		// An empty mapping field means the character maps to itself.
		const auto map_field = [c] (const std::string &f)
		{ return f.empty () ? c : char32_t (std::stoul (f, nullptr, 16)); };
		Expected e;
		e.categ = categ_map.at (fields.at (2));
		// Field 6 is the decimal digit value; an empty field counts as 0.
		e.digit = fields.at (6).empty () ? 0 : std::stoi (fields.at (6));
		e.upper = map_field (fields.at (12));
		e.lower = map_field (fields.at (13));
		e.title = map_field (fields.at (14));
		const std::string &name = fields.at (1);
		// A "<..., First>" line only records where a range starts; the matching "Last" line
		// supplies the category and digit for the whole range.
		if (name.find (", First>") != std::string::npos)
		{
			range_first = c;
			continue;
		}
		const char32_t first = (name.find (", Last>") != std::string::npos) ? range_first : c;
		for (char32_t k = first; k <= c; ++k)
		{
			exp_arr[k] = e;
			if (first != c)
			{
				// Inside a range, map_field would have returned the Last line's code point, so
				// each member is reset to map to itself.
				exp_arr[k].upper = exp_arr[k].lower = exp_arr[k].title = k;
			}
		}
	}

	int nbr_fails = 0;
	// Stops after 20 failures to keep the report short; otherwise all code points are visited.
	for (char32_t c = 0; c <= char32_t (CharData::MAX_CODE_POINT) && nbr_fails < 20; ++c)
	{
		Expected &e = exp_arr[c];
		// Unlisted code points are unassigned and must map to themselves.
		if (e.categ == 0x64)
		{
			e.upper = e.lower = e.title = c;
		}
		const auto &info = CharData::find (c);
		const bool ok = e.categ == CharData::get_categ (c) && e.upper == CharData::to_upper (c) &&
		                e.lower == CharData::to_lower (c) && e.title == CharData::to_title (c) &&
		                e.digit == info._digit;
		if (! ok)
		{
			++nbr_fails;
			ADD_FAILURE () << std::hex << "U+" << unsigned (c);
		}
	}
}

TEST_F (CharDataUcd, EveryCodePointMatchesTheBreakPropertyFiles)
{
	const std::map<std::string, int> grapheme_map{
		{ "Other", txt::GraphemeBreakProp_OTHER },
		{ "CR", txt::GraphemeBreakProp_CR },
		{ "LF", txt::GraphemeBreakProp_LF },
		{ "Control", txt::GraphemeBreakProp_CONTROL },
		{ "Extend", txt::GraphemeBreakProp_EXTEND },
		{ "Prepend", txt::GraphemeBreakProp_PREPEND },
		{ "SpacingMark", txt::GraphemeBreakProp_SPACINGMARK },
		{ "L", txt::GraphemeBreakProp_L },
		{ "V", txt::GraphemeBreakProp_V },
		{ "T", txt::GraphemeBreakProp_T },
		{ "LV", txt::GraphemeBreakProp_LV },
		{ "LVT", txt::GraphemeBreakProp_LVT },
	};
	// The index of each name is its enum value, so the order must follow LineBreakProp; the
	// static_assert checks the count and the two EXPECTs spot-check the order.
	const char *line_names[] = {
		"OP", "CL", "QU", "GL", "NS", "EX", "SY", "IS", "PR", "PO", "NU", "AL", "ID",
		"IN", "HY", "BA", "BB", "B2", "ZW", "CM", "WJ", "H2", "H3", "JL", "JV", "JT",
		"SA", "SP", "PS", "BK", "CR", "LF", "NL", "CB", "SG", "AI", "XX",
	};
	static_assert (std::size (line_names) == txt::LineBreakProp_NBR_ELT);
	std::map<std::string, int> line_map;
	for (int k = 0; k < txt::LineBreakProp_NBR_ELT; ++k)
	{
		line_map[line_names[k]] = k;
	}
	EXPECT_EQ (txt::LineBreakProp_JT, line_map["JT"]);
	EXPECT_EQ (txt::LineBreakProp_XX, line_map["XX"]);
	const std::map<std::string, int> word_map{
		{ "Other", txt::WordBreakProp_OTHER },
		{ "CR", txt::WordBreakProp_CR },
		{ "LF", txt::WordBreakProp_LF },
		{ "Newline", txt::WordBreakProp_NEWLINE },
		{ "Extend", txt::WordBreakProp_EXTEND },
		{ "Format", txt::WordBreakProp_FORMAT },
		{ "Katakana", txt::WordBreakProp_KATAKANA },
		{ "ALetter", txt::WordBreakProp_ALETTER },
		{ "MidLetter", txt::WordBreakProp_MIDLETTER },
		{ "MidNum", txt::WordBreakProp_MIDNUM },
		{ "MidNumLet", txt::WordBreakProp_MIDNUMLET },
		{ "Numeric", txt::WordBreakProp_NUMERIC },
		{ "ExtendNumLet", txt::WordBreakProp_EXTENDNUMLET },
	};
	const std::map<std::string, int> sentence_map{
		{ "Other", txt::SentenceBreakProp_OTHER },
		{ "CR", txt::SentenceBreakProp_CR },
		{ "LF", txt::SentenceBreakProp_LF },
		{ "Extend", txt::SentenceBreakProp_EXTEND },
		{ "Sep", txt::SentenceBreakProp_SEP },
		{ "Format", txt::SentenceBreakProp_FORMAT },
		{ "Sp", txt::SentenceBreakProp_SP },
		{ "Lower", txt::SentenceBreakProp_LOWER },
		{ "Upper", txt::SentenceBreakProp_UPPER },
		{ "OLetter", txt::SentenceBreakProp_OLETTER },
		{ "Numeric", txt::SentenceBreakProp_NUMERIC },
		{ "ATerm", txt::SentenceBreakProp_ATERM },
		{ "SContinue", txt::SentenceBreakProp_SCONTINUE },
		{ "STerm", txt::SentenceBreakProp_STERM },
		{ "Close", txt::SentenceBreakProp_CLOSE },
	};

	// The defaults, Other and XX, apply to code points each file does not list.
	const auto grapheme = read_prop ("auxiliary/GraphemeBreakProperty.txt", grapheme_map, txt::GraphemeBreakProp_OTHER);
	const auto line = read_prop ("LineBreak.txt", line_map, txt::LineBreakProp_XX);
	const auto word = read_prop ("auxiliary/WordBreakProperty.txt", word_map, txt::WordBreakProp_OTHER);
	const auto sentence = read_prop ("auxiliary/SentenceBreakProperty.txt", sentence_map, txt::SentenceBreakProp_OTHER);

	int nbr_fails = 0;
	for (char32_t c = 0; c <= char32_t (CharData::MAX_CODE_POINT) && nbr_fails < 20; ++c)
	{
		// All four properties must match for the code point to pass.
		const bool ok = grapheme[c] == CharData::get_grapheme_break_prop (c) &&
		                line[c] == CharData::get_line_break_prop (c) && word[c] == CharData::get_word_break_prop (c) &&
		                sentence[c] == CharData::get_sentence_break_prop (c);
		if (! ok)
		{
			++nbr_fails;
			ADD_FAILURE () << std::hex << "U+" << unsigned (c);
		}
	}
}

TEST_F (CharDataUcd, GeneratedTableIsUpToDate)
{
	const std::filesystem::path src (CINDRAVEL_SOURCE_DIR);
	const std::filesystem::path committed = src / "src" / "lib" / "nuk" / "txt" / "CharDataTables.cpp";
	const std::filesystem::path regen = std::filesystem::path (CINDRAVEL_BINARY_DIR) / "CharDataTables.regen.cpp";
	// Removing any earlier output first means neither the skip check nor the comparison can be
	// satisfied by a stale file.
	std::filesystem::remove (regen);
	const std::string cmd = "python3 \"" + (src / "tools" / "unicode" / "gen_char_data.py").string () + "\" \"" +
	                        _dir.string () + "\" \"" + regen.string () + "\"";
	const int status = std::system (cmd.c_str ());
	// Skips only when the command failed and wrote nothing, as when python3 is absent; a failure
	// that still wrote a file fails the ASSERT below.
	if (status != 0 && ! std::filesystem::exists (regen))
	{
		GTEST_SKIP () << "generator could not run: " << cmd;
	}
	ASSERT_EQ (0, status) << cmd;

	const auto read_all = [] (const std::filesystem::path &p)
	{
		// Binary mode compares the files byte for byte, line endings included.
		std::ifstream f (p, std::ios::binary);
		return std::string (std::istreambuf_iterator<char> (f), std::istreambuf_iterator<char> ());
	};
	const std::string expected = read_all (regen);
	// An empty output would make the comparison meaningless, so it fails here first.
	ASSERT_FALSE (expected.empty ());
	EXPECT_TRUE (expected == read_all (committed))
	    << "Regenerate with: python3 tools/unicode/gen_char_data.py <ucd dir> src/lib/nuk/txt/CharDataTables.cpp";
}

} // namespace
