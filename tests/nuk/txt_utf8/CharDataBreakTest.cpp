#include "UcdFiles.h"
#include "nuk/txt/CharData.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iomanip>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{

using nuk::txt::CharData;
namespace txt = nuk::txt;

// One line of a break test file: the code points and, for each, whether
// the position after it is a break.
struct BreakCase
{
	std::string line;
	std::vector<char32_t> cp_arr;
	std::vector<bool> brk_arr;
};

std::vector<BreakCase> read_break_cases (const std::filesystem::path &path)
{
	std::vector<BreakCase> case_arr;
	std::ifstream f (path);
	std::string line;
	while (std::getline (f, line))
	{
		const std::string data = line.substr (0, line.find ('#'));
		std::istringstream iss (data);
		BreakCase tc;
		tc.line = data;
		std::string tok;
		bool first_flag = true;
		while (iss >> tok)
		{
			if (tok == "\xC3\xB7" || tok == "\xC3\x97") // ÷ and ×
			{
				if (! first_flag)
				{
					tc.brk_arr.push_back (tok == "\xC3\xB7");
				}
			}
			else
			{
				tc.cp_arr.push_back (char32_t (std::stoul (tok, nullptr, 16)));
			}
			first_flag = false;
		}
		if (! tc.cp_arr.empty ())
		{
			EXPECT_EQ (tc.cp_arr.size (), tc.brk_arr.size ()) << line;
			case_arr.push_back (std::move (tc));
		}
	}
	return case_arr;
}

// Break positions of a UTF-32 text as a string: '|' where the position after
// a character is a break opportunity, '.' where it is not.
template <typename P, typename F>
std::string mark_breaks (const std::u32string &txt, P get_prop, F find)
{
	const int nbr = int (txt.size ());
	std::vector<decltype (get_prop (U'a'))> cls_arr;
	for (const char32_t c : txt)
	{
		cls_arr.push_back (get_prop (c));
	}
	std::string res;
	for (const bool b : find (cls_arr.data (), nbr))
	{
		res += b ? '|' : '.';
	}
	return res;
}

std::vector<bool> find_line (const txt::LineBreakProp cls_arr[], int nbr)
{
	std::vector<txt::LineBreakAction> act_arr (nbr);
	CharData::find_line_breaks (act_arr.data (), cls_arr, nbr);
	std::vector<bool> res;
	for (const auto a : act_arr)
	{
		res.push_back (CharData::is_line_break_opportunity (a));
	}
	return res;
}

template <typename P>
std::vector<bool> find_bool (void (*fnc) (bool[], const P[], int), const P cls_arr[], int nbr)
{
	std::unique_ptr<bool[]> brk_arr (new bool[nbr]);
	fnc (brk_arr.get (), cls_arr, nbr);
	return std::vector<bool> (brk_arr.get (), brk_arr.get () + nbr);
}

TEST (CharDataBreak, MarksOpportunitiesInShortTexts)
{
	const auto line = [] (const std::u32string &t)
	{ return mark_breaks (t, &CharData::get_line_break_prop, &find_line); };
	EXPECT_EQ ("...|..||", line (U"ab  cd e"));
	EXPECT_EQ ("...|", line (U"(  a"));        // no break after an opening bracket
	EXPECT_EQ ("..||", line (U"a\r\nb"));      // CR LF stays together, then a hard break
	EXPECT_EQ ("..|.|", line (U"a-\u0301b ")); // combining mark joins the hyphen
	EXPECT_EQ ("...|", line (U"$(12"));
	EXPECT_EQ ("|.||", line (U"\u4E00\u4E8C\u3002x")); // ideographs break, not before the stop

	const auto grapheme = [] (const std::u32string &t)
	{
		return mark_breaks (t, &CharData::get_grapheme_break_prop,
		                    [] (const txt::GraphemeBreakProp c[], int n)
		                    { return find_bool (&CharData::find_grapheme_breaks, c, n); });
	};
	EXPECT_EQ (".||..|", grapheme (U"e\u0301x\u1100\u1161\u11A8"));
	EXPECT_EQ (".||", grapheme (U"\r\n\r"));

	const auto word = [] (const std::u32string &t)
	{
		return mark_breaks (t, &CharData::get_word_break_prop,
		                    [] (const txt::WordBreakProp c[], int n)
		                    { return find_bool (&CharData::find_word_breaks, c, n); });
	};
	EXPECT_EQ ("....||...|||||", word (U"can't 3.14 a.,"));
}

class CharDataBreakUcd : public testing::Test
{
protected:
	void SetUp () override
	{
		_dir = ucd_test::find_ucd_dir ();
		if (_dir.empty ())
		{
			GTEST_SKIP () << "Unicode 5.1.0 data files not available";
		}
	}

	// Runs every case of a test file through fnc (code points -> breaks).
	// The cases listed in known_diff_arr (code points in hex, space
	// separated) must differ; every other case must match.
	template <typename F>
	void check_file (const char name[], F fnc, const std::set<std::string> &known_diff_arr = {})
	{
		const auto case_arr = read_break_cases (_dir / "auxiliary" / name);
		ASSERT_FALSE (case_arr.empty ());
		int nbr_checked = 0;
		for (const auto &tc : case_arr)
		{
			std::ostringstream oss;
			for (const char32_t c : tc.cp_arr)
			{
				oss << ((oss.tellp () > 0) ? " " : "") << std::uppercase << std::hex << std::setw (4)
				    << std::setfill ('0') << unsigned (c);
			}
			const bool known_flag = (known_diff_arr.count (oss.str ()) > 0);
			const std::vector<bool> brk_arr = fnc (tc.cp_arr);
			EXPECT_EQ (known_flag, brk_arr != tc.brk_arr) << name << ": " << tc.line;
			++nbr_checked;
		}
		EXPECT_EQ (int (case_arr.size ()), nbr_checked);
	}

	std::filesystem::path _dir;
};

TEST_F (CharDataBreakUcd, LineBreaksPassTheLineBreakTestFile)
{
	check_file ("LineBreakTest.txt",
	            [] (const std::vector<char32_t> &cp_arr)
	            {
		            const int nbr = int (cp_arr.size ());
		            std::vector<txt::LineBreakProp> cls_arr (nbr);
		            std::vector<txt::LineBreakAction> act_arr (nbr, txt::LineBreakAction_DIRECT);
		            for (int k = 0; k < nbr; ++k)
		            {
			            cls_arr[k] = CharData::get_line_break_prop (cp_arr[k]);
		            }
		            CharData::find_line_breaks (act_arr.data (), cls_arr.data (), nbr);
		            std::vector<bool> brk_arr (nbr);
		            for (int k = 0; k < nbr; ++k)
		            {
			            brk_arr[k] = CharData::is_line_break_opportunity (act_arr[k]);
		            }
		            return brk_arr;
	            },
	            // Numeric context: the pair table allows no break in these pairs
	            // everywhere, where the data wants them joined only inside a number
	            // such as "(12)%" or "$(3".
	            {
	                "0029 0025", "0029 0308 0025", // CL PO
	                "0029 0024", "0029 0308 0024", // CL PR
	                "002C 0030", "002C 0308 0030", // IS NU
	                "002F 0030", "002F 0308 0030", // SY NU
	                "0025 0028", "0025 0308 0028", // PO OP
	                "0024 0028", "0024 0308 0028", // PR OP
	            });
}

TEST_F (CharDataBreakUcd, GraphemeBreaksPassTheGraphemeBreakTestFile)
{
	check_file ("GraphemeBreakTest.txt",
	            [] (const std::vector<char32_t> &cp_arr)
	            {
		            const int nbr = int (cp_arr.size ());
		            std::vector<txt::GraphemeBreakProp> cls_arr (nbr);
		            for (int k = 0; k < nbr; ++k)
		            {
			            cls_arr[k] = CharData::get_grapheme_break_prop (cp_arr[k]);
		            }
		            std::unique_ptr<bool[]> brk_arr (new bool[nbr]);
		            CharData::find_grapheme_breaks (brk_arr.get (), cls_arr.data (), nbr);
		            return std::vector<bool> (brk_arr.get (), brk_arr.get () + nbr);
	            });
}

TEST_F (CharDataBreakUcd, WordBreaksPassTheWordBreakTestFile)
{
	check_file ("WordBreakTest.txt",
	            [] (const std::vector<char32_t> &cp_arr)
	            {
		            const int nbr = int (cp_arr.size ());
		            std::vector<txt::WordBreakProp> cls_arr (nbr);
		            for (int k = 0; k < nbr; ++k)
		            {
			            cls_arr[k] = CharData::get_word_break_prop (cp_arr[k]);
		            }
		            std::unique_ptr<bool[]> brk_arr (new bool[nbr]);
		            CharData::find_word_breaks (brk_arr.get (), cls_arr.data (), nbr);
		            return std::vector<bool> (brk_arr.get (), brk_arr.get () + nbr);
	            });
}

} // namespace
