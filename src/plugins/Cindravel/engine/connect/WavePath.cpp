#include "engine/connect/WavePath.h"

#include <cmath>

double WavePath::shape (double x) const noexcept
{
	if (x < val_min)
	{
		return 0;
	}
	if (x > val_max)
	{
		return 1;
	}

	// Here val_min <= x <= val_max, so the range is empty only when both ends
	// equal x: the macro sits on the threshold and has not moved anything yet.
	const double span = val_max - val_min;
	if (! (span > 0))
	{
		return 0;
	}
	const double t = (x - val_min) / span;
	const double sign_t = (t < 0) ? -1.0 : 1.0;

	switch (curve)
	{
	case Curve_LINEAR:
		return t;
	case Curve_SQUARE:
		return std::fabs (t) * t;
	case Curve_CUBIC:
		return t * t * t;
	case Curve_SQUARE_INV:
	{
		const float r = 1.0f - float (std::fabs (t));
		return sign_t * double (1.0f - r * r);
	}
	case Curve_CUBIC_INV:
	{
		const float r = 1.0f - float (std::fabs (t));
		return sign_t * double (1.0f - r * r * r);
	}
	default:
		return 0;
	}
}
