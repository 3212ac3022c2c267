/*
 * config stores ln (min) and the log span, so each conversion costs one exp or one log. With min 1
 * and max 100, 0.5 maps to 10.
 */
#include "engine/param/MapLog.h"

#include <cmath>

void MapLog::config (double val_min, double val_max) noexcept
{
	_b = std::log (val_min);
	_a = std::log (val_max) - _b;
	_a_inv = (_a != 0) ? 1 / _a : 0;
}

double MapLog::conv_norm_to_nat (double nrm) const noexcept
{
	return std::exp (nrm * _a + _b);
}

double MapLog::conv_nat_to_norm (double nat) const noexcept
{
	return (std::log (nat) - _b) * _a_inv;
}
