#include "engine/mod/EventGenerator.h"

#include "engine/module/ProcInfo.h"

#include "nuk/math/MathConst.h"

#include <algorithm>
#include <cmath>

EventGenerator::EventGenerator ()
{
	const ParamDescSet &desc_set = _desc.use_desc_set ();
	_state_set.init (0, desc_set);
	_reader.init (_state_set);
	_state_set.set_nat (desc_set, EventGeneratorDesc::Param_SENSITIVITY, 8);
	_state_set.set_nat (desc_set, EventGeneratorDesc::Param_DENSITY, 0.5);
	_state_set.add_observer (EventGeneratorDesc::Param_SENSITIVITY, _flag_group);
	_state_set.add_observer (EventGeneratorDesc::Param_DENSITY, _flag_group);
	_flag_group.add_observer (_flag_module);
}

void EventGenerator::set_listener (int index, Listener &listener) noexcept
{
	if (index >= 0 && index < _max_nbr_listeners)
	{
		_listener_arr[std::size_t (index)] = &listener;
	}
}

void EventGenerator::clear_listener (int index) noexcept
{
	if (index >= 0 && index < _max_nbr_listeners)
	{
		_listener_arr[std::size_t (index)] = nullptr;
	}
}

double EventGenerator::do_get_param_val (int index) const noexcept
{
	if (index < 0 || index >= _state_set.get_nbr_param ())
	{
		return 0;
	}
	return _state_set.use_state (index).get_target ();
}

void EventGenerator::do_reset (double sample_freq, int /*max_block_size*/, int & /*latency*/)
{
	_sample_freq = float (sample_freq);
	_follower_fast.set_sample_freq (_sample_freq);
	_follower_slow.set_sample_freq (_sample_freq);
	update_params (true);
	_follower_fast.set_attack (0.015f);
	_follower_fast.set_hold (0);
	_follower_fast.set_release (0.015f);
	_follower_slow.set_attack (0.03f);
	_follower_slow.set_hold (0);
	_follower_slow.set_release (0.03f);
	_follower_fast.clear ();
	_follower_slow.clear ();
	_detector = 0;
	_state = 1;
}

int EventGenerator::do_process_block (const ProcInfo &proc) noexcept
{
	_reader.read_events (proc);
	_state_set.tick (proc.nbr_spl);
	update_params (false);
	if (_reader.has_clear_request ())
	{
		_follower_fast.clear ();
		_follower_slow.clear ();
		_detector = 0;
		_detect_pos = 0;
	}

	float trigger = 0;
	if (proc.nbr_chn_in > 0 && proc.src_arr != nullptr && proc.src_arr[0] != nullptr)
	{
		trigger = detect (proc.src_arr[0], proc.nbr_spl);
	}

	for (Listener *listener_ptr : _listener_arr)
	{
		if (listener_ptr != nullptr)
		{
			listener_ptr->on_trigger (trigger);
		}
	}

	return 0;
}

void EventGenerator::update_params (bool force_flag) noexcept
{
	_detect_pos = 0;
	if (! force_flag)
	{
		if (! _flag_module.get_state ())
		{
			return;
		}
		_flag_module.clear ();
		if (! _flag_group.get_state ())
		{
			return;
		}
		_flag_group.clear ();
	}

	_sensitivity = float (_state_set.get_nat (EventGeneratorDesc::Param_SENSITIVITY));
	_density = float (_state_set.get_nat (EventGeneratorDesc::Param_DENSITY));

	// One-pole low-pass from 1 Hz (density 0) to 1 kHz (density 1).
	const double ln_1000 = std::log (1000.0);
	const double f = 1000 * std::exp ((double (_density) - 1) * ln_1000);
	const double w = 2 - std::cos (2 * nuk::math::pi * f / double (_sample_freq));
	_coef = float (std::sqrt (w * w - 1) + 1 - w);
}

float EventGenerator::detect (const float src_ptr[], int nbr_spl) noexcept
{
	// The thresholds need testing only outside the inner band.
	const float skip_bound =
	    std::min (std::min (_thr_onset_on, _thr_onset_off), -std::min (_thr_release_on, _thr_release_off));

	// Local copies of the followers and the detector state stay in
	// registers for the block instead of going through memory every frame.
	PeakFollower follower_fast = _follower_fast;
	PeakFollower follower_slow = _follower_slow;
	const float sensitivity = _sensitivity;
	const float coef = _coef;
	const float thr_onset_on = _thr_onset_on;
	const float thr_onset_off = _thr_onset_off;
	const float thr_release_on = _thr_release_on;
	const float thr_release_off = _thr_release_off;
	int detect_state = _detect_state;
	int detect_pos = _detect_pos;

	float trigger = 0;
	float y = _detector;
	for (int pos = 0; pos < nbr_spl; ++pos)
	{
		// The offset keeps the followers out of denormals in silence.
		const float e = std::fabs (src_ptr[pos] + 1e-18f);
		const float fast = follower_fast.process_sample (e);
		const float slow = follower_slow.process_sample (e);
		y += ((fast - slow) * sensitivity - y) * coef;

		if (pos < nbr_spl - 1 && std::fabs (y) < skip_bound)
		{
			continue;
		}
		detect_pos = pos;

		if (y > thr_onset_on)
		{
			if (detect_state != DetectState_ABOVE)
			{
				detect_state = DetectState_ABOVE;
				trigger = 1;
			}
		}
		else if (y < thr_onset_off && detect_state == DetectState_ABOVE)
		{
			detect_state = DetectState_NEUTRAL;
		}

		if (y < thr_release_on)
		{
			if (detect_state != DetectState_BELOW)
			{
				detect_state = DetectState_BELOW;
				trigger = -1;
			}
		}
		else if (y > thr_release_off && detect_state == DetectState_BELOW)
		{
			detect_state = DetectState_NEUTRAL;
		}
	}
	_follower_fast = follower_fast;
	_follower_slow = follower_slow;
	_detect_state = detect_state;
	_detect_pos = detect_pos;
	_detector = y;

	if (_density < 0.25f && trigger < 0)
	{
		trigger = 0;
	}

	return trigger;
}
