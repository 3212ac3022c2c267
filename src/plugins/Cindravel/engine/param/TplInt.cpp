/*
 * Conversions for whole numbers. Native values are rounded to the nearest before display, after
 * parsing, and in both directions of the normalised mapping.
 */
#include "engine/param/TplInt.h"

#include <cmath>

TplInt::TplInt (int val_min, int val_max, const char name_0[], const char unit_0[], int number,
                const char print_format_0[])
: ParamDescBase (name_0, unit_0, number)
, _val_min (val_min)
, _val_max (val_max)
{
	_disp_num.set_display (HelperDispNum::Preset_INT);
	_disp_num.set_range (val_min, val_max);
	_disp_num.set_print_format (print_format_0);
}

void TplInt::do_conv_nat_to_str (char txt_0[], double nat, int len) const noexcept
{
	_disp_num.conv_val_to_str (txt_0, std::floor (nat + 0.5), len);
}

bool TplInt::do_conv_str_to_nat (double &nat, const char txt_0[]) const noexcept
{
	double val = 0;
	if (_disp_num.conv_str_to_val (val, txt_0) != 0)
	{
		// A failed parse also leaves the minimum in nat.
		nat = _val_min;
		return false;
	}
	nat = std::floor (val + 0.5);

	return true;
}

double TplInt::do_conv_nrm_to_nat (double nrm) const noexcept
{
	// With -12 ... 12, 0.5 gives floor (12 + 0.5) - 12 = 0.
	return std::floor ((_val_max - _val_min) * nrm + 0.5) + _val_min;
}

double TplInt::do_conv_nat_to_nrm (double nat) const noexcept
{
	const double span = _val_max - _val_min;

	// An empty range maps every native value to 0.
	return (span != 0) ? std::floor (nat - _val_min + 0.5) / span : 0;
}
