/*
 * Wraps a PhaseGen and lays random bursts over its phase. Tick steps the plain phase, counts
 * frames up to the burst interval, starts a burst there and moves it from position -1 to 1.
 * Get_phase adds the burst value and wraps the sum. Period and rate changes restart the interval
 * count.
 */
#include "engine/mod/PhaseGenChaos.h"

#include "engine/mod/LfoMath.h"

#include <algorithm>
#include <cmath>

void PhaseGenChaos::set_sample_freq (double fs) noexcept
{
	_phase_gen.set_sample_freq (fs);
	update_interval ();
}

void PhaseGenChaos::set_period (double per) noexcept
{
	_phase_gen.set_period (per);
	update_interval ();
}

void PhaseGenChaos::set_phase (double phase) noexcept
{
	_phase_gen.set_phase (phase);
}

void PhaseGenChaos::sync_to_position (std::uint32_t pos) noexcept
{
	_phase_gen.sync_to_position (pos);
}

void PhaseGenChaos::set_chaos (double chaos) noexcept
{
	// Chaos 0.5 gives density 128, and each burst compares a draw's low byte with it, so about
	// half are extra cycles.
	_density = int (std::floor (chaos * 256));
	if (_density <= 0)
	{
		_burst_flag = false;
		_burst_pos = 0;
		_burst_val = 0;
	}
}

void PhaseGenChaos::clear_buffers () noexcept
{
	_burst_flag = false;
	_interval_cnt = 0;
	_burst_pos = 0;
	_burst_speed = 0;
	_burst_val = 0;
}

void PhaseGenChaos::tick (int nbr_spl) noexcept
{
	_phase_gen.tick (nbr_spl);
	if (_density <= 0)
	{
		return;
	}

	int used = 0;
	while (! _burst_flag && used < nbr_spl)
	{
		// The count stops at the interval even if the block has frames left.
		const int m = std::min (_burst_interval - _interval_cnt, nbr_spl - used);
		_interval_cnt += m;
		if (_interval_cnt >= _burst_interval)
		{
			// The frames that reached the interval already belong to the burst.
			_interval_cnt = 0;
			start_burst ();
		}
		else
		{
			used += m;
		}
	}

	// Only the frames from the burst's start move it, and it ends once past 1.
	_burst_pos += double (nbr_spl - used) * _burst_speed;
	if (_burst_pos > 1)
	{
		_burst_flag = false;
		_burst_speed = 0;
		_burst_pos = 0;
		_burst_val = 0;
		_interval_cnt = 0;
		return;
	}

	if (_burst_flag)
	{
		update_burst_val ();
	}
}

double PhaseGenChaos::get_phase () const noexcept
{
	double phase = _phase_gen.get_phase ();
	if (_density <= 0)
	{
		return phase;
	}
	// Adding 1 keeps the sum non-negative for burst values down to -1, so the loop only subtracts.
	phase += _burst_val + 1;
	while (phase >= 1)
	{
		phase -= 1;
	}
	return phase;
}

void PhaseGenChaos::update_interval () noexcept
{
	const double per = float (_phase_gen.get_period ());
	// One second at 48000 Hz gives 32000 frames.
	_burst_interval = int (std::floor (per * _phase_gen.get_sample_freq () * double (0.6666667f) + 0.5));
	_interval_cnt = 0;
}

void PhaseGenChaos::start_burst () noexcept
{
	constexpr float scale_31 = 1.f / 2147483648.f;

	const float u = float (lfo_math::minstd_next (_rnd_state)) * scale_31;
	// g runs from 0.25 at u = 0 to 4 at u = 1. The burst covers 2 at speed 2 / (period · rate ·
	// g), so it lasts g periods.
	const float g = ((2.1875f * u + 1.25f) * u + 0.3125f) * u + 0.25f;
	_burst_pos = -1;
	_burst_speed = 2.f / (float (_phase_gen.get_period ()) * float (_phase_gen.get_sample_freq ()) * g);

	const std::uint32_t r2 = lfo_math::minstd_next (_rnd_state);
	_burst_type = (int (r2 & 0xFFu) < _density) ? _burst_extra_cycle : _burst_bump;
	if (_burst_type == _burst_bump)
	{
		const float a = float (lfo_math::minstd_next (_rnd_state)) * scale_31;
		_bump_amp = a * a;
	}
	if (g < 1 && _burst_type == _burst_extra_cycle)
	{
		// A fast extra cycle always runs forwards.
		_burst_sign = 0;
	}
	else
	{
		_burst_sign = int (lfo_math::minstd_next (_rnd_state) & 1u);
	}
	_burst_val = 0;
	_burst_flag = true;
}

void PhaseGenChaos::update_burst_val () noexcept
{
	const double z = _burst_pos;
	const double z2 = z * z;
	double v = 0;
	if (_burst_type == _burst_bump)
	{
		const double w = 1 - z2;
		v = w * w * _bump_amp;
	}
	else
	{
		// Rises from 0 at z = -1 to 1 at z = 1, one whole cycle once wrapped, while the bump is 0
		// at both ends.
		v = (3 - z2) * z / 4 + 0.5;
	}
	_burst_val = (_burst_sign == 1) ? -v : v;
}
