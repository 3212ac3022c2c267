#include "engine/mod/RmsFollower.h"

#include "engine/mod/FollowerCoefs.h"

#include <cmath>
#include <limits>

#if defined(__SSE2__) || defined(_M_X64)
#include <xmmintrin.h>
#endif

RmsFollower::RmsFollower () noexcept
{
	update_coefs ();
}

void RmsFollower::set_sample_freq (float fs) noexcept
{
	_sample_freq = fs;
	update_coefs ();
}

void RmsFollower::set_attack (float t) noexcept
{
	_time_atk = t;
	update_coefs ();
}

void RmsFollower::set_hold (float t) noexcept
{
	_time_hold = t;
	update_coefs ();
}

void RmsFollower::set_release (float t) noexcept
{
	_time_rls = t;
	update_coefs ();
}

void RmsFollower::clear () noexcept
{
	_val = 0;
	_hold_cnt = _hold_len;
}

float RmsFollower::process (const float src_ptr[], int nbr_spl) noexcept
{
	if (nbr_spl > 0)
	{
		// The state lives in locals for the block: eight followers run this
		// every sub-block, and members would be stored and reloaded on every
		// frame.
		float val = _val;
		int hold_cnt = _hold_cnt;
		const auto step = [&] (float x) noexcept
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
				--hold_cnt;
			}
		};
		const int end = nbr_spl - 1;
		int pos = 0;
#if defined(__SSE2__) || defined(_M_X64)
		// While the hold lasts the value stands still, so four frames at a
		// time are only searched for the next rise: each lane computes the
		// d the scalar step computes. A rise is left to the scalar step.
		// A group may take in the last frame: held, it leaves the value as
		// it is, so the flush below may as well come after it.
		const __m128 zero = _mm_setzero_ps ();
		while (pos + 4 <= nbr_spl)
		{
			if (hold_cnt < 4)
			{
				step (src_ptr[pos]);
				++pos;
				continue;
			}
			const __m128 x = _mm_loadu_ps (src_ptr + pos);
			const __m128 d = _mm_sub_ps (_mm_mul_ps (x, x), _mm_set1_ps (val));
			const int rise_mask = _mm_movemask_ps (_mm_cmpgt_ps (d, zero));
			if (rise_mask == 0)
			{
				hold_cnt -= 4;
				pos += 4;
				continue;
			}
			int nbr_held = 0;
			while ((rise_mask & (1 << nbr_held)) == 0)
			{
				++nbr_held;
			}
			hold_cnt -= nbr_held;
			pos += nbr_held;
			if (pos == end)
			{
				break;
			}
			step (src_ptr[pos]);
			++pos;
		}
#endif
		for (; pos < end; ++pos)
		{
			step (src_ptr[pos]);
		}
		// Subnormal: neither zero nor as large as the smallest normal.
		if (std::fabs (val) < std::numeric_limits<float>::min () && val != 0)
		{
			val = 0;
		}
		if (pos == end)
		{
			step (src_ptr[end]);
		}
		_val = val;
		_hold_cnt = hold_cnt;
	}
	return std::sqrt (_val);
}

void RmsFollower::update_coefs () noexcept
{
	_coef_atk = follower_coefs::compute_coef (_time_atk, _sample_freq);
	_coef_rls = follower_coefs::compute_coef (_time_rls, _sample_freq);
	_hold_len = follower_coefs::compute_len (_time_hold, _sample_freq);
}
