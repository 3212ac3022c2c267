/*
 * Keeps the base look for everything except rotary knobs, which are drawn from the black knob
 * pictures through the base's image knob drawing.
 */
#include "gui/looks/BlackLookAndFeel.h"

#include "gui/controls/GuiSlider.h"
#include "gui/resources/ResourceIds.h"

BlackLookAndFeel::BlackLookAndFeel ()
: _own_knob (ResourceIds::_black_knob_base, ResourceIds::_black_knob_pointer, ResourceIds::_black_knob_highlight,
             ResourceIds::_black_knob_variant)
{
}

void BlackLookAndFeel::drawRotarySlider (juce::Graphics &g, int x, int y, int width, int height, float pos,
                                         float start_angle, float end_angle, juce::Slider &slider)
{
	// Any other slider type is not drawn.
	if (auto *gui_slider_ptr = dynamic_cast<GuiSlider *> (&slider))
	{
		draw_image_knob (g, x, y, width, height, pos, start_angle, end_angle, *gui_slider_ptr, _own_knob);
	}
}
