#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The cutoff knob: a cap, a ridged ring from a film strip that turns with
// the knob, a glow while the knob is hovered, pressed, dragged or selected,
// and a white triangle pointer. Drawn only for a GuiSlider.
class HugeDSPLookAndFeel : public juce::LookAndFeel_V3
{
public:
	// The stretches of travel the ring's frames run through.
	static constexpr int _nbr_cycles = 23;

	HugeDSPLookAndFeel ();

	void drawRotarySlider (juce::Graphics &g, int x, int y, int width, int height, float pos, float start_angle,
	                       float end_angle, juce::Slider &slider) override;

private:
	juce::Image _ring_strip;
	juce::Image _base;
	juce::Image _highlight;

	JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HugeDSPLookAndFeel)
};
