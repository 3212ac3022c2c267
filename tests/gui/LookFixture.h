#pragma once

#include "GuiFixture.h"
#include "ReviewPng.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The test window on the desktop, so that the framework's own mouse source
// tells the looks which control is under the pointer or pressed, as it does
// in a host.
class LookFixture : public GuiFixture
{
protected:
	LookFixture ();
	~LookFixture () override;

	// Adds comp to the editor frame at bounds, visible.
	void place (juce::Component &comp, juce::Rectangle<int> bounds);

	// The pointer, as the window system reports it: over comp at a local
	// position, pressed there with the left button, released, and away
	// from the window.
	void hover (juce::Component &comp, juce::Point<int> pos);
	void press (juce::Component &comp, juce::Point<int> pos);
	void release (juce::Component &comp, juce::Point<int> pos);
	void move_away ();

private:
	void send_mouse (juce::Point<int> window_pos, juce::ModifierKeys mods);

	juce::int64 _mouse_time = 0;
};

// What the component paints, in a transparent picture of its own size
// times scale.
juce::Image snapshot (juce::Component &comp, float scale = 1.0f);

// A knob drawn by a look directly, into a transparent picture with margin
// pixels round the knob's (width x height) area, so that drawings larger
// than the knob show whole.
juce::Image render_knob (juce::LookAndFeel &look, juce::Slider &slider, int width, int height, float pos, int margin);

// The smallest rectangle holding every pixel with at least min_alpha.
juce::Rectangle<int> opaque_bounds (const juce::Image &img, int min_alpha = 128);

int count_pixels (const juce::Image &img, const std::function<bool (juce::Colour)> &pred);

// Pixels whose channels differ by more than tolerance between two pictures
// of one size.
int count_differences (const juce::Image &a, const juce::Image &b, int tolerance = 8);

// Channels within tolerance of each other.
bool is_near (juce::Colour a, juce::Colour b, int tolerance = 2);
