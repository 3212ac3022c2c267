#pragma once

#include "engine/desc/EventGeneratorDesc.h"
#include "engine/mod/PeakFollower.h"
#include "engine/module/PluginInterface.h"
#include "engine/param/ParamEventReader.h"
#include "engine/param/ParamStateSet.h"

#include "nuk/util/NotificationFlag.h"
#include "nuk/util/NotificationFlagCascadeSingle.h"

#include <algorithm>
#include <array>

// Onset and release detector on the input signal. A fast and a slow peak
// follower of the rectified input are compared; their difference, scaled by
// the sensitivity and smoothed by a one-pole set by the density (1 Hz to
// 1 kHz), is tested against two hysteresis bands. Each block reports +1
// (onset), -1 (release, suppressed below a density of 0.25) or 0 to every
// listener, synchronously on the audio thread.
class EventGenerator : public PluginInterface
{
public:
	static constexpr int _max_nbr_listeners = 8;

	class Listener
	{
	public:
		virtual ~Listener () = default;
		// Inline: every listener is told at every block, and a listener that
		// waits for a change then mostly hears the value it holds, which
		// needs no call.
		void on_trigger (float val) noexcept
		{
			if (! _change_only_flag)
			{
				do_on_trigger (val);
			}
			else if (val != _last_trigger)
			{
				_last_trigger = val;
				do_on_trigger (val);
			}
		}

	protected:
		// From then on, do_on_trigger comes only with a value other than the
		// last one told (0 before the first).
		void set_change_only () noexcept { _change_only_flag = true; }
		float get_last_trigger () const noexcept { return _last_trigger; }

		virtual void do_on_trigger (float val) noexcept = 0;

	private:
		float _last_trigger = 0;
		bool _change_only_flag = false;
	};

	enum DetectState : int
	{
		DetectState_NEUTRAL = 0,
		DetectState_ABOVE,
		DetectState_BELOW
	};

	EventGenerator ();

	ParamStateSet &use_state_set () noexcept { return _state_set; }
	const ParamStateSet &use_state_set () const noexcept { return _state_set; }
	const EventGeneratorDesc &use_desc () const noexcept { return _desc; }

	// Off, a block takes its parameter events and reports no onset (0) to
	// the listeners without reading the signal; on again, detection starts
	// afresh, as after a reset.
	void set_detection (bool flag) noexcept;
	bool is_detecting () const noexcept { return _detect_flag; }

	// Indexes outside 0...7 are ignored.
	void set_listener (int index, Listener &listener) noexcept;
	void clear_listener (int index) noexcept;

	int get_detect_state () const noexcept { return _detect_state; }
	float get_detector_val () const noexcept { return _detector; }
	float get_sensitivity () const noexcept { return _sensitivity; }
	float get_density () const noexcept { return _density; }

protected:
	int do_get_state () const noexcept override { return _state; }
	double do_get_param_val (int index) const noexcept override;
	void do_reset (double sample_freq, int max_block_size, int &latency) override;
	void do_clean_quick () noexcept override {}
	int do_process_block (const ProcInfo &proc) noexcept override;

private:
	void update_params (bool force_flag) noexcept;
	float detect (const float src_ptr[], int nbr_spl) noexcept;
	void step_state (float y, int &detect_state, float &trigger) const noexcept;
	template <class FOLLOW>
	float detect_with (FOLLOW follow, const float src_ptr[], int nbr_spl) noexcept;
	float detect_by_4 (const float src_ptr[], int nbr_spl) noexcept;
	void update_linear () noexcept;
	void update_step_4 (float coef_fast, float coef_slow) noexcept;

	// Four frames of the two followers and the detector at once
	// (detect_by_4): each input's share and each state's share (fast,
	// slow, detector) in the detector's next four values, and in the
	// states after them.
	struct Step4
	{
		alignas (16) float _y_in_arr[4][4];
		alignas (16) float _y_state_arr[3][4];
		alignas (16) float _s_in_arr[4][4];
		alignas (16) float _s_state_arr[3][4];
		float _coef_fast = -1;
		float _coef_slow = -1;
		float _coef = -1;
		float _sensitivity = -1;
	};

	int _state = 0;
	EventGeneratorDesc _desc;
	ParamStateSet _state_set;
	ParamEventReader _reader;
	nuk::util::NotificationFlag _flag_module;
	nuk::util::NotificationFlagCascadeSingle _flag_group;
	std::array<Listener *, _max_nbr_listeners> _listener_arr{};
	PeakFollower _follower_fast;
	PeakFollower _follower_slow;
	bool _detect_flag = true;
	// Both followers without a hold and with one coefficient each (see
	// detect): only a reset changes that. The four-frame shares then follow
	// the coefficients.
	bool _linear_flag = false;
	float _sample_freq = 44100;
	float _sensitivity = 1;
	float _density = 1;
	int _detect_state = DetectState_NEUTRAL;
	float _detector = 0;
	float _coef = 1;
	static constexpr float _thr_onset_on = 0.12f;
	static constexpr float _thr_onset_off = 0.08f;
	static constexpr float _thr_release_on = -0.08f;
	static constexpr float _thr_release_off = -0.05f;
	// The thresholds need testing only outside the inner band.
	static constexpr float _skip_bound =
	    std::min (std::min (_thr_onset_on, _thr_onset_off), -std::min (_thr_release_on, _thr_release_off));
	Step4 _step_4;
};
