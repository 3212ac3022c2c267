#include "engine/mod/EventGenerator.h"

#include "engine/module/ProcInfo.h"

#include "nuk/math/MathConst.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__) || defined(_M_X64)
#include <xmmintrin.h>
#endif

#if defined(__SSE2__) || defined(_M_X64)
namespace
{

template <int LANE>
inline __m128 bcast (__m128 v) noexcept
{
	return _mm_shuffle_ps (v, v, _MM_SHUFFLE (LANE, LANE, LANE, LANE));
}

} // namespace
#endif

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

void EventGenerator::set_detection (bool flag) noexcept
{
	if (flag && ! _detect_flag)
	{
		_follower_fast.clear ();
		_follower_slow.clear ();
		_detector = 0;
		_detect_state = DetectState_NEUTRAL;
	}
	_detect_flag = flag;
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
	update_linear ();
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
	}

	float trigger = 0;
	if (_detect_flag && proc.nbr_chn_in > 0 && proc.src_arr != nullptr && proc.src_arr[0] != nullptr)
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
	if (_linear_flag)
	{
		update_step_4 (_follower_fast.get_coef_atk (), _follower_slow.get_coef_atk ());
	}
}

// The followers' settings change only in a reset, and a frame without a
// hold never starts one (clear and process_sample set the hold count to the
// hold length, 0).
void EventGenerator::update_linear () noexcept
{
	_linear_flag = _follower_fast.is_holdless () && _follower_slow.is_holdless () &&
	               _follower_fast.get_coef_atk () == _follower_fast.get_coef_rls () &&
	               _follower_slow.get_coef_atk () == _follower_slow.get_coef_rls ();
	if (_linear_flag)
	{
		update_step_4 (_follower_fast.get_coef_atk (), _follower_slow.get_coef_atk ());
	}
}

float EventGenerator::detect (const float src_ptr[], int nbr_spl) noexcept
{
	// The followers as reset sets them, without a hold and with the same
	// coefficient for attack and release: a frame is then only
	// value += (e - value) · coefficient, with no choice to make. Such a
	// choice, a branch per frame on the rectified signal, was a coin toss
	// that cost more than the rest of the detection. Both followers run
	// side by side, each lane computing what the follower computes.
	if (_linear_flag)
	{
		const float coef_fast = _follower_fast.get_coef_atk ();
		const float coef_slow = _follower_slow.get_coef_atk ();
#if defined(__SSE2__) || defined(_M_X64)
		if (nbr_spl >= 4)
		{
			return detect_by_4 (src_ptr, nbr_spl);
		}
		const __m128 coef = _mm_setr_ps (coef_fast, coef_slow, 0, 0);
		__m128 val = _mm_setr_ps (_follower_fast.get_val (), _follower_slow.get_val (), 0, 0);
		const float trigger = detect_with (
		    [&] (float e) noexcept
		    {
			    val = _mm_add_ps (val, _mm_mul_ps (_mm_sub_ps (_mm_set1_ps (e), val), coef));
			    return _mm_cvtss_f32 (_mm_sub_ss (val, _mm_shuffle_ps (val, val, _MM_SHUFFLE (1, 1, 1, 1))));
		    },
		    src_ptr, nbr_spl);
		alignas (16) float val_arr[4];
		_mm_store_ps (val_arr, val);
		_follower_fast.set_val (val_arr[0]);
		_follower_slow.set_val (val_arr[1]);
#else
		float fast = _follower_fast.get_val ();
		float slow = _follower_slow.get_val ();
		const float trigger = detect_with (
		    [&] (float e) noexcept
		    {
			    fast += (e - fast) * coef_fast;
			    slow += (e - slow) * coef_slow;
			    return fast - slow;
		    },
		    src_ptr, nbr_spl);
		_follower_fast.set_val (fast);
		_follower_slow.set_val (slow);
#endif
		return trigger;
	}

	// Local copies stay in registers for the block instead of going
	// through memory every frame.
	PeakFollower follower_fast = _follower_fast;
	PeakFollower follower_slow = _follower_slow;
	const float trigger = detect_with (
	    [&] (float e) noexcept
	    {
		    const float fast = follower_fast.process_sample (e);
		    const float slow = follower_slow.process_sample (e);
		    return fast - slow;
	    },
	    src_ptr, nbr_spl);
	_follower_fast = follower_fast;
	_follower_slow = follower_slow;
	return trigger;
}

// One frame of the hysteresis: the state after y, and the trigger it gives.
void EventGenerator::step_state (float y, int &detect_state, float &trigger) const noexcept
{
	if (y > _thr_onset_on)
	{
		if (detect_state != DetectState_ABOVE)
		{
			detect_state = DetectState_ABOVE;
			trigger = 1;
		}
	}
	else if (y < _thr_onset_off && detect_state == DetectState_ABOVE)
	{
		detect_state = DetectState_NEUTRAL;
	}

	if (y < _thr_release_on)
	{
		if (detect_state != DetectState_BELOW)
		{
			detect_state = DetectState_BELOW;
			trigger = -1;
		}
	}
	else if (y > _thr_release_off && detect_state == DetectState_BELOW)
	{
		detect_state = DetectState_NEUTRAL;
	}
}

// follow (e): both followers take the rectified frame; returns fast - slow.
template <class FOLLOW>
float EventGenerator::detect_with (FOLLOW follow, const float src_ptr[], int nbr_spl) noexcept
{
	const float sensitivity = _sensitivity;
	const float coef = _coef;
	int detect_state = _detect_state;
	float trigger = 0;
	float y = _detector;
	for (int pos = 0; pos < nbr_spl; ++pos)
	{
		// The offset keeps the followers out of denormals in silence.
		const float e = std::fabs (src_ptr[pos] + 1e-18f);
		y += (follow (e) * sensitivity - y) * coef;
		// The last frame always: a settled detector goes back to neutral.
		if (std::fabs (y) >= _skip_bound || pos == nbr_spl - 1)
		{
			step_state (y, detect_state, trigger);
		}
	}
	_detect_state = detect_state;
	_detector = y;

	if (_density < 0.25f && trigger < 0)
	{
		trigger = 0;
	}

	return trigger;
}

void EventGenerator::update_step_4 (float coef_fast, float coef_slow) noexcept
{
	Step4 &st = _step_4;
	if (st._coef_fast == coef_fast && st._coef_slow == coef_slow && st._coef == _coef &&
	    st._sensitivity == _sensitivity)
	{
		return;
	}
	st._coef_fast = coef_fast;
	st._coef_slow = coef_slow;
	st._coef = _coef;
	st._sensitivity = _sensitivity;
	// The system is linear: each share is its response to a unit input or
	// a unit state, all else zero, over four frames.
	const auto run = [&] (const double state_arr[3], const double in_arr[4], float y_arr[4], float end_arr[4])
	{
		double fast = state_arr[0];
		double slow = state_arr[1];
		double y = state_arr[2];
		for (int i = 0; i < 4; ++i)
		{
			fast += (in_arr[i] - fast) * double (coef_fast);
			slow += (in_arr[i] - slow) * double (coef_slow);
			y += ((fast - slow) * double (_sensitivity) - y) * double (_coef);
			y_arr[i] = float (y);
		}
		end_arr[0] = float (fast);
		end_arr[1] = float (slow);
		end_arr[2] = float (y);
		end_arr[3] = 0;
	};
	for (int j = 0; j < 4; ++j)
	{
		const double state_arr[3] = { 0, 0, 0 };
		double in_arr[4] = { 0, 0, 0, 0 };
		in_arr[j] = 1;
		run (state_arr, in_arr, st._y_in_arr[j], st._s_in_arr[j]);
	}
	for (int k = 0; k < 3; ++k)
	{
		double state_arr[3] = { 0, 0, 0 };
		state_arr[k] = 1;
		const double in_arr[4] = { 0, 0, 0, 0 };
		run (state_arr, in_arr, st._y_state_arr[k], st._s_state_arr[k]);
	}
}

// The same followers and detector as detect_with computes them frame by
// frame, four frames at a time. Together they are a linear system of three
// states: over four frames, the detector's values and the states after
// them are sums of shares of the four inputs and of the three states. One
// frame waited on three dependent operations per one-pole; four frames
// now wait on a multiplication and two additions. The values differ from
// the frame by frame ones by rounding only.
float EventGenerator::detect_by_4 (const float src_ptr[], int nbr_spl) noexcept
{
#if defined(__SSE2__) || defined(_M_X64)
	const Step4 *st_ptr = &_step_4;
	int detect_state = _detect_state;
	float trigger = 0;
	// Σ share[j] · in[j] + Σ share[k] · state[k], the states' shares added
	// last: the next group waits on them only.
	const auto apply = [] (const float in_share[4][4], const float state_share[3][4], __m128 in, __m128 state) noexcept
	{
		const __m128 v_01 = _mm_add_ps (_mm_mul_ps (bcast<0> (in), _mm_load_ps (in_share[0])),
		                                _mm_mul_ps (bcast<1> (in), _mm_load_ps (in_share[1])));
		const __m128 v_23 = _mm_add_ps (_mm_mul_ps (bcast<2> (in), _mm_load_ps (in_share[2])),
		                                _mm_mul_ps (bcast<3> (in), _mm_load_ps (in_share[3])));
		const __m128 w_01 = _mm_add_ps (_mm_mul_ps (bcast<0> (state), _mm_load_ps (state_share[0])),
		                                _mm_mul_ps (bcast<1> (state), _mm_load_ps (state_share[1])));
		const __m128 w_2 = _mm_mul_ps (bcast<2> (state), _mm_load_ps (state_share[2]));
		return _mm_add_ps (_mm_add_ps (v_01, v_23), _mm_add_ps (w_01, w_2));
	};

	const __m128 sign = _mm_set1_ps (-0.0f);
	const __m128 guard = _mm_set1_ps (1e-18f);
	const __m128 bound = _mm_set1_ps (_skip_bound);
	// fast, slow, detector
	__m128 state = _mm_setr_ps (_follower_fast.get_val (), _follower_slow.get_val (), _detector, 0);
	int pos = 0;
	for (; pos + 4 <= nbr_spl; pos += 4)
	{
#if defined(__GNUC__)
		// The fourteen shares are read where they are used, by the
		// multiplications. Taken into registers ahead of the loop, they do
		// not fit: most went to the stack and back, a copy each block paid
		// however short. The empty statement hides that the pointer stays
		// the same.
		__asm__("" : "+r"(st_ptr));
#endif
		const Step4 &st = *st_ptr;
		// The offset keeps the followers out of denormals in silence.
		const __m128 e = _mm_andnot_ps (sign, _mm_add_ps (_mm_loadu_ps (src_ptr + pos), guard));
		const __m128 y_4 = apply (st._y_in_arr, st._y_state_arr, e, state);
		state = apply (st._s_in_arr, st._s_state_arr, e, state);
		// Most groups lie inside the band where nothing changes; the last
		// frame is looked at always, but inside the band it changes nothing
		// in the neutral state.
		const bool last_flag = (pos + 4 == nbr_spl);
		if ((last_flag && detect_state != DetectState_NEUTRAL) ||
		    _mm_movemask_ps (_mm_cmpge_ps (_mm_andnot_ps (sign, y_4), bound)) != 0)
		{
			alignas (16) float y_arr[4];
			_mm_store_ps (y_arr, y_4);
			for (int i = 0; i < 4; ++i)
			{
				if (std::fabs (y_arr[i]) >= _skip_bound || (last_flag && i == 3))
				{
					step_state (y_arr[i], detect_state, trigger);
				}
			}
		}
	}
	alignas (16) float state_arr[4];
	_mm_store_ps (state_arr, state);
	float fast_1 = state_arr[0];
	float slow_1 = state_arr[1];
	float y_1 = state_arr[2];
	const Step4 &st = _step_4;
	for (; pos < nbr_spl; ++pos)
	{
		const float e = std::fabs (src_ptr[pos] + 1e-18f);
		fast_1 += (e - fast_1) * st._coef_fast;
		slow_1 += (e - slow_1) * st._coef_slow;
		y_1 += ((fast_1 - slow_1) * _sensitivity - y_1) * st._coef;
		if (std::fabs (y_1) >= _skip_bound || pos == nbr_spl - 1)
		{
			step_state (y_1, detect_state, trigger);
		}
	}
	_follower_fast.set_val (fast_1);
	_follower_slow.set_val (slow_1);
	_detect_state = detect_state;
	_detector = y_1;

	if (_density < 0.25f && trigger < 0)
	{
		trigger = 0;
	}
	return trigger;
#else
	// Only called where the lanes are there.
	(void)src_ptr;
	(void)nbr_spl;
	return 0;
#endif
}
