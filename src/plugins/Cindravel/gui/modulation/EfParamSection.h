#pragma once

#include "gui/modulation/EnvelopePage.h"

class EnvFollowerViewer;

// The envelope-follower page of a modulator: depth, attack, hold and decay,
// one switch that puts the three times on the tempo, and the follower's
// picture.
class EfParamSection : public EnvelopePage
{
public:
	enum Time
	{
		Time_ATTACK = 0,
		Time_HOLD,
		Time_DECAY,

		Time_NBR_ELT
	};

	EfParamSection (const ParamMap &param_map, int base_id);

	EnvFollowerViewer &use_viewer () const noexcept;
	TempoSelector &use_time (Time time) const { return use_time_at (time); }

	// ModulationParam
	void refresh_viewer () override;
};
