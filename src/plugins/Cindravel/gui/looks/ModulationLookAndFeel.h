#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The look of the modulation rows and modulator pages: small three-layer
// knobs (hover ring, cap, pointer) at half their pictures' size, thin
// bipolar amount bars, plus and minus picture buttons, amber value texts and
// centred labels. Toggles and linear-slider backgrounds are not drawn.
class ModulationLookAndFeel : public juce::LookAndFeel_V3
{
public:
	ModulationLookAndFeel ();

	void drawLabel (juce::Graphics &g, juce::Label &label) override;
	// Only for the modulation and macro tab sliders.
	void drawLinearSlider (juce::Graphics &g, int x, int y, int width, int height, float pos, float min_pos,
	                       float max_pos, juce::Slider::SliderStyle style, juce::Slider &slider) override;
	void drawLinearSliderBackground (juce::Graphics &g, int x, int y, int width, int height, float pos, float min_pos,
	                                 float max_pos, juce::Slider::SliderStyle style, juce::Slider &slider) override;
	void drawRotarySlider (juce::Graphics &g, int x, int y, int width, int height, float pos, float start_angle,
	                       float end_angle, juce::Slider &slider) override;
	juce::Button *createSliderButton (juce::Slider &slider, bool increment_flag) override;
	juce::Label *createSliderTextBox (juce::Slider &slider) override;
	void drawToggleButton (juce::Graphics &g, juce::ToggleButton &button, bool highlighted_flag,
	                       bool down_flag) override;

protected:
	// One knob's pictures, drawn at half their size; the pointer is kept
	// at that size.
	struct KnobPictures
	{
		KnobPictures (int base_index, int pointer_index, int hover_index);

		const juce::Image _base;
		const juce::Image _pointer;
		const juce::Image _hover;
		const juce::Image _half_pointer;
	};

	// The knob's pictures centred on (cx, cy).
	static void draw_knob (juce::Graphics &g, int cx, int cy, float pos, float start_angle, float end_angle,
	                       juce::Slider &slider, const KnobPictures &pics);

private:
	KnobPictures _knob;

	JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModulationLookAndFeel)
};
