#include "nuk/txt/out/ArgNumBase.h"
#include "nuk/txt/out/FmtInfo.h"

namespace nuk::txt::out
{

void ArgNumBase::print_num ()
{
	const FmtInfo &fmt = use_fmt ();
	const int len = compute_len ();
	const int width = fmt.get_width ();
	const auto align = fmt.get_align ();
	if (fmt.has_width () && len > width)
	{
		put_rep ('#', (align != FmtInfo::Align_NONE) ? width : ((width > 0) ? 1 : 0));
		return;
	}

	const int pad = fmt.has_width () ? width - len : 0;
	_pad_before = 0;
	_pad_after = 0;
	_char_before = ' ';
	_char_after = ' ';
	switch (align)
	{
	case FmtInfo::Align_RIGHT:
		_pad_before = pad;
		_char_before = fmt.get_fill ();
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

	if (_char_before == '0')
	{
		print_sign ();
		print_zero_pad (_pad_before);
	}
	else
	{
		put_rep (_char_before, _pad_before);
		print_sign ();
	}
	print_digits ();
	put_rep (_char_after, _pad_after);
}

char ArgNumBase::conv_digit (int d, bool lower_flag) noexcept
{
	if (d < 10)
	{
		return char ('0' + d);
	}
	return char ((lower_flag ? 'a' : 'A') + d - 10);
}

// The pad zeros stand for the digits above the number's own, so group
// separators fall where the digits' grouping puts them.
void ArgNumBase::print_zero_pad (int nbr) const noexcept
{
	const int grp = use_fmt ().get_group_size ();
	if (grp <= 0)
	{
		put_rep ('0', nbr);
		return;
	}

	// Right to left: each pad digit i is preceded by a blank when a group
	// boundary sits just right of it.
	const int first = get_nbr_grouped_digits ();
	int i = first;
	int cnt = 0;
	bool lead_blank = false;
	while (cnt < nbr)
	{
		if (i % grp == 0)
		{
			++cnt;
			if (cnt == nbr)
			{
				lead_blank = true;
				break;
			}
		}
		++cnt;
		++i;
	}

	if (lead_blank)
	{
		put (' ');
	}
	for (int k = i - 1; k >= first; --k)
	{
		put ('0');
		if (k % grp == 0)
		{
			put (' ');
		}
	}
}

} // namespace nuk::txt::out
