#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// How the image buttons draw: the picture of their state, scaled to fit the
// bounds with its proportions kept and centred; nothing for an invalid one.
inline void draw_toggle_image (juce::Graphics &g, const juce::Component &comp, const juce::Image &img)
{
	if (img.isValid ())
	{
		g.drawImageWithin (img, 0, 0, comp.getWidth (), comp.getHeight (), juce::RectanglePlacement::centred, false);
	}
}
