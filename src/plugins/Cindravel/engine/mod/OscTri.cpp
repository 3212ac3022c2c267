/*
 * Triangle from b, the warped phase's distance from mid-cycle: p 0.25 gives 0.
 */
#include "engine/mod/OscTri.h"

#include <cmath>

double OscTri::do_get_val () const noexcept
{
	const double b = std::fabs (get_warped_phase () - 0.5);
	if (is_inverted ())
	{
		return is_unipolar () ? 2 * b : 4 * b - 1;
	}
	return is_unipolar () ? 1 - 2 * b : 1 - 4 * b;
}
