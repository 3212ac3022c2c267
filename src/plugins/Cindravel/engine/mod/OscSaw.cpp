/*
 * Saw from the warped phase, with sign and polarity folded into four formulas.
 */
#include "engine/mod/OscSaw.h"

double OscSaw::do_get_val () const noexcept
{
	const double p = get_warped_phase ();
	if (is_inverted ())
	{
		return is_unipolar () ? 1 - p : 1 - 2 * p;
	}
	return is_unipolar () ? p : 2 * p - 1;
}
