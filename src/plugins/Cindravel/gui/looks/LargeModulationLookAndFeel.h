#pragma once

#include "gui/looks/ModulationLookAndFeel.h"

// The modulation look with larger knob pictures, for the modulator pages'
// depth knobs.
class LargeModulationLookAndFeel : public ModulationLookAndFeel
{
public:
	LargeModulationLookAndFeel ();

	void drawRotarySlider (juce::Graphics &g, int x, int y, int width, int height, float pos, float start_angle,
	                       float end_angle, juce::Slider &slider) override;

private:
	KnobPictures _large_knob;

	JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LargeModulationLookAndFeel)
};
