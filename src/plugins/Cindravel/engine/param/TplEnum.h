#pragma once

#include "engine/param/ParamDescBase.h"

#include <string>
#include <vector>

// A choice among named items, native values 0 ... items - 1. Category
// always 0.
class TplEnum : public ParamDescBase
{
public:
	// items_0: the item names, newline-separated. print_format_0 takes the
	// item text.
	TplEnum (const char items_0[], const char name_0[], const char unit_0[], int number, const char print_format_0[]);

	void set_flags (int flags) noexcept { set_flags_base (flags); }
	int get_nbr_items () const noexcept { return int (_item_list.size ()); }
	const std::string &use_item (int index) const noexcept { return _item_list[index]; }

protected:
	bool do_is_discrete () const noexcept override { return true; }
	double do_get_nat_min () const noexcept override { return 0; }
	double do_get_nat_max () const noexcept override { return _item_list.size () - 1.0; }
	void do_conv_nat_to_str (char txt_0[], double nat, int len) const noexcept override;
	// An item named exactly (ignoring case and surrounding blanks) first,
	// then the first item found in the text, then an index.
	bool do_conv_str_to_nat (double &nat, const char txt_0[]) const noexcept override;
	double do_conv_nrm_to_nat (double nrm) const noexcept override;
	double do_conv_nat_to_nrm (double nat) const noexcept override;

private:
	std::vector<std::string> _item_list;
	std::string _print_format;
};
