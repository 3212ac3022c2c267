#pragma once

#include "engine/desc/PluginDescBase.h"

// The filter module's description: its eleven parameters, ids 0 ... 10.
class CindraveDesc : public PluginDescBase
{
public:
	enum Param
	{
		Param_GAIN_IN = 0,
		Param_GAIN_DRY,
		Param_GAIN_OUT,
		Param_BAND_DELAY,
		Param_CUTOFF,
		Param_DISTO_GAIN,
		Param_ROUTING,
		Param_TONE,
		Param_BAND_WIDTH,
		Param_BAND_COUNT,
		Param_RESO,

		Param_NBR_ELT
	};

	enum Routing
	{
		Routing_PRE = 0,
		Routing_POST
	};

	CindraveDesc ();

	// Native default of each parameter, the value the module starts with.
	static double get_default (int index) noexcept;
};
