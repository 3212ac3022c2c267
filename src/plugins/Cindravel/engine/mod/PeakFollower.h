#pragma once

#include <cmath>

// Peak follower of a rectified signal: one-pole attack, a hold that keeps
// the last peak for the hold time, then a one-pole release.
class PeakFollower
{
public:
	PeakFollower () noexcept;

	void set_sample_freq (float fs) noexcept;
	void set_attack (float t) noexcept;
	void set_hold (float t) noexcept;
	void set_release (float t) noexcept;
	void clear () noexcept;

	// Inline: it runs per frame inside the callers' loops.
	float process_sample (float x) noexcept;
	float get_val () const noexcept { return _val; }

private:
	void update_coefs () noexcept;

	float _sample_freq = 44100;
	float _time_atk = 0.005f;
	float _time_hold = 0.02f;
	float _time_rls = 0.25f;
	float _val = 0;
	float _coef_atk = 1;
	float _coef_rls = 1;
	int _hold_len = 0;
	int _hold_cnt = 0;
};

inline float PeakFollower::process_sample (float x) noexcept
{
	const float d = std::fabs (x) - _val;
	if (d > 0)
	{
		_hold_cnt = _hold_len;
		_val += d * _coef_atk;
	}
	else if (_hold_cnt <= 0)
	{
		_val += d * _coef_rls;
	}
	else
	{
		--_hold_cnt;
	}
	return _val;
}
