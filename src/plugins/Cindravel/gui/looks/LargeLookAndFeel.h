#pragma once

#include "gui/looks/DefaultLookAndFeel.h"

// The base look with the grey cap of the filter's large band knobs.
class LargeLookAndFeel : public DefaultLookAndFeel
{
public:
	LargeLookAndFeel ();

	void drawRotarySlider (juce::Graphics &g, int x, int y, int width, int height, float pos, float start_angle,
	                       float end_angle, juce::Slider &slider) override;

private:
	KnobPictures _own_knob;

	JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LargeLookAndFeel)
};
