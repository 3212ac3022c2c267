#pragma once

#include "gui/looks/DefaultLookAndFeel.h"

// The base look with the dark cap of the filter's large knobs.
class BlackLargeLookAndFeel : public DefaultLookAndFeel
{
public:
	BlackLargeLookAndFeel ();

	void drawRotarySlider (juce::Graphics &g, int x, int y, int width, int height, float pos, float start_angle,
	                       float end_angle, juce::Slider &slider) override;

private:
	KnobPictures _own_knob;

	JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BlackLargeLookAndFeel)
};
