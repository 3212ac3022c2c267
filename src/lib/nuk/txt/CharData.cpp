#include "nuk/txt/CharData.h"

namespace nuk::txt
{

// Temporary ASCII-only stand-in until the generated table lands.
namespace
{
const CharDataInfo unassigned_info {
	0, 0, 0, 0, GenCateg_CN, { 0, 0 }, 0, LineBreakProp_XX, 0, 0
};
}

const CharDataInfo &	CharData::find (char32_t) noexcept
{
	return unassigned_info;
}

char32_t	CharData::to_upper (char32_t c) noexcept
{
	return (c >= U'a' && c <= U'z') ? c - 32 : c;
}

char32_t	CharData::to_lower (char32_t c) noexcept
{
	return (c >= U'A' && c <= U'Z') ? c + 32 : c;
}

char32_t	CharData::to_title (char32_t c) noexcept
{
	return to_upper (c);
}

GenCateg	CharData::get_categ (char32_t c) noexcept
{
	if (c < 0x20 || c == 0x7F) { return GenCateg_CC; }
	if (c == 0x20) { return GenCateg_ZS; }
	if (c < 0x7F) { return GenCateg_PO; }
	return GenCateg_CN;
}

GenCategMajor	CharData::get_categ_major (char32_t c) noexcept
{
	return GenCategMajor (get_categ (c) >> 4);
}

GraphemeBreakProp	CharData::get_grapheme_break_prop (char32_t) noexcept { return GraphemeBreakProp_OTHER; }
LineBreakProp	CharData::get_line_break_prop (char32_t) noexcept { return LineBreakProp_XX; }
WordBreakProp	CharData::get_word_break_prop (char32_t) noexcept { return WordBreakProp_OTHER; }
SentenceBreakProp	CharData::get_sentence_break_prop (char32_t) noexcept { return SentenceBreakProp_OTHER; }

} // namespace nuk::txt
