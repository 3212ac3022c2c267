/*
 * Sign and polarity setters recompute the two half-cycle levels, so each read only compares the
 * warped phase with 0.5.
 */
#include "engine/mod/OscSquare.h"

void OscSquare::do_set_sign (bool inv_flag) noexcept
{
	OscPhaseCore::do_set_sign (inv_flag);
	update_levels ();
}

void OscSquare::do_set_polarity (bool unipolar_flag) noexcept
{
	OscPhaseCore::do_set_polarity (unipolar_flag);
	update_levels ();
}

double OscSquare::do_get_val () const noexcept
{
	return (get_warped_phase () < 0.5) ? _level_1 : _level_2;
}

void OscSquare::update_levels () noexcept
{
	// Inverted and unipolar gives 0, then 1.
	const float low = is_unipolar () ? 0.f : -1.f;
	_level_1 = is_inverted () ? low : 1.f;
	_level_2 = is_inverted () ? 1.f : low;
}
