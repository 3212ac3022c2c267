#pragma once

#include "gui/resources/ResourceIds.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

// The four macro knobs (a turning ring from a film strip, the macro's cap,
// an overlay and a pointer in the macro's colour) and the macro pages'
// curve-range slider (a track with the macro's two thumb pictures). Drawn
// only for a GuiSlider of one of the four macros; any other id draws
// nothing.
class MacroLookAndFeel : public juce::LookAndFeel_V3
{
public:
	// The stretches of travel the ring's frames run through.
	static constexpr int _nbr_cycles = 12;

	MacroLookAndFeel ();

	void drawLinearSlider (juce::Graphics &g, int x, int y, int width, int height, float pos, float min_pos,
	                       float max_pos, juce::Slider::SliderStyle style, juce::Slider &slider) override;
	void drawRotarySlider (juce::Graphics &g, int x, int y, int width, int height, float pos, float start_angle,
	                       float end_angle, juce::Slider &slider) override;

private:
	using ImageArray = std::array<juce::Image, ResourceIds::_nbr_macros>;

	juce::Image _ring_strip;
	juce::Image _overlay;
	ImageArray _knob_arr;
	// The range slider's thumbs, at a quarter of their pictures' size.
	ImageArray _min_thumb_arr;
	ImageArray _max_thumb_arr;

	JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MacroLookAndFeel)
};
