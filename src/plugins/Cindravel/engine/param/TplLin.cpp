/*
 * A linear description: native = min + nrm × (max - min). A number display set from the same range
 * handles the text.
 */
#include "engine/param/TplLin.h"

TplLin::TplLin (double val_min, double val_max, const char name_0[], const char unit_0[], int number,
                const char print_format_0[])
: ParamDescBase (name_0, unit_0, number)
, _val_min (val_min)
, _val_max (val_max)
{
	_disp_num.set_display (HelperDispNum::Preset_NUMBER);
	_disp_num.set_range (val_min, val_max);
	_disp_num.set_print_format (print_format_0);
}

void TplLin::do_conv_nat_to_str (char txt_0[], double nat, int len) const noexcept
{
	_disp_num.conv_val_to_str (txt_0, nat, len);
}

bool TplLin::do_conv_str_to_nat (double &nat, const char txt_0[]) const noexcept
{
	return (_disp_num.conv_str_to_val (nat, txt_0) == 0);
}

double TplLin::do_conv_nrm_to_nat (double nrm) const noexcept
{
	// With -24 ... 24, 0.25 gives -24 + 0.25 × 48 = -12.
	return _val_min + nrm * (_val_max - _val_min);
}

double TplLin::do_conv_nat_to_nrm (double nat) const noexcept
{
	const double span = _val_max - _val_min;

	// Not clamped: native values outside the range give values outside 0 ... 1, and an empty range
	// gives 0.
	return (span != 0) ? (nat - _val_min) / span : 0;
}
