#pragma once

// Follower of the mean square: the peak follower's attack, hold and
// release applied to x^2, answering the square root.
class RmsFollower
{
public:
	RmsFollower () noexcept;

	void set_sample_freq (float fs) noexcept;
	void set_attack (float t) noexcept;
	void set_hold (float t) noexcept;
	void set_release (float t) noexcept;
	void clear () noexcept;

	// Runs the block and returns the root of the last mean square.
	float process (const float src_ptr[], int nbr_spl) noexcept;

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
