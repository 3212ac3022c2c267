/*
 * Turns an amount into a two-segment linear warp and applies it around an offset.
 */
#include "engine/mod/PhaseDist.h"

void PhaseDist::set_phase_dist (double amt) noexcept
{
	// At 0.5 both slopes are 1 with no shift, so amounts this close skip the warp.
	if (amt > 0.49995 && amt < 0.50005)
	{
		_active_flag = false;
		return;
	}
	_active_flag = true;
	// Near 0 and 1 the formulas divide by almost zero, so fixed segments stand in.
	if (amt < 0.0001)
	{
		_knee = 0;
		_slope_1 = 1;
		_shift = 1;
		_slope_2 = 0.5;
	}
	else if (amt > 0.9999)
	{
		_knee = 1;
		_slope_1 = 0.5;
		_shift = 0;
		_slope_2 = 1;
	}
	else
	{
		_knee = amt;
		_slope_1 = 1 / (2 * amt);
		_shift = 1 - 2 * amt;
		_slope_2 = 1 / (2 * (1 - amt));
	}
}

void PhaseDist::set_phase_dist_offset (double ofs) noexcept
{
	_offset = ofs;
}

double PhaseDist::warp (double phase) const noexcept
{
	if (! _active_flag)
	{
		return phase;
	}
	double a = phase - _offset;
	if (a < 0)
	{
		a += 1;
	}
	// Amount 0.25: slope 2 reaches 0.5 at the knee, then (a + 0.5)·2/3 runs on to 1.
	a = (a < _knee) ? a * _slope_1 : (a + _shift) * _slope_2;
	a += _offset;
	if (a >= 1)
	{
		a -= 1;
	}
	return a;
}
