/*
 * Adds a slot-chosen offset to a slow phase and sines the warped sum on each read. update
 * rederives both steps, the slot count and the offset whenever period, rate or a variation
 * changes, and tick only advances the phase and the slot counter.
 */
#include "engine/mod/OscNPhase.h"

#include "engine/mod/LfoMath.h"

#include <cmath>

OscNPhase::OscNPhase (bool biphase_flag) noexcept
: _biphase_flag (biphase_flag)
{
	update ();
}

void OscNPhase::do_set_sample_freq (double fs) noexcept
{
	_sample_freq = fs;
	update ();
}

void OscNPhase::do_set_period (double per) noexcept
{
	_period = per;
	update ();
}

void OscNPhase::do_set_phase (double phase) noexcept
{
	_phase = phase;
	// Example: 4 slots, speed 1 and phase 0.5 give slot count 2.
	_slot_cnt = double (_speed) * phase * _nbr_slots;
}

void OscNPhase::do_set_chaos (double /*chaos*/) noexcept
{
	// No chaos on this shape.
}

void OscNPhase::do_set_phase_dist (double amt) noexcept
{
	_phase_dist.set_phase_dist (amt);
}

void OscNPhase::do_set_phase_dist_offset (double ofs) noexcept
{
	_phase_dist.set_phase_dist_offset (ofs);
}

void OscNPhase::do_set_sign (bool inv_flag) noexcept
{
	_sign_flag = inv_flag;
}

void OscNPhase::do_set_polarity (bool unipolar_flag) noexcept
{
	_polarity_flag = unipolar_flag;
}

void OscNPhase::do_set_variation (int index, double val) noexcept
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
	update ();
}

bool OscNPhase::do_is_using_variation (int index) const noexcept
{
	return (index == 0 || index == 1);
}

void OscNPhase::do_tick (int nbr_spl) noexcept
{
	_phase += nbr_spl * _phase_step;
	if (_phase >= 1)
	{
		// Whole cycles are removed, since one block may pass more than one.
		_phase -= std::floor (_phase);
	}
	_slot_cnt += nbr_spl * _slot_step;
	if (_slot_cnt >= _nbr_slots)
	{
		_slot_cnt = std::fmod (_slot_cnt, double (_nbr_slots));
	}
}

double OscNPhase::do_get_val () const noexcept
{
	// With 8 slots, count 3.7 and phase 0.9 give 0.375 + 0.9 = 1.275, wrapped to 0.275.
	double b = std::floor (_slot_cnt) * _slot_phase_inc + _phase;
	while (b >= 1)
	{
		b -= 1;
	}
	double v = lfo_math::sine_approx (_phase_dist.warp (b));
	if (_sign_flag)
	{
		v = -v;
	}
	if (_polarity_flag)
	{
		v = (v + 1) * 0.5;
	}
	return v;
}

double OscNPhase::do_get_phase () const noexcept
{
	return _phase;
}

void OscNPhase::do_clear_buffers () noexcept
{
	// Nothing transient besides the phase, which stays.
}

void OscNPhase::do_sync_to_position (std::uint32_t /*pos*/) noexcept
{
	// The slot pattern spans several periods and is not tied to the
	// transport: this shape keeps running freely.
}

void OscNPhase::update () noexcept
{
	// About 2^(8·time): speed 1 at time 0, 256 at time 1.
	_speed = lfo_math::exp2_approx (8.f * float (_time));
	if (_biphase_flag)
	{
		_nbr_slots = 2;
		_slot_phase_inc = _shape;
	}
	else
	{
		// Shape rounded to 2...8 slots: 0 gives 2, 0.5 gives 5, 1 gives 8.
		_nbr_slots = int (std::floor (6 * _shape + 2 + 0.5));
		_slot_phase_inc = 1.0 / _nbr_slots;
	}
	const double h = _period * _sample_freq;
	// One phase cycle takes N periods; doubling it for biphase, whose N is 2, makes it one period.
	_phase_step = 1.0 / (_nbr_slots * h);
	if (_biphase_flag)
	{
		_phase_step *= 2;
	}
	_slot_step = double (_speed) / h;
}
