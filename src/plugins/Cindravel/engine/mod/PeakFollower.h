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

	// Without a hold, and none running, a frame is only
	// value += d · (d > 0 ? attack : release) coefficient, d = x - value: a
	// caller's own loop may then run it with these and store the value
	// back.
	bool is_holdless () const noexcept { return _hold_len == 0 && _hold_cnt <= 0; }
	float get_coef_atk () const noexcept { return _coef_atk; }
	float get_coef_rls () const noexcept { return _coef_rls; }
	void set_val (float val) noexcept { _val = val; }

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
