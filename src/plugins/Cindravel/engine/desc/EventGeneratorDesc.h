#pragma once

#include "engine/desc/PluginDescBase.h"

// The event generator's description: sensitivity and density, ids 12 and 13.
class EventGeneratorDesc : public PluginDescBase
{
public:
	enum Param
	{
		Param_SENSITIVITY = 0,
		Param_DENSITY,

		Param_NBR_ELT
	};

	EventGeneratorDesc ();

	static double get_default (int index) noexcept;
};
