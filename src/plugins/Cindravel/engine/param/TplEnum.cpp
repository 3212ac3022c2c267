/*
 * Conversions for a choice among named items. The item list is split from a newline-separated text
 * at construction. Native values are item indexes, rounded to the nearest and kept in range, and
 * normalised values spread the indexes evenly over 0 ... 1.
 */
#include "engine/param/TplEnum.h"

#include "engine/param/ParamDescInterface.h"

#include "nuk/txt/utf8/StringUtf8.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#if defined(__GNUC__)
// The print format is a constant of the description, never user text.
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#endif

namespace
{

bool is_blank (char c) noexcept
{
	return (c == ' ' || c == '\t' || c == '\r' || c == '\n');
}

// Whole-text match ignoring case and surrounding blanks.
bool is_named_exactly (const char txt_0[], const std::string &item) noexcept
{
	// An empty item never matches, so a blank text picks nothing in this pass.
	if (item.empty ())
	{
		return false;
	}
	char tmp[ParamDescInterface::_max_str_len];
	const char *beg = txt_0;
	while (is_blank (*beg))
	{
		++beg;
	}
	int len = int (std::strlen (beg));
	while (len > 0 && is_blank (beg[len - 1]))
	{
		--len;
	}
	// A text too long for the buffer cannot match exactly.
	if (len >= int (sizeof (tmp)))
	{
		return false;
	}
	std::memcpy (tmp, beg, len);
	tmp[len] = '\0';

	// Equal when the item is found at 0 and the other way round too.
	int pos_1 = -1;
	int pos_2 = -1;
	return (nuk::txt::utf8::find_string_ci (tmp, item.c_str (), pos_1) == 0 && pos_1 == 0 &&
	        nuk::txt::utf8::find_string_ci (item.c_str (), tmp, pos_2) == 0 && pos_2 == 0);
}

} // namespace

TplEnum::TplEnum (const char items_0[], const char name_0[], const char unit_0[], int number,
                  const char print_format_0[])
: ParamDescBase (name_0, unit_0, number)
, _print_format (print_format_0 != nullptr ? print_format_0 : "%s")
{
	// At least one item is always made: a, newline, b, newline gives a, b and an empty third item.
	const char *beg = (items_0 != nullptr) ? items_0 : "";
	while (true)
	{
		const char *end = std::strchr (beg, '\n');
		if (end == nullptr)
		{
			_item_list.emplace_back (beg);
			break;
		}
		_item_list.emplace_back (beg, end);
		beg = end + 1;
	}
}

void TplEnum::do_conv_nat_to_str (char txt_0[], double nat, int len) const noexcept
{
	if (len < 1 || len > _max_str_len)
	{
		len = _max_str_len;
	}
	const int last = get_nbr_items () - 1;
	const double r = std::floor (nat + 0.5);
	// Out-of-range values take the nearest end. With 3 items, 2.6 gives 2, and -0.7 (which rounds
	// to -1) gives 0.
	const int index = (r >= 0 && r <= last) ? int (r) : ((r > last) ? last : 0);
	char tmp[_max_str_len];
	std::snprintf (tmp, sizeof (tmp), _print_format.c_str (), _item_list[index].c_str ());
	nuk::txt::utf8::strncpy_utf8 (txt_0, tmp, std::size_t (len));
}

bool TplEnum::do_conv_str_to_nat (double &nat, const char txt_0[]) const noexcept
{
	if (txt_0 == nullptr)
	{
		return false;
	}
	const int nbr_items = get_nbr_items ();
	for (int index = 0; index < nbr_items; ++index)
	{
		if (is_named_exactly (txt_0, _item_list[index]))
		{
			nat = index;
			return true;
		}
	}
	// Second chance: the first non-empty item found anywhere in the text, whatever its position.
	for (int index = 0; index < nbr_items; ++index)
	{
		int pos = -1;
		if (! _item_list[index].empty () &&
		    nuk::txt::utf8::find_string_ci (txt_0, _item_list[index].c_str (), pos) == 0)
		{
			nat = index;
			return true;
		}
	}
	// Last chance: a decimal index within the list.
	std::int64_t val = 0;
	if (nuk::txt::utf8::conv_str_to_int64 (val, txt_0, 10) && val >= 0 && val < nbr_items)
	{
		nat = double (val);
		return true;
	}

	return false;
}

double TplEnum::do_conv_nrm_to_nat (double nrm) const noexcept
{
	// With 5 items, 0.6 gives floor (2.4 + 0.5) = 2.
	return std::floor ((get_nbr_items () - 1) * nrm + 0.5);
}

double TplEnum::do_conv_nat_to_nrm (double nat) const noexcept
{
	const int last = get_nbr_items () - 1;

	// With a single item, every native value maps to 0.
	return (last > 0) ? std::floor (nat + 0.5) / last : 0;
}
