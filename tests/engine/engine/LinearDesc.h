/*
 * Gives tests a parameter description that maps its native range onto 0-1 on a straight line, with
 * a fixed name, an empty unit, no flags and no text conversion.
 */
#pragma once

#include "engine/param/ParamDescInterface.h"

#include <string>

// A minimal linear description for tests that exercise the registry and the
// routing without the real parameter table.
class LinearDesc : public ParamDescInterface
{
public:
	// val_min maps to normalised 0 and val_max to 1, whichever is larger.
	LinearDesc (double val_min, double val_max, int categ = Categ_NONE)
	: _min (val_min)
	, _max (val_max)
	, _categ (categ)
	{
	}

protected:
	std::string do_get_name (int) const override { return "Lin"; }
	std::string do_get_unit (int) const override { return ""; }
	bool do_is_discrete () const noexcept override { return false; }
	int do_get_categ () const noexcept override { return _categ; }
	int do_get_flags () const noexcept override { return 0; }
	double do_get_nat_min () const noexcept override { return _min; }
	double do_get_nat_max () const noexcept override { return _max; }
	// Every value displays as an empty string.
	void do_conv_nat_to_str (char txt_0[], double, int) const noexcept override { txt_0[0] = '\0'; }
	// Parsing text always reports failure and leaves the output value untouched.
	bool do_conv_str_to_nat (double &, const char[]) const noexcept override { return false; }
	// For a range of -1 to 1, nrm 0.5 gives -1 + 0.5 * 2 = 0. The inverse on the next line divides
	// by the span, so val_min and val_max must differ.
	double do_conv_nrm_to_nat (double nrm) const noexcept override { return _min + nrm * (_max - _min); }
	double do_conv_nat_to_nrm (double nat) const noexcept override { return (nat - _min) / (_max - _min); }

private:
	double _min;
	double _max;
	int _categ;
};
