/*
 * Keeps the base look for everything except rotary knobs, which are drawn from the large black
 * knob pictures through the base's image knob drawing.
 */
#include "gui/looks/BlackLargeLookAndFeel.h"

#include "gui/controls/GuiSlider.h"
#include "gui/resources/ResourceIds.h"

BlackLargeLookAndFeel::BlackLargeLookAndFeel ()
: _own_knob (ResourceIds::_black_large_knob_base, ResourceIds::_black_large_knob_pointer,
             ResourceIds::_black_large_knob_highlight, ResourceIds::_black_large_knob_variant)
{
}

void BlackLargeLookAndFeel::drawRotarySlider (juce::Graphics &g, int x, int y, int width, int height, float pos,
                                              float start_angle, float end_angle, juce::Slider &slider)
{
	// A slider that is not a GuiSlider gets no drawing at all.
	if (auto *gui_slider_ptr = dynamic_cast<GuiSlider *> (&slider))
	{
		draw_image_knob (g, x, y, width, height, pos, start_angle, end_angle, *gui_slider_ptr, _own_knob);
	}
}
