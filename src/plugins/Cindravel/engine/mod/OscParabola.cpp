/*
 * Value 1 - 2b² with b = 2p - 1, then sign and polarity.
 */
#include "engine/mod/OscParabola.h"

double OscParabola::do_get_val () const noexcept
{
	const float b = float (2 * get_warped_phase () - 1);
	const float v = 1.f - 2.f * b * b;
	return apply_sign_polarity (v);
}
