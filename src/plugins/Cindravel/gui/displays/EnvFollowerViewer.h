#pragma once

#include "gui/displays/ModulatorViewer.h"

// The envelope follower page's picture: rise, hold and fall, each as wide as
// its share of the total time, at most as high as the viewer.
class EnvFollowerViewer : public ModulatorViewer
{
public:
	// nbr_points: what every viewer is built with; the follower needs none.
	EnvFollowerViewer (const ParamMap &param_map, int base_id, int nbr_points);

	// Times in the page's units (only their proportions count). Rebuilds the
	// curve for the current size and repaints.
	void update_curve (double gain, float attack, float hold, float decay);
};
