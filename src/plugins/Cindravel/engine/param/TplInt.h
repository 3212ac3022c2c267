/*
 * Declares the whole-number description. The bounds are stored as doubles and returned as the
 * native range, a HelperDispNum set up with the integer preset does the text conversions, and the
 * description reports itself discrete.
 */
#pragma once

#include "engine/param/HelperDispNum.h"
#include "engine/param/ParamDescBase.h"

// A whole number within a range. Category always 0.
class TplInt : public ParamDescBase
{
public:
	TplInt (int val_min, int val_max, const char name_0[], const char unit_0[], int number,
	        const char print_format_0[]);

	void set_flags (int flags) noexcept { set_flags_base (flags); }
	// Gives access to the display helper after construction; the const conversions read the same
	// object.
	HelperDispNum &use_disp_num () noexcept { return _disp_num; }

protected:
	bool do_is_discrete () const noexcept override { return true; }
	double do_get_nat_min () const noexcept override { return _val_min; }
	double do_get_nat_max () const noexcept override { return _val_max; }
	void do_conv_nat_to_str (char txt_0[], double nat, int len) const noexcept override;
	// Rounds to a whole number; unreadable text yields the minimum.
	bool do_conv_str_to_nat (double &nat, const char txt_0[]) const noexcept override;
	double do_conv_nrm_to_nat (double nrm) const noexcept override;
	double do_conv_nat_to_nrm (double nat) const noexcept override;

private:
	HelperDispNum _disp_num;
	double _val_min;
	double _val_max;
};
