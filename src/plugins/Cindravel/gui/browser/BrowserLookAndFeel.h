#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The patch selector's look: flat text buttons that lighten under the
// pointer and darken while pressed, and text editors without a background
// or outline of their own.
class BrowserLookAndFeel : public juce::LookAndFeel_V3
{
public:
	void drawButtonBackground (juce::Graphics &g, juce::Button &button, const juce::Colour &bg_colour,
	                           bool highlighted_flag, bool down_flag) override;
	void fillTextEditorBackground (juce::Graphics &g, int width, int height, juce::TextEditor &editor) override;
	void drawTextEditorOutline (juce::Graphics &g, int width, int height, juce::TextEditor &editor) override;
};
