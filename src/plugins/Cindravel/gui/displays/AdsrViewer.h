#pragma once

#include "gui/displays/ModulatorViewer.h"

// The ADSR page's picture: attack, decay, hold at the sustain level and
// release, each as wide as its share of the total time.
class AdsrViewer : public ModulatorViewer
{
public:
	// nbr_points: what every viewer is built with; the ADSR curve needs none.
	AdsrViewer (const ParamMap &param_map, int base_id, int nbr_points);

	// Times in the page's units (only their proportions count), sustain as a
	// level 0 ... 1. Rebuilds the curve for the current size and repaints.
	void update_curve (double gain, float attack, float decay, float hold, float sustain, float release);
};
