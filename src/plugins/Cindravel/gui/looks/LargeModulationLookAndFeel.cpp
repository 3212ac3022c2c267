/*
 * Draws the modulation knob from larger pictures, using the shared knob drawing of the base look.
 */
#include "gui/looks/LargeModulationLookAndFeel.h"

#include "gui/resources/ResourceIds.h"

LargeModulationLookAndFeel::LargeModulationLookAndFeel ()
: _large_knob (ResourceIds::_large_mod_knob_base, ResourceIds::_large_mod_knob_pointer,
               ResourceIds::_large_mod_knob_hover)
{
}

void LargeModulationLookAndFeel::drawRotarySlider (juce::Graphics &g, int x, int y, int width, int height, float pos,
                                                   float start_angle, float end_angle, juce::Slider &slider)
{
	// Unlike the base look, the centre is offset by x and y, so the knob sits in the middle of the
	// given area rather than of the component.
	draw_knob (g, x + width / 2, y + height / 2, pos, start_angle, end_angle, slider, _large_knob);
}
