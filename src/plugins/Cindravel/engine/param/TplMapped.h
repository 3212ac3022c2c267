/*
 * A continuous description whose curve is the mapper M, configured once with the range at
 * construction. A HelperDispNum set from the display preset does the text conversions. Unlike the
 * integer and enum descriptions, it lets the category be set.
 */
#pragma once

#include "engine/param/HelperDispNum.h"
#include "engine/param/ParamDescBase.h"

#include <algorithm>

// A continuous parameter whose normalised value goes through a mapping
// (MapLog, MapPiecewiseLinLog, MapPseudoExp). Normalised-to-native results
// are clamped to the range; the other direction is not.
template <class M>
class TplMapped : public ParamDescBase
{
public:
	TplMapped (double val_min, double val_max, const char name_0[], const char unit_0[], int disp_preset, int number,
	           const char print_format_0[])
	: ParamDescBase (name_0, unit_0, number)
	, _val_min (val_min)
	, _val_max (val_max)
	{
		_map.config (val_min, val_max);
		_disp_num.set_display (disp_preset);
		_disp_num.set_range (val_min, val_max);
		_disp_num.set_print_format (print_format_0);
	}

	void set_categ (int categ) noexcept { set_categ_base (categ); }
	void set_flags (int flags) noexcept { set_flags_base (flags); }
	// The mapper can be changed through this reference, but the stored range used for clamping
	// stays as constructed.
	M &use_mapper () noexcept { return _map; }
	const M &use_mapper () const noexcept { return _map; }
	HelperDispNum &use_disp_num () noexcept { return _disp_num; }

protected:
	bool do_is_discrete () const noexcept override { return false; }
	double do_get_nat_min () const noexcept override { return _val_min; }
	double do_get_nat_max () const noexcept override { return _val_max; }
	void do_conv_nat_to_str (char txt_0[], double nat, int len) const noexcept override
	{
		_disp_num.conv_val_to_str (txt_0, nat, len);
	}
	bool do_conv_str_to_nat (double &nat, const char txt_0[]) const noexcept override
	{
		return (_disp_num.conv_str_to_val (nat, txt_0) == 0);
	}
	double do_conv_nrm_to_nat (double nrm) const noexcept override
	{
		// Mapper results are kept in range: with 20 ... 20000, a mapper result of 20000.01 yields
		// 20000.
		return std::max (_val_min, std::min (_map.conv_norm_to_nat (nrm), _val_max));
	}
	// Passed through unclamped, so an out-of-range native value may give a normalised value
	// outside 0 ... 1.
	double do_conv_nat_to_nrm (double nat) const noexcept override { return _map.conv_nat_to_norm (nat); }

private:
	M _map;
	HelperDispNum _disp_num;
	double _val_min;
	double _val_max;
};
