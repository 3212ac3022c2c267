#pragma once

#include "gui/GuiPart.h"

// A small vertical level meter of one of the engine's four levels.
class VuMeter
: public GuiPart
, private juce::Timer
{
public:
	VuMeter (const ParamMap &param_map, int dir, int chn, int style, int nbr_seg, int gap, juce::Colour bar_colour,
	         juce::Colour second_colour, juce::Colour peak_colour, juce::Colour unlit_colour, float split);
	~VuMeter () override;

	void set_meter_bounds (juce::Rectangle<int> bounds);

private:
	void timerCallback () override {}
};
