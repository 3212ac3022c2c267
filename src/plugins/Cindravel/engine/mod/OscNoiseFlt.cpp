/*
 * Draws a scaled random value every _decim frames and runs it through one or two one-pole
 * low-passes. The phase generator supplies the reported phase and the period and rate the filter
 * is derived from, so update_filter follows each change of these.
 */
#include "engine/mod/OscNoiseFlt.h"

#include "engine/mod/LfoMath.h"

#include <algorithm>
#include <cmath>

template <int NP>
OscNoiseFlt<NP>::OscNoiseFlt () noexcept
{
	update_filter ();
	do_clear_buffers ();
}

template <int NP>
void OscNoiseFlt<NP>::do_set_sample_freq (double fs) noexcept
{
	// Rounded log2(fs) - 9.5: 44100 Hz gives 6, so decimation 64 and about 689 draws per second.
	// The decimation is set before update_filter because the filter runs at fs / decimation.
	const double e = std::floor (std::log2 (fs) - 9.5 + 0.5);
	_decim = 1 << int (std::max (e, 0.0));
	_phase_gen.set_sample_freq (fs);
	update_filter ();
}

template <int NP>
void OscNoiseFlt<NP>::do_set_period (double per) noexcept
{
	_phase_gen.set_period (per);
	update_filter ();
}

template <int NP>
void OscNoiseFlt<NP>::do_set_phase (double phase) noexcept
{
	_phase_gen.set_phase (phase);
}

template <int NP>
void OscNoiseFlt<NP>::do_set_chaos (double /*chaos*/) noexcept
{
}

template <int NP>
void OscNoiseFlt<NP>::do_set_phase_dist (double /*amt*/) noexcept
{
}

template <int NP>
void OscNoiseFlt<NP>::do_set_phase_dist_offset (double /*ofs*/) noexcept
{
}

template <int NP>
void OscNoiseFlt<NP>::do_set_sign (bool /*inv_flag*/) noexcept
{
}

template <int NP>
void OscNoiseFlt<NP>::do_set_polarity (bool /*unipolar_flag*/) noexcept
{
}

template <int NP>
void OscNoiseFlt<NP>::do_set_variation (int /*index*/, double /*val*/) noexcept
{
}

template <int NP>
bool OscNoiseFlt<NP>::do_is_using_variation (int /*index*/) const noexcept
{
	return false;
}

template <int NP>
void OscNoiseFlt<NP>::do_tick (int nbr_spl) noexcept
{
	_phase_gen.tick (nbr_spl);
	_spl_cnt += nbr_spl;
	// Leftover frames carry over: with decimation 64, a block of 100 draws once and the next draws
	// twice with 8 left.
	while (_spl_cnt >= _decim)
	{
		_spl_cnt -= _decim;
		const double r = lfo_math::minstd_canonical (_rnd_state);
		const double x = (r * (_val_max - _val_min) + _val_min) * _scale;
		_last_val = x;
		_state[0] += (x - _state[0]) * _coef;
		if constexpr (NP == 2)
		{
			_state[1] += (_state[0] - _state[1]) * _coef;
		}
	}
}

template <int NP>
double OscNoiseFlt<NP>::do_get_val () const noexcept
{
	return _state[NP - 1];
}

template <int NP>
double OscNoiseFlt<NP>::do_get_phase () const noexcept
{
	return _phase_gen.get_phase ();
}

template <int NP>
void OscNoiseFlt<NP>::do_clear_buffers () noexcept
{
	_last_val = 0;
	_state.fill (0);
	_spl_cnt = 0;
	// Reseeding makes every clear restart the same noise sequence.
	_rnd_state = 1;
}

template <int NP>
void OscNoiseFlt<NP>::do_sync_to_position (std::uint32_t pos) noexcept
{
	_phase_gen.sync_to_position (pos);
}

template <int NP>
void OscNoiseFlt<NP>::update_filter () noexcept
{
	const double a = _phase_gen.get_sample_freq () / _decim;
	// Cutoff 1/period, capped below half the decimated rate; w is 2 minus the cosine of its
	// angular step, giving the one-pole coefficient for a -3 dB point at f.
	const double f = std::min (0.4375 * a, 1.0 / _phase_gen.get_period ());
	const double w = 2 - lfo_math::sine_approx (0.25 - f / a);
	// Period 1 s at 44100 Hz: a about 689, coef about 0.0091, scale about 18.6.
	_coef = std::sqrt (w * w - 1) + 1 - w;
	_scale = std::sqrt (a / (2 * f));
}

// Both pole counts are built here, where the member definitions live.
template class OscNoiseFlt<1>;
template class OscNoiseFlt<2>;
