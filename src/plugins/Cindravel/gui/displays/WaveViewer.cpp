/*
 * Draws one period of the LFO by running the viewer's own oscillator over nbr_points steps with
 * the page's settings. The lowest and highest outputs it meets become the viewer's output range.
 */
#include "gui/displays/WaveViewer.h"

#include <algorithm>

namespace
{

// Indices of the two variations passed to set_variation.
constexpr int time_variation = 0;
constexpr int shape_variation = 1;

} // namespace

WaveViewer::WaveViewer (const ParamMap &param_map, int base_id, int nbr_points)
: ModulatorViewer (param_map, base_id, ViewerReader::Scale::LFO, find_param_name (param_map, base_id))
, _nbr_points (nbr_points)
{
}

void WaveViewer::update_curve (int waveform, double gain, double phase_offset, double phase_dist_amount,
                               double phase_dist_offset, bool sign, bool polarity, double time_variation_val,
                               double shape_variation_val, double snh_amount, double smooth_amount)
{
	// One second is one period of nbr_points samples.
	_lfo.restart ();
	_lfo.select_waveform (waveform);
	_lfo.set_sample_freq (double (_nbr_points));
	_lfo.set_gain (gain);
	_lfo.set_period (1.0);
	_lfo.set_phase_dist (phase_dist_amount);
	_lfo.set_phase_dist_offset (phase_dist_offset);
	_lfo.set_sign (sign);
	_lfo.set_polarity (polarity);
	_lfo.set_variation (time_variation, time_variation_val);
	_lfo.set_variation (shape_variation, shape_variation_val);
	_lfo.set_snh (snh_amount);
	_lfo.set_smooth (smooth_amount);
	// The phase is set after all other settings, and the same offset is passed to the reader for
	// the live marker.
	_lfo.set_phase (phase_offset);
	set_phase_offset (phase_offset);

	const float w = float (getWidth ());
	const float h = float (getHeight ());
	// lo and hi start reversed so the first sample sets both; with no points they stay at 1 and 0.
	double lo = 1;
	double hi = 0;
	juce::Path curve;
	curve.startNewSubPath (-_tail, h / 2);
	for (int i = 0; i < _nbr_points; ++i)
	{
		_lfo.tick (1);
		const double v = _lfo.get_val ();
		// Maps -1 ... 1 to 0 ... 1: v -0.5 gives 0.25, drawn at y 0.75 h.
		const double out = (v + 1) * 0.5;
		lo = std::min (lo, out);
		hi = std::max (hi, out);
		// x runs from 0 to one step short of w: with 256 points and w 256, the last point is at
		// 255, and the closing line reaches past the edge.
		curve.lineTo (float (i) / float (_nbr_points) * w, float (h - (v + 1) * 0.5 * h));
	}
	curve.lineTo (w + _tail, h / 2);
	set_curve (curve);
	set_output_range (lo, hi);
}
