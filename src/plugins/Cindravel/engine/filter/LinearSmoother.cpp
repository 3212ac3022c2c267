/*
 * set_target derives a per-frame step from the current value; advance walks it by frames and jump
 * lands it on the target.
 */
#include "engine/filter/LinearSmoother.h"

#include "nuk/dsp/LinearMove.h"

void LinearSmoother::set_sample_freq (float fs) noexcept
{
	// Keeps the remaining glide's seconds: going from 44100 to 88200 Hz halves the step.
	_step *= double (_sample_freq) / double (fs);
	_sample_freq = fs;
	_len_spl = double (_time) * double (_sample_freq);
}

void LinearSmoother::set_target (float x) noexcept
{
	_target = x;
	if (_time != 0)
	{
		_start = float (_current);
		_step = (double (x) - _current) / _len_spl;
	}
	else
	{
		_current = x;
		_start = x;
		_step = 0;
	}
}

void LinearSmoother::advance (int nbr_spl) noexcept
{
	nuk::dsp::advance_move (_current, _start, _step, _target, nbr_spl);
}

void LinearSmoother::jump () noexcept
{
	nuk::dsp::end_move (_current, _start, _step, _target);
}
