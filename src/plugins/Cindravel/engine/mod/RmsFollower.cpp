#include "engine/mod/RmsFollower.h"

#include "engine/mod/FollowerCoefs.h"

#include <cmath>

RmsFollower::RmsFollower() noexcept
{
	update_coefs();
}

void RmsFollower::set_sample_freq(float fs) noexcept
{
	_sample_freq = fs;
	update_coefs();
}

void RmsFollower::set_attack(float t) noexcept
{
	_time_atk = t;
	update_coefs();
}

void RmsFollower::set_hold(float t) noexcept
{
	_time_hold = t;
	update_coefs();
}

void RmsFollower::set_release(float t) noexcept
{
	_time_rls = t;
	update_coefs();
}

void RmsFollower::clear() noexcept
{
	_val = 0;
	_hold_cnt = _hold_len;
}

float RmsFollower::process(const float src_ptr[], int nbr_spl) noexcept
{
	if (nbr_spl > 0)
	{
		for (int pos = 0; pos < nbr_spl - 1; ++pos)
		{
			process_sample(src_ptr[pos]);
		}
		if (std::fpclassify(_val) == FP_SUBNORMAL)
		{
			_val = 0;
		}
		process_sample(src_ptr[nbr_spl - 1]);
	}
	return std::sqrt(_val);
}

void RmsFollower::process_sample(float x) noexcept
{
	const float d = x * x - _val;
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
		-- _hold_cnt;
	}
}

void RmsFollower::update_coefs() noexcept
{
	_coef_atk = follower_coefs::compute_coef(_time_atk, _sample_freq);
	_coef_rls = follower_coefs::compute_coef(_time_rls, _sample_freq);
	_hold_len = follower_coefs::compute_len(_time_hold, _sample_freq);
}
