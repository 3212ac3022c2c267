/*
 * Times scale mod by the maximum, so a 2 s maximum with mod 0.25 adds 0.5 s. The sum is clamped to
 * the range.
 */
#include "engine/param/ParamDescInterface.h"

#include <algorithm>

double ParamDescInterface::do_apply_modulation (double nat, double mod) const noexcept
{
	const double val_min = get_nat_min ();
	const double val_max = get_nat_max ();
	const int categ = get_categ ();
	const double offset = (categ == Categ_TIME_S || categ == Categ_TIME_BEATS) ? mod * val_max : mod;

	return std::max (val_min, std::min (nat + offset, val_max));
}
