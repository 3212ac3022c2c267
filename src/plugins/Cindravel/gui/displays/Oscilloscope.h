#pragma once

#include "engine/PluginModule.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The global panel's scope of one parameter's modulated value.
class Oscilloscope
: public juce::Component
, private juce::Timer
{
public:
	using ParamMap = PluginModule::ParamMap;
	using ValueMap = PluginModule::ValueMap;

	Oscilloscope (const ParamMap &param_map, const ValueMap &value_map);

	// -1 and the plotted id again are ignored.
	void set_param (int id);
	int get_param () const noexcept { return _plotted_id; }

	void set_running (bool flag);

private:
	void timerCallback () override {}

	const ParamMap &_param_map;
	const ValueMap &_value_map;
	int _plotted_id = -1;
};
