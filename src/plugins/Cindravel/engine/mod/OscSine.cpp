/*
 * Sine of the warped phase through the shared approximation, then sign and polarity.
 */
#include "engine/mod/OscSine.h"

#include "engine/mod/LfoMath.h"

double OscSine::do_get_val () const noexcept
{
	return apply_sign_polarity (lfo_math::sine_approx (get_warped_phase ()));
}
