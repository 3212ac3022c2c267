/*
 * Derives the per-frame step of a linear move from inertia time and sample rate, and leaves
 * advancing and landing on the target to the shared move helpers.
 */
#include "nuk/dsp/InertiaLin.h"

#include "nuk/dsp/LinearMove.h"

namespace nuk
{
namespace dsp
{

void InertiaLin::set_inertia_time (double t) noexcept
{
	_time = (t > 0) ? t : 0;
	update_factor ();
}

void InertiaLin::set_sample_freq (double sample_freq) noexcept
{
	if (sample_freq > 0)
	{
		// Rescales the step to keep the speed per second: going from 44100 to 88200 halves it.
		_step *= _sample_freq / sample_freq;
		_sample_freq = sample_freq;
		update_factor ();
	}
}

void InertiaLin::set_target (double val) noexcept
{
	if (_time <= 0)
	{
		_val = val;
		_step = 0;
	}
	else
	{
		// factor is 1 / (time * rate), so any distance takes time * rate frames: 0.01 s at 44100
		// Hz is 441 frames.
		const double step_new = (val - _val) * _factor;
		if (_target != _start)
		{
			const bool reverse_flag = (step_new < 0) != (_step < 0);
			const bool faster_flag = (step_new * step_new > _step * _step);
			if (reverse_flag || faster_flag)
			{
				_step = step_new;
			}
		}
		else
		{
			_step = step_new;
		}
	}
	_start = _val;
	_target = val;
}

void InertiaLin::tick (int nbr_spl) noexcept
{
	advance_move (_val, _start, _step, _target, nbr_spl);
}

void InertiaLin::jump_to_target () noexcept
{
	end_move (_val, _start, _step, _target);
}

void InertiaLin::update_factor () noexcept
{
	_factor = (_time > 0) ? 1.0 / (_time * _sample_freq) : 0;
}

} // namespace dsp
} // namespace nuk
