/*
 * Setters keep the per-frame step at 1 / (rate · period); a sync restores the last set phase.
 */
#include "engine/mod/PhaseGen.h"

#include <cmath>

void PhaseGen::set_sample_freq (double fs) noexcept
{
	_sample_freq = fs;
	update_step ();
}

void PhaseGen::set_period (double per) noexcept
{
	_period = per;
	update_step ();
}

void PhaseGen::set_phase (double phase) noexcept
{
	_phase = phase;
	_phase_offset = phase;
}

void PhaseGen::sync_to_position (std::uint32_t pos) noexcept
{
	_phase = _phase_offset;
	_pending_spl = double (pos);
}

void PhaseGen::update_step () noexcept
{
	// 48000 Hz and 0.5 s give a step of 1/24000.
	_step = 1.0 / (_sample_freq * _period);
}
