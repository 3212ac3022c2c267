#pragma once

#include "gui/looks/DefaultLookAndFeel.h"

// The grey look of text-style controls: toggles drawn as text boxes, tick
// boxes, centred labels and a small knob that is one turning picture.
// Everything else is the base look's.
class TextLookAndFeel : public DefaultLookAndFeel
{
public:
	TextLookAndFeel ();

	void drawToggleButton (juce::Graphics &g, juce::ToggleButton &button, bool highlighted_flag,
	                       bool down_flag) override;
	void drawTickBox (juce::Graphics &g, juce::Component &comp, float x, float y, float w, float h, bool ticked_flag,
	                  bool enabled_flag, bool highlighted_flag, bool down_flag) override;
	void drawLabel (juce::Graphics &g, juce::Label &label) override;
	void drawRotarySlider (juce::Graphics &g, int x, int y, int width, int height, float pos, float start_angle,
	                       float end_angle, juce::Slider &slider) override;

private:
	juce::Image _knob;

	JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TextLookAndFeel)
};
