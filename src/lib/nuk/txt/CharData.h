#pragma once

#include <cstdint>

namespace nuk::txt
{

// General category: major class in the high nibble, minor class in the low one.
enum GenCateg : std::uint8_t
{
	GenCateg_LU = 0x00,
	GenCateg_LL = 0x01,
	GenCateg_LT = 0x02,
	GenCateg_LM = 0x03,
	GenCateg_LO = 0x04,
	GenCateg_MN = 0x10,
	GenCateg_MC = 0x11,
	GenCateg_ME = 0x12,
	GenCateg_ND = 0x20,
	GenCateg_NL = 0x21,
	GenCateg_NO = 0x22,
	GenCateg_PC = 0x30,
	GenCateg_PD = 0x31,
	GenCateg_PS = 0x32,
	GenCateg_PE = 0x33,
	GenCateg_PI = 0x34,
	GenCateg_PF = 0x35,
	GenCateg_PO = 0x36,
	GenCateg_SM = 0x40,
	GenCateg_SC = 0x41,
	GenCateg_SK = 0x42,
	GenCateg_SO = 0x43,
	GenCateg_ZS = 0x50,
	GenCateg_ZL = 0x51,
	GenCateg_ZP = 0x52,
	GenCateg_CC = 0x60,
	GenCateg_CF = 0x61,
	GenCateg_CS = 0x62,
	GenCateg_CO = 0x63,
	GenCateg_CN = 0x64
};

enum GenCategMajor : int
{
	GenCategMajor_LETTER = 0,
	GenCategMajor_MARK,
	GenCategMajor_NUMBER,
	GenCategMajor_PUNCTUATION,
	GenCategMajor_SYMBOL,
	GenCategMajor_SEPARATOR,
	GenCategMajor_OTHER
};

enum GraphemeBreakProp : std::uint8_t
{
	GraphemeBreakProp_OTHER = 0,
	GraphemeBreakProp_CR,
	GraphemeBreakProp_LF,
	GraphemeBreakProp_CONTROL,
	GraphemeBreakProp_EXTEND,
	GraphemeBreakProp_PREPEND,
	GraphemeBreakProp_SPACINGMARK,
	GraphemeBreakProp_L,
	GraphemeBreakProp_V,
	GraphemeBreakProp_T,
	GraphemeBreakProp_LV,
	GraphemeBreakProp_LVT,

	GraphemeBreakProp_NBR_ELT
};

enum LineBreakProp : std::uint8_t
{
	LineBreakProp_OP = 0,
	LineBreakProp_CL,
	LineBreakProp_QU,
	LineBreakProp_GL,
	LineBreakProp_NS,
	LineBreakProp_EX,
	LineBreakProp_SY,
	LineBreakProp_IS,
	LineBreakProp_PR,
	LineBreakProp_PO,
	LineBreakProp_NU,
	LineBreakProp_AL,
	LineBreakProp_ID,
	LineBreakProp_IN,
	LineBreakProp_HY,
	LineBreakProp_BA,
	LineBreakProp_BB,
	LineBreakProp_B2,
	LineBreakProp_ZW,
	LineBreakProp_CM,
	LineBreakProp_WJ,
	LineBreakProp_H2,
	LineBreakProp_H3,
	LineBreakProp_JL,
	LineBreakProp_JV,
	LineBreakProp_JT,
	LineBreakProp_SA,
	LineBreakProp_SP,
	LineBreakProp_PS,
	LineBreakProp_BK,
	LineBreakProp_CR,
	LineBreakProp_LF,
	LineBreakProp_NL,
	LineBreakProp_CB,
	LineBreakProp_SG,
	LineBreakProp_AI,
	LineBreakProp_XX,

	LineBreakProp_NBR_ELT,
	LineBreakProp_NBR_ELT_TABLE = LineBreakProp_JT + 1 // Classes of the pair table
};

enum WordBreakProp : std::uint8_t
{
	WordBreakProp_OTHER = 0,
	WordBreakProp_CR,
	WordBreakProp_LF,
	WordBreakProp_NEWLINE,
	WordBreakProp_EXTEND,
	WordBreakProp_FORMAT,
	WordBreakProp_KATAKANA,
	WordBreakProp_ALETTER,
	WordBreakProp_MIDLETTER,
	WordBreakProp_MIDNUM,
	WordBreakProp_MIDNUMLET,
	WordBreakProp_NUMERIC,
	WordBreakProp_EXTENDNUMLET,

	WordBreakProp_NBR_ELT
};

enum SentenceBreakProp : std::uint8_t
{
	SentenceBreakProp_OTHER = 0,
	SentenceBreakProp_CR,
	SentenceBreakProp_LF,
	SentenceBreakProp_EXTEND,
	SentenceBreakProp_SEP,
	SentenceBreakProp_FORMAT,
	SentenceBreakProp_SP,
	SentenceBreakProp_LOWER,
	SentenceBreakProp_UPPER,
	SentenceBreakProp_OLETTER,
	SentenceBreakProp_NUMERIC,
	SentenceBreakProp_ATERM,
	SentenceBreakProp_SCONTINUE,
	SentenceBreakProp_STERM,
	SentenceBreakProp_CLOSE,

	SentenceBreakProp_NBR_ELT
};

// What the line-break analysis says about the position after a character.
// DIRECT, INDIRECT, COMBINING_INDIRECT and EXPLICIT (mandatory) are break
// opportunities; PROHIBITED and COMBINING_PROHIBITED are not. In the pair
// table INDIRECT and COMBINING_INDIRECT mean "only after spaces".
enum LineBreakAction : std::uint8_t
{
	LineBreakAction_DIRECT = 0,
	LineBreakAction_INDIRECT,
	LineBreakAction_COMBINING_INDIRECT,
	LineBreakAction_COMBINING_PROHIBITED,
	LineBreakAction_PROHIBITED,
	LineBreakAction_EXPLICIT
};

// Properties shared by a set of characters.
struct CharDataInfo
{
	std::int32_t _upper; // Simple mappings, 0: maps to itself
	std::int32_t _lower;
	std::int32_t _title;
	std::uint8_t _digit; // Decimal digit value, 0 when none
	std::uint8_t _categ; // GenCateg
	std::uint8_t _reserved[2];
	std::uint8_t _grapheme_brk_prop;
	std::uint8_t _line_brk_prop;
	std::uint8_t _word_brk_prop;
	std::uint8_t _sentence_brk_prop;
};

// Unicode 5.1.0 character properties, read-only data compiled in.
// Code points above 0x10FFFF (and the "negative" ones above 0x7FFFFFFF)
// have the unassigned properties.
class CharData
{
public:
	static constexpr int MAX_CODE_POINT = 0x10FFFF;
	static constexpr int PAGE_SIZE_L2 = 8;
	static constexpr int PAGE_SIZE = 1 << PAGE_SIZE_L2;
	static constexpr int NBR_PAGES = (MAX_CODE_POINT + 1) >> PAGE_SIZE_L2;
	static constexpr std::uint16_t INDEX_DIRECT_FLAG = 0x8000; // Whole page shares one record

	static const CharDataInfo &find (char32_t c) noexcept;

	static char32_t to_upper (char32_t c) noexcept;
	static char32_t to_lower (char32_t c) noexcept;
	static char32_t to_title (char32_t c) noexcept;

	static GenCateg get_categ (char32_t c) noexcept;
	static GenCategMajor get_categ_major (char32_t c) noexcept;
	static GraphemeBreakProp get_grapheme_break_prop (char32_t c) noexcept;
	static LineBreakProp get_line_break_prop (char32_t c) noexcept;
	static WordBreakProp get_word_break_prop (char32_t c) noexcept;
	static SentenceBreakProp get_sentence_break_prop (char32_t c) noexcept;

	// Break analysis over arrays of nbr classes (one per character). Entry i
	// of the result describes the position after character i; the position
	// after the last character is always a break. Line breaking treats AI,
	// SA, SG and XX as AL, so complex-context runs stay unbroken.
	static void find_line_breaks (LineBreakAction act_arr[], const LineBreakProp cls_arr[], int nbr) noexcept;
	static bool is_line_break_opportunity (LineBreakAction act) noexcept;
	static bool is_grapheme_break (GraphemeBreakProp prev, GraphemeBreakProp next) noexcept;
	static void find_grapheme_breaks (bool brk_arr[], const GraphemeBreakProp cls_arr[], int nbr) noexcept;
	static void find_word_breaks (bool brk_arr[], const WordBreakProp cls_arr[], int nbr) noexcept;

private:
	// Generated tables
	static const CharDataInfo _info_list[];
	static const std::uint16_t _index_list[NBR_PAGES];
	static const std::uint16_t _page_list[][PAGE_SIZE];
};

} // namespace nuk::txt
