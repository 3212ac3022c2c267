/*
 * Computes the visible slice and the pads of one text in a single pass, then writes the pads, the
 * case-converted chars and the trailing blanks.
 */
#include "nuk/txt/out/ArgString.h"
#include "nuk/txt/out/FmtInfo.h"

#include <cstring>
#include <limits>

namespace nuk::txt::out
{

void ArgString::print (const char txt_0[]) noexcept
{
	const FmtInfo &fmt = use_fmt ();
	// A null pointer prints like an empty text.
	_txt = (txt_0 != nullptr) ? txt_0 : "";
	const std::size_t raw_len = std::strlen (_txt);
	constexpr auto len_max = std::size_t (std::numeric_limits<int>::max ());
	_len = int ((raw_len < len_max) ? raw_len : len_max);
	_show_start = 0;
	_show_len = _len;
	_pad_before = 0;
	_pad_after = 0;
	_pad_char = ' ';

	const auto align = fmt.get_align ();
	if (fmt.has_width ())
	{
		const int width = fmt.get_width ();
		// Alignment picks the kept part: the start for none or left, the end for right, the middle
		// for center; "abcdefgh" in width 4 centered shows "cdef".
		if (_len > width)
		{
			_show_len = width;
			if (align == FmtInfo::Align_RIGHT)
			{
				_show_start = _len - width;
			}
			else if (align == FmtInfo::Align_CENTER)
			{
				_show_start = (_len - width) / 2;
			}
		}
		const int pad = width - _show_len;
		switch (align)
		{
		case FmtInfo::Align_RIGHT:
			_pad_before = pad;
			// Only right alignment uses the fill char; other pads are blanks.
			_pad_char = fmt.get_fill ();
			break;
		case FmtInfo::Align_CENTER:
			_pad_before = pad / 2;
			_pad_after = pad - _pad_before;
			break;
		case FmtInfo::Align_LEFT:
			_pad_after = pad;
			break;
		default:
			break;
		}
	}

	put_rep (_pad_char, _pad_before);
	for (int i = 0; i < _show_len; ++i)
	{
		put (conv_case (_txt[_show_start + i]));
	}
	put_rep (' ', _pad_after);
}

} // namespace nuk::txt::out
