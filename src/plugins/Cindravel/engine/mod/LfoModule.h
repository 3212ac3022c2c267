#pragma once

#include "engine/mod/OscInterface.h"
#include "engine/mod/OscNPhase.h"
#include "engine/mod/OscNoiseFlt.h"
#include "engine/mod/OscParabola.h"
#include "engine/mod/OscSaw.h"
#include "engine/mod/OscSine.h"
#include "engine/mod/OscSquare.h"
#include "engine/mod/OscStepSeq.h"
#include "engine/mod/OscTri.h"
#include "engine/mod/OscVariSlope.h"
#include "engine/mod/PhaseGen.h"
#include "engine/mod/PhaseGenChaos.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

// One LFO: an oscillator chosen by waveform (0...9 built in place, 10 the
// step sequencer that lives apart for the module's whole life), with output
// gain, sample-and-hold, smoothing and transport sync on top. Switching the
// waveform keeps the phase and allocates nothing; only construction
// allocates (the step sequencer).
class LfoModule
{
public:
	static constexpr int _nbr_waveforms = 11;
	static constexpr int _waveform_step_seq = 10;

	LfoModule ();
	virtual ~LfoModule ();
	LfoModule (const LfoModule &) = delete;
	LfoModule &operator= (const LfoModule &) = delete;

	// Waveforms outside 0...10 are ignored.
	void select_waveform (int waveform) noexcept;
	int get_waveform () const noexcept { return _waveform; }

	void set_sample_freq (double fs) noexcept;
	void set_period (double per) noexcept;
	void set_gain (double gain) noexcept;
	void set_phase (double phase) noexcept;
	void set_chaos (double chaos) noexcept;
	void set_phase_dist (double amt) noexcept;
	void set_phase_dist_offset (double ofs) noexcept;
	void set_sign (bool inv_flag) noexcept;
	void set_polarity (bool unipolar_flag) noexcept;
	void set_variation (int index, double val) noexcept;
	void set_snh (double amt) noexcept;
	void set_smooth (double amt) noexcept;

	// Inline: without hold or smoothing, a block is the oscillator's step,
	// most often only its phase's, and the value the oscillator's.
	void tick (int nbr_spl) noexcept
	{
		if (_plain_phase_ptr != nullptr)
		{
			_plain_phase_ptr->tick (nbr_spl);
		}
		else if (_snh_flag || _smooth_flag)
		{
			tick_held (nbr_spl);
		}
		else
		{
			_osc_ptr->tick (nbr_spl);
		}
	}
	double get_val () const noexcept { return (_plain_phase_ptr != nullptr) ? get_osc_val () : get_held_val (); }
	// tick, then get_val and get_phase, with one look at how the LFO moves.
	void tick_and_read (int nbr_spl, double &val, double &phase) noexcept
	{
		if (PhaseGen *phase_ptr = _plain_phase_ptr)
		{
			phase_ptr->tick (nbr_spl);
			val = get_osc_val ();
			phase = phase_ptr->get_phase ();
		}
		else
		{
			tick (nbr_spl);
			val = get_held_val ();
			phase = _osc_ptr->get_phase ();
		}
	}
	// tick, then get_phase, with one look at how the LFO moves.
	double tick_and_get_phase (int nbr_spl) noexcept
	{
		if (PhaseGen *phase_ptr = _plain_phase_ptr)
		{
			phase_ptr->tick (nbr_spl);
			return phase_ptr->get_phase ();
		}
		tick (nbr_spl);
		return _osc_ptr->get_phase ();
	}
	double get_phase () const noexcept
	{
		return (_plain_phase_ptr != nullptr) ? _plain_phase_ptr->get_phase () : _osc_ptr->get_phase ();
	}
	void restart () noexcept;
	void sync_to_position (std::uint32_t pos) noexcept;
	bool is_using_variation (int index) const noexcept;
	// Whether set_period with the period held would change nothing (see
	// OscInterface). Asked at most posts of a period or a gain: the chaotic
	// phase, where there is one, answers without a call.
	bool is_period_repeat_neutral () const noexcept
	{
		return (_chaos_phase_ptr != nullptr) ? _chaos_phase_ptr->is_period_repeat_neutral ()
		                                     : _osc_ptr->is_period_repeat_neutral ();
	}
	OscStepSeq &get_step_seq () noexcept { return *_step_seq; }
	const OscStepSeq &get_step_seq () const noexcept { return *_step_seq; }

	double get_smooth_coef () const noexcept { return _smooth_coef; }

private:
	static constexpr std::size_t _storage_size =
	    std::max ({ sizeof (OscSine), sizeof (OscTri), sizeof (OscSquare), sizeof (OscSaw), sizeof (OscParabola),
	                sizeof (OscNPhase), sizeof (OscVariSlope), sizeof (OscNoiseFlt<1>), sizeof (OscNoiseFlt<2>) });
	static constexpr std::size_t _storage_align =
	    std::max ({ alignof (OscSine), alignof (OscTri), alignof (OscSquare), alignof (OscSaw), alignof (OscParabola),
	                alignof (OscNPhase), alignof (OscVariSlope), alignof (OscNoiseFlt<1>), alignof (OscNoiseFlt<2>) });

	void build_osc (int waveform) noexcept;
	void update_plain_phase () noexcept
	{
		_plain_phase_ptr = (_snh_flag || _smooth_flag) ? nullptr : _osc_ptr->use_plain_phase_gen ();
	}
	double get_held_val () const noexcept;
	void destroy_in_place_osc () noexcept;
	void reapply_settings () noexcept;
	void update_snh () noexcept;
	void update_smooth () noexcept;
	void tick_held (int nbr_spl) noexcept;
	void advance (int nbr_spl) noexcept;
	double get_osc_val () const noexcept { return _osc_ptr->get_val () * _gain; }

	alignas (_storage_align) unsigned char _osc_storage[_storage_size];

	double _sample_freq = 44100;
	double _period = 1;
	double _gain = 1;
	double _chaos = 0;
	double _phase_dist = 0.5;
	double _phase_dist_offset = 0;
	bool _sign_flag = false;
	bool _polarity_flag = false;
	double _variation[2] = { 0, 0 };
	double _snh_amt = 0;
	double _smooth_amt = 0;

	int _waveform = -1;
	std::unique_ptr<OscStepSeq> _step_seq;
	OscInterface *_osc_ptr = nullptr;
	// The oscillator's chaotic phase generator (use_chaos_phase_gen), or none.
	const PhaseGenChaos *_chaos_phase_ptr = nullptr;
	// The oscillator's own phase generator while it alone moves the LFO
	// (no hold, no smoothing), or none.
	PhaseGen *_plain_phase_ptr = nullptr;
	bool _in_place_flag = false;

	bool _snh_flag = false;
	bool _smooth_flag = false;
	double _snh_pos = 0;
	double _snh_step = 0;
	double _snh_val = 0;
	double _smooth_val = 0;
	double _smooth_coef = 0;
};
