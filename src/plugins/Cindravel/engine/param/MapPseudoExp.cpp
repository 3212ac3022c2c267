/*
 * A cubic curve: nrm values 0, 0.5 and 1 give -50, 0 and 50, and 0.75 gives 50 * 0.125 = 6.25. The
 * inverse takes the cube root of |nat| / 50 on each side of 0, in float.
 */
#include "engine/param/MapPseudoExp.h"

#include <cmath>

void MapPseudoExp::config (double /*val_min*/, double /*val_max*/) noexcept
{
	// Nothing to precompute.
}

double MapPseudoExp::conv_norm_to_nat (double nrm) const noexcept
{
	const double c = 2 * nrm - 1;

	return 50 * c * c * c;
}

double MapPseudoExp::conv_nat_to_norm (double nat) const noexcept
{
	if (nat == 0)
	{
		return 0.5;
	}
	if (nat > 0)
	{
		const float c = std::cbrt (float (nat / 50));
		return (c + 1.f) * 0.5f;
	}
	const float c = std::cbrt (float (-nat / 50));

	return 1.f - (c + 1.f) * 0.5f;
}
