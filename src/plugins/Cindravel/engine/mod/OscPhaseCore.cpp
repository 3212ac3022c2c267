/*
 * Forwards rate, period, phase, chaos and sync to one chaotic phase generator, and keeps the warp,
 * sign and polarity that the derived shapes apply when read. Ticks move only the phase; each shape
 * computes its value on demand from get_warped_phase, while get_phase reports the unwarped phase.
 */
#include "engine/mod/OscPhaseCore.h"

double OscPhaseCore::get_warped_phase () const noexcept
{
	// Warping at read time lets phase-dist changes act at once without touching the generator.
	return _phase_dist.warp (_phase_gen.get_phase ());
}

double OscPhaseCore::apply_sign_polarity (double val) const noexcept
{
	// Inverted then made unipolar: -0.6 becomes 0.6, then 0.8.
	if (_sign_flag)
	{
		val = -val;
	}
	if (_polarity_flag)
	{
		val = (val + 1) * 0.5;
	}
	return val;
}

void OscPhaseCore::do_set_sample_freq (double fs) noexcept
{
	_phase_gen.set_sample_freq (fs);
}

void OscPhaseCore::do_set_period (double per) noexcept
{
	_phase_gen.set_period (per);
}

void OscPhaseCore::do_set_phase (double phase) noexcept
{
	_phase_gen.set_phase (phase);
}

void OscPhaseCore::do_set_chaos (double chaos) noexcept
{
	_phase_gen.set_chaos (chaos);
}

void OscPhaseCore::do_set_phase_dist (double amt) noexcept
{
	_phase_dist.set_phase_dist (amt);
}

void OscPhaseCore::do_set_phase_dist_offset (double ofs) noexcept
{
	_phase_dist.set_phase_dist_offset (ofs);
}

void OscPhaseCore::do_set_sign (bool inv_flag) noexcept
{
	_sign_flag = inv_flag;
}

void OscPhaseCore::do_set_polarity (bool unipolar_flag) noexcept
{
	_polarity_flag = unipolar_flag;
}

void OscPhaseCore::do_set_variation (int /*index*/, double /*val*/) noexcept
{
	// Plain shapes have no variation.
}

bool OscPhaseCore::do_is_using_variation (int /*index*/) const noexcept
{
	return false;
}

void OscPhaseCore::do_tick (int nbr_spl) noexcept
{
	_phase_gen.tick (nbr_spl);
}

double OscPhaseCore::do_get_phase () const noexcept
{
	return _phase_gen.get_phase ();
}

void OscPhaseCore::do_clear_buffers () noexcept
{
	_phase_gen.clear_buffers ();
}

void OscPhaseCore::do_sync_to_position (std::uint32_t pos) noexcept
{
	_phase_gen.sync_to_position (pos);
}
