#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A switch drawn with one picture per state, bound to no parameter: its
// owner reads its state itself. It starts off.
class GuiToggleButton : public juce::ToggleButton
{
public:
	explicit GuiToggleButton (int id);

	// The first is shown while the toggle is on.
	void set_images (const juce::Image &on_img, const juce::Image &off_img);

	void paintButton (juce::Graphics &g, bool highlighted_flag, bool down_flag) override;

private:
	juce::Image _on_img;
	juce::Image _off_img;
};
