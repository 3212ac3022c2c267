/*
 * Looks up Unicode properties of a code point: find picks its record in the generated tables, and
 * each getter reads one field. Code points past the maximum get record 0.
 */
#include "nuk/txt/CharData.h"

namespace nuk::txt
{

const CharDataInfo &CharData::find (char32_t c) noexcept
{
	if (c > char32_t (MAX_CODE_POINT))
	{
		return _info_list[0];
	}

	// For c = 0x0141 the index entry is 0x01. When its top bit is set, the rest of the entry is
	// the record; otherwise the entry picks a page and c & 0xFF = 0x41 the slot in it.
	const std::uint16_t entry = _index_list[c >> PAGE_SIZE_L2];
	if ((entry & INDEX_DIRECT_FLAG) != 0)
	{
		return _info_list[entry & ~INDEX_DIRECT_FLAG];
	}

	return _info_list[_page_list[entry][c & (PAGE_SIZE - 1)]];
}

char32_t CharData::to_upper (char32_t c) noexcept
{
	// A zero mapping means the character maps to itself.
	const std::int32_t m = find (c)._upper;
	return (m == 0) ? c : char32_t (m);
}

char32_t CharData::to_lower (char32_t c) noexcept
{
	const std::int32_t m = find (c)._lower;
	return (m == 0) ? c : char32_t (m);
}

char32_t CharData::to_title (char32_t c) noexcept
{
	const std::int32_t m = find (c)._title;
	return (m == 0) ? c : char32_t (m);
}

GenCateg CharData::get_categ (char32_t c) noexcept
{
	return GenCateg (find (c)._categ);
}

GenCategMajor CharData::get_categ_major (char32_t c) noexcept
{
	// The major class is the high nibble: 0x35 (PF) gives 3, punctuation.
	return GenCategMajor (find (c)._categ >> 4);
}

GraphemeBreakProp CharData::get_grapheme_break_prop (char32_t c) noexcept
{
	return GraphemeBreakProp (find (c)._grapheme_brk_prop);
}

LineBreakProp CharData::get_line_break_prop (char32_t c) noexcept
{
	return LineBreakProp (find (c)._line_brk_prop);
}

WordBreakProp CharData::get_word_break_prop (char32_t c) noexcept
{
	return WordBreakProp (find (c)._word_brk_prop);
}

SentenceBreakProp CharData::get_sentence_break_prop (char32_t c) noexcept
{
	return SentenceBreakProp (find (c)._sentence_brk_prop);
}

} // namespace nuk::txt
