#pragma once

#include "gui/displays/ModulatorViewer.h"

#include "engine/mod/LfoModule.h"

// The LFO page's picture: one period of the LFO shape as the page's settings
// make it, drawn by an LFO of the viewer's own (it never runs in the engine,
// and the modulator's period and chaos play no part). +1 is drawn at the
// top, -1 at the bottom.
class WaveViewer : public ModulatorViewer
{
public:
	// nbr_points: the samples of the period drawn.
	WaveViewer (const ParamMap &param_map, int base_id, int nbr_points);

	// Rebuilds the curve for the current size and repaints. The phase offset
	// is kept: the marker shows the modulator's phase less it.
	void update_curve (int waveform, double gain, double phase_offset, double phase_dist_amount,
	                   double phase_dist_offset, bool sign, bool polarity, double time_variation,
	                   double shape_variation, double snh_amount, double smooth_amount);

private:
	LfoModule _lfo;
	int _nbr_points;
};
