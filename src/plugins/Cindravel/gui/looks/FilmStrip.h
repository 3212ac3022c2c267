#pragma once

#include <juce_graphics/juce_graphics.h>

// A knob ring drawn from a strip of square frames side by side. The frames
// run backwards through all but the last one within each of the knob's
// equal stretches of travel, so that the ring's texture turns several times
// over the whole range.
class FilmStrip
{
public:
	// The frame for a knob position (0 to 1) with nbr_frames frames and
	// nbr_cycles stretches: the highest used frame at the start of each
	// stretch, 0 at its end. The last stretch is closed at the end of the
	// travel, so position 1 shows frame 0. Positions outside 0 to 1 are
	// clamped.
	static int pick_frame (double pos, int nbr_frames, int nbr_cycles) noexcept;

	// Frame index of the strip scaled into the area; nothing for an invalid
	// or empty strip.
	static void draw_frame (juce::Graphics &g, const juce::Image &strip, int index, juce::Rectangle<int> area);
};
