/*
 * Advances a linear envelope a block at a time. Each stage has a frame count and a per-frame step;
 * when the count runs out, end_stage snaps the value to the stage's target and sets up the next
 * stage. Idle has an INT_MAX count and a zero step, so it costs nothing.
 */
#include "engine/mod/AdsrGenerator.h"

#include <algorithm>
#include <cmath>

void AdsrGenerator::start_attack () noexcept
{
	_stage = Stage_ATTACK;
	_frames_left = compute_len (_time_atk, _sample_freq);
	// Starting from 0.5, with 0.01 s at 44100 Hz, the attack takes 441 frames with a step of 0.5 /
	// 441.
	_step = (1 - _val) / _frames_left;
}

void AdsrGenerator::release () noexcept
{
	// The envelope has no note-off: its sustain ends by time.
}

void AdsrGenerator::clear () noexcept
{
	_frames_left = INT_MAX;
	_stage = Stage_IDLE;
	_val = 0;
	_step = 0;
}

void AdsrGenerator::process (int nbr_spl) noexcept
{
	// Frame by frame, a stage at a time; flat stages (sustain, idle) cost
	// nothing per frame.
	while (nbr_spl > 0)
	{
		// Every stage count is at least 1, so len is positive and the loop always ends.
		const int len = std::min (nbr_spl, _frames_left);
		if (_step != 0)
		{
			for (int pos = 0; pos < len; ++pos)
			{
				_val += _step;
			}
		}
		_frames_left -= len;
		nbr_spl -= len;
		if (_frames_left <= 0)
		{
			end_stage ();
		}
	}
}

int AdsrGenerator::compute_len (float t, float fs) noexcept
{
	// Times too short for one frame, including 0, still give one frame.
	return std::max (1, int (t * fs));
}

void AdsrGenerator::end_stage () noexcept
{
	switch (_stage)
	{
	case Stage_ATTACK:
		_val = 1;
		_stage = Stage_DECAY;
		_frames_left = compute_len (_time_dcy, _sample_freq);
		_step = (_sus_lvl - 1) / _frames_left;
		break;
	case Stage_DECAY:
		_val = _sus_lvl;
		_step = 0;
		_stage = Stage_SUSTAIN;
		_frames_left = compute_len (_time_sus, _sample_freq);
		break;
	case Stage_SUSTAIN:
		// A sustain level of zero leaves nothing to release, so the envelope goes straight to
		// idle.
		if (std::fabs (_val) < 1e-9)
		{
			go_idle ();
		}
		else
		{
			_stage = Stage_RELEASE;
			_frames_left = compute_len (_time_rls, _sample_freq);
			_step = -_val / _frames_left;
		}
		break;
	case Stage_RELEASE:
		go_idle ();
		break;
	default:
		_frames_left = INT_MAX;
		break;
	}
}

void AdsrGenerator::go_idle () noexcept
{
	_val = 0;
	_step = 0;
	_stage = Stage_IDLE;
	_frames_left = INT_MAX;
}
