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
		// The state lives in locals for the block: eight followers run this
		// every sub-block, and members would be stored and reloaded on every
		// frame.
		float val = _val;
		int hold_cnt = _hold_cnt;
		const auto step = [&](float x) noexcept
		{
			const float d = x * x - val;
			if (d > 0)
			{
				hold_cnt = _hold_len;
				val += d * _coef_atk;
			}
			else if (hold_cnt <= 0)
			{
				val += d * _coef_rls;
			}
			else
			{
				-- hold_cnt;
			}
		};
		for (int pos = 0; pos < nbr_spl - 1; ++pos)
		{
			step(src_ptr[pos]);
		}
		if (std::fpclassify(val) == FP_SUBNORMAL)
		{
			val = 0;
		}
		step(src_ptr[nbr_spl - 1]);
		_val = val;
		_hold_cnt = hold_cnt;
	}
	return std::sqrt(_val);
}

void RmsFollower::update_coefs() noexcept
{
	_coef_atk = follower_coefs::compute_coef(_time_atk, _sample_freq);
	_coef_rls = follower_coefs::compute_coef(_time_rls, _sample_freq);
	_hold_len = follower_coefs::compute_len(_time_hold, _sample_freq);
}
