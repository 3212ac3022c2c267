/*
 * Wraps one oscillator chosen by waveform index and adds sample-and-hold and one-pole smoothing on
 * top of its output. Waveforms 0 to 9 are built in place in inline storage; any other index points
 * at the step sequencer owned through _step_seq. Every setting is kept in a member as well as
 * passed on, so that reapply_settings can copy it onto a freshly built oscillator after
 * select_waveform swaps it. tick_held advances the oscillator, hold and smoothing together, and
 * get_held_val returns the smoothed value first, then the held one, then the raw oscillator value.
 */
#include "engine/mod/LfoModule.h"

#include "engine/mod/LfoMath.h"

#include <cmath>
#include <new>

LfoModule::LfoModule ()
{
	build_osc (0);
	_waveform = 0;
	_osc_ptr->set_sample_freq (_sample_freq);
	update_snh ();
	update_smooth ();
	reapply_settings ();
	update_snh ();
	update_smooth ();
	_osc_ptr->set_phase (0);
	_snh_pos = 0;
	_snh_val = get_osc_val ();
	_step_seq = std::make_unique<OscStepSeq> ();
}

LfoModule::~LfoModule ()
{
	destroy_in_place_osc ();
}

void LfoModule::select_waveform (int waveform) noexcept
{
	// Repeating the current waveform or giving an index out of range does nothing, so no
	// oscillator is rebuilt.
	if (waveform == _waveform || waveform < 0 || waveform >= _nbr_waveforms)
	{
		return;
	}
	// The phase is read before destruction so the new oscillator and the hold position carry on
	// from the same point.
	const double phase = _osc_ptr->get_phase ();
	destroy_in_place_osc ();
	_waveform = -1;
	build_osc (waveform);
	_waveform = waveform;
	_osc_ptr->set_sample_freq (_sample_freq);
	reapply_settings ();
	_osc_ptr->set_phase (phase);
	_snh_pos = phase;
	_snh_val = get_osc_val ();
}

void LfoModule::set_sample_freq (double fs) noexcept
{
	_sample_freq = fs;
	_osc_ptr->set_sample_freq (fs);
	update_snh ();
	update_smooth ();
}

void LfoModule::set_period (double per) noexcept
{
	_period = per;
	_osc_ptr->set_period (per);
	update_smooth ();
	update_snh ();
}

void LfoModule::set_gain (double gain) noexcept
{
	_gain = gain;
}

void LfoModule::set_phase (double phase) noexcept
{
	_osc_ptr->set_phase (phase);
	_snh_pos = phase;
	_snh_val = get_osc_val ();
}

void LfoModule::set_chaos (double chaos) noexcept
{
	_chaos = chaos;
	_osc_ptr->set_chaos (chaos);
	update_plain_phase ();
}

void LfoModule::set_phase_dist (double amt) noexcept
{
	_phase_dist = amt;
	_osc_ptr->set_phase_dist (amt);
}

void LfoModule::set_phase_dist_offset (double ofs) noexcept
{
	_phase_dist_offset = ofs;
	_osc_ptr->set_phase_dist_offset (ofs);
}

void LfoModule::set_sign (bool inv_flag) noexcept
{
	_sign_flag = inv_flag;
	_osc_ptr->set_sign (inv_flag);
}

void LfoModule::set_polarity (bool unipolar_flag) noexcept
{
	_polarity_flag = unipolar_flag;
	_osc_ptr->set_polarity (unipolar_flag);
}

void LfoModule::set_variation (int index, double val) noexcept
{
	if (index == 0 || index == 1)
	{
		_variation[index] = val;
		_osc_ptr->set_variation (index, val);
	}
}

void LfoModule::set_snh (double amt) noexcept
{
	_snh_amt = amt;
	update_snh ();
}

void LfoModule::set_smooth (double amt) noexcept
{
	_smooth_amt = amt;
	update_smooth ();
}

void LfoModule::tick_held (int nbr_spl) noexcept
{
	if (_snh_flag)
	{
		// h counts hold points reached in this block. With step 0.1, pos 0.75 and 10 frames: h =
		// floor(1.75) = 1, b = ceil(0.25 / 0.1) = 3, so 3 frames reach pos 1.05, which wraps to
		// 0.05 and takes the value, then 7 more leave pos at 0.75.
		const double h = std::floor (nbr_spl * _snh_step + _snh_pos);
		if (h > 0)
		{
			// Split the block at its last hold point so the held value is
			// taken on the right frame.
			int b = int (std::ceil ((h - _snh_pos) / _snh_step));
			b = std::min (b, nbr_spl);
			advance (b);
			if (nbr_spl - b > 0)
			{
				advance (nbr_spl - b);
			}
			return;
		}
	}
	advance (nbr_spl);
}

double LfoModule::get_held_val () const noexcept
{
	if (_smooth_flag)
	{
		return _smooth_val;
	}
	if (_snh_flag)
	{
		return _snh_val;
	}
	return get_osc_val ();
}

void LfoModule::restart () noexcept
{
	_osc_ptr->clear_buffers ();
	_snh_val = get_osc_val ();
	_smooth_val = _snh_val;
}

void LfoModule::sync_to_position (std::uint32_t pos) noexcept
{
	_osc_ptr->sync_to_position (pos);
}

bool LfoModule::is_using_variation (int index) const noexcept
{
	return _osc_ptr->is_using_variation (index);
}

// _in_place_flag tells destroy_in_place_osc whether a destructor must run; the step sequencer is
// never destroyed here, since _step_seq owns it.
void LfoModule::build_osc (int waveform) noexcept
{
	void *ptr = _osc_storage;
	_in_place_flag = true;
	switch (waveform)
	{
	case 0:
		_osc_ptr = new (ptr) OscSine;
		break;
	case 1:
		_osc_ptr = new (ptr) OscTri;
		break;
	case 2:
		_osc_ptr = new (ptr) OscSquare;
		break;
	case 3:
		_osc_ptr = new (ptr) OscSaw;
		break;
	case 4:
		_osc_ptr = new (ptr) OscParabola;
		break;
	case 5:
		_osc_ptr = new (ptr) OscNPhase (false);
		break;
	case 6:
		_osc_ptr = new (ptr) OscNPhase (true);
		break;
	case 7:
		_osc_ptr = new (ptr) OscVariSlope;
		break;
	case 8:
		_osc_ptr = new (ptr) OscNoiseFlt<1>;
		break;
	case 9:
		_osc_ptr = new (ptr) OscNoiseFlt<2>;
		break;
	default:
		_osc_ptr = _step_seq.get ();
		_in_place_flag = false;
		break;
	}
	// Each oscillator has its own chaos phase source, so the pointer is taken again after every
	// build.
	_chaos_phase_ptr = _osc_ptr->use_chaos_phase_gen ();
}

void LfoModule::destroy_in_place_osc () noexcept
{
	if (_in_place_flag)
	{
		_osc_ptr->~OscInterface ();
		_in_place_flag = false;
	}
}

void LfoModule::reapply_settings () noexcept
{
	_osc_ptr->set_period (_period);
	update_smooth ();
	update_snh ();
	_osc_ptr->set_chaos (_chaos);
	_osc_ptr->set_phase_dist (_phase_dist);
	_osc_ptr->set_phase_dist_offset (_phase_dist_offset);
	_osc_ptr->set_sign (_sign_flag);
	_osc_ptr->set_polarity (_polarity_flag);
	_osc_ptr->set_variation (0, _variation[0]);
	_osc_ptr->set_variation (1, _variation[1]);
	update_plain_phase ();
}

void LfoModule::update_snh () noexcept
{
	if (_snh_amt <= 1e-6)
	{
		_snh_step = 0;
		_snh_flag = false;
		update_plain_phase ();
		return;
	}
	// Switching hold on takes the current oscillator value, so the first held value is not an
	// older one.
	if (! _snh_flag)
	{
		_snh_val = get_osc_val ();
	}
	// Frames between hold points are amt × period × fs; amt 0.25, period 2 and fs 48000 give a
	// step of 1/24000.
	_snh_step = 1.0 / (_snh_amt * _period * _sample_freq);
	_snh_flag = true;
	update_plain_phase ();
}

void LfoModule::update_smooth () noexcept
{
	if (_smooth_amt <= 0)
	{
		_smooth_coef = 0;
		_smooth_flag = false;
		update_plain_phase ();
		return;
	}
	if (! _smooth_flag)
	{
		_smooth_val = _snh_flag ? _snh_val : get_osc_val ();
	}
	// Over amount x one period the smoothed value closes all but 2^-5.75
	// of the distance to its target.
	const float a = -5.75f / (float (_smooth_amt) * float (_period) * float (_sample_freq) + 0.1f);
	_smooth_coef = lfo_math::exp2_approx (a);
	_smooth_flag = true;
	update_plain_phase ();
}

void LfoModule::advance (int nbr_spl) noexcept
{
	_osc_ptr->tick (nbr_spl);
	if (_smooth_flag)
	{
		const double target = _snh_flag ? _snh_val : get_osc_val ();
		// With the target fixed for the call, n one-frame steps collapse into one: coef 0.5 over 2
		// frames gives d = 0.25, closing 75% of the gap.
		const double d = lfo_math::pow_int (_smooth_coef, nbr_spl);
		_smooth_val += (target - _smooth_val) * (1 - d);
	}
	if (_snh_flag)
	{
		_snh_pos += nbr_spl * _snh_step;
		if (_snh_pos >= 1)
		{
			_snh_pos -= std::floor (_snh_pos);
			// The value is taken after the oscillator ticked, at the end of the advanced stretch,
			// which tick_held places on the hold point.
			_snh_val = get_osc_val ();
		}
	}
}
