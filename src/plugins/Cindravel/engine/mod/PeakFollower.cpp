/*
 * Setters store a time or the sample rate and recompute both one-pole coefficients and the hold
 * length together, so settings may arrive in any order.
 */
#include "engine/mod/PeakFollower.h"

#include "engine/mod/FollowerCoefs.h"

#include <cmath>

PeakFollower::PeakFollower () noexcept
{
	// Without this call, the coefficients of 1 and hold length of 0 ignore the default times.
	update_coefs ();
}

void PeakFollower::set_sample_freq (float fs) noexcept
{
	_sample_freq = fs;
	update_coefs ();
}

void PeakFollower::set_attack (float t) noexcept
{
	_time_atk = t;
	update_coefs ();
}

void PeakFollower::set_hold (float t) noexcept
{
	_time_hold = t;
	update_coefs ();
}

void PeakFollower::set_release (float t) noexcept
{
	_time_rls = t;
	update_coefs ();
}

void PeakFollower::clear () noexcept
{
	_val = 0;
	_hold_cnt = _hold_len;
}

void PeakFollower::update_coefs () noexcept
{
	_coef_atk = follower_coefs::compute_coef (_time_atk, _sample_freq);
	_coef_rls = follower_coefs::compute_coef (_time_rls, _sample_freq);
	_hold_len = follower_coefs::compute_len (_time_hold, _sample_freq);
}
