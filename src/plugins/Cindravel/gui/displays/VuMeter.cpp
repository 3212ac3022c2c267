#include "gui/displays/VuMeter.h"

VuMeter::VuMeter (const ParamMap &param_map, int dir, int chn, int style, int nbr_seg, int gap, juce::Colour bar_colour,
                  juce::Colour second_colour, juce::Colour peak_colour, juce::Colour unlit_colour, float split)
: GuiPart (param_map, "VuMeter " + juce::String (dir) + juce::String (chn))
{
	juce::ignoreUnused (style, nbr_seg, gap, bar_colour, second_colour, peak_colour, unlit_colour, split);
	startTimer (50);
}

VuMeter::~VuMeter ()
{
	stopTimer ();
}

void VuMeter::set_meter_bounds (juce::Rectangle<int> bounds)
{
	setBounds (bounds);
}
