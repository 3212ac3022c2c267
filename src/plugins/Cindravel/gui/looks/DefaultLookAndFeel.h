#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class GuiSlider;

// The editor's base look: image knobs and bars, outlined text buttons, the
// power-symbol toggle and thin outlined scroll bars. Knobs and bars are
// drawn only for a GuiSlider, whose highlight-variant flag picks the second
// highlight picture.
class DefaultLookAndFeel : public juce::LookAndFeel_V4
{
public:
	DefaultLookAndFeel ();

	void drawScrollbar (juce::Graphics &g, juce::ScrollBar &bar, int x, int y, int width, int height,
	                    bool vertical_flag, int thumb_pos, int thumb_size, bool mouse_over_flag,
	                    bool mouse_down_flag) override;
	int getDefaultScrollbarWidth () override;
	void drawButtonBackground (juce::Graphics &g, juce::Button &button, const juce::Colour &bg_colour,
	                           bool highlighted_flag, bool down_flag) override;
	void drawButtonText (juce::Graphics &g, juce::TextButton &button, bool highlighted_flag, bool down_flag) override;
	void drawToggleButton (juce::Graphics &g, juce::ToggleButton &button, bool highlighted_flag,
	                       bool down_flag) override;
	void drawLinearSlider (juce::Graphics &g, int x, int y, int width, int height, float pos, float min_pos,
	                       float max_pos, juce::Slider::SliderStyle style, juce::Slider &slider) override;
	void drawRotarySlider (juce::Graphics &g, int x, int y, int width, int height, float pos, float start_angle,
	                       float end_angle, juce::Slider &slider) override;

protected:
	// One image knob's pictures. The pointer is kept at half its size, the
	// size at which it is always drawn.
	struct KnobPictures
	{
		KnobPictures (int base_index, int pointer_index, int highlight_index, int variant_index);

		const juce::Image _base;
		const juce::Image _pointer;
		const juce::Image _highlight;
		const juce::Image _variant;
		const juce::Image _half_pointer;
	};

	// The highlight (while the knob is hovered, pressed, dragged or
	// selected) and the base scaled to the knob; the half-size pointer
	// turned about its centre, whatever the knob's size.
	static void draw_image_knob (juce::Graphics &g, int x, int y, int width, int height, float pos, float start_angle,
	                             float end_angle, GuiSlider &slider, const KnobPictures &pics);

private:
	KnobPictures _knob;
	juce::Image _bar_background;
	juce::Image _bar_level;
	juce::Image _bar_highlight;
	juce::Image _bar_variant;

	JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DefaultLookAndFeel)
};
