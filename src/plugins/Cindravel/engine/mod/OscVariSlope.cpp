/*
 * Time and shape variations rebuild the two ramp slopes that each read applies to the warped
 * phase.
 */
#include "engine/mod/OscVariSlope.h"

#include <algorithm>

void OscVariSlope::do_set_variation (int index, double val) noexcept
{
	if (index == 0)
	{
		_time = val;
	}
	else if (index == 1)
	{
		_shape = val;
	}
	else
	{
		return;
	}
	update_slopes ();
}

bool OscVariSlope::do_is_using_variation (int index) const noexcept
{
	return (index == 0 || index == 1);
}

double OscVariSlope::do_get_val () const noexcept
{
	const double p = get_warped_phase ();
	const double v = (p < _time) ? 1 - p * _slope_1 : p * _slope_2 + _offset_2;
	return apply_sign_polarity (v);
}

void OscVariSlope::update_slopes () noexcept
{
	// With t 0.25 and s 0, slope_1 is 8 and slope_2 is 8/3, and the offset starts the second ramp
	// at -1 so it reaches 1 at p 1.
	_slope_1 = 2 * (1 - _shape) / std::max (_time, 1e-9);
	_slope_2 = 2 * (1 - _shape) / std::max (1 - _time, 1e-9);
	_offset_2 = -1 - _slope_2 * _time;
}
