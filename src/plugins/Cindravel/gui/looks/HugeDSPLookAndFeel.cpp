/*
 * Draws the cutoff knob in layers: the base square scaled to the area, a centred glow when lit, a
 * ring frame picked from pos, then a white triangle pointer turned by the knob angle. The frame
 * size is the strip's height; the base's height stands in when the strip is not valid.
 */
#include "gui/looks/HugeDSPLookAndFeel.h"

#include "gui/controls/GuiSlider.h"
#include "gui/looks/FilmStrip.h"
#include "gui/resources/ResourceIds.h"
#include "gui/resources/ResourceTable.h"

#include <algorithm>

HugeDSPLookAndFeel::HugeDSPLookAndFeel ()
: _ring_strip (ResourceTable::get_picture (ResourceIds::_cutoff_ring_strip))
, _base (ResourceTable::get_picture (ResourceIds::_cutoff_knob_base))
, _highlight (ResourceTable::get_picture (ResourceIds::_cutoff_knob_highlight))
{
}

void HugeDSPLookAndFeel::drawRotarySlider (juce::Graphics &g, int x, int y, int width, int height, float pos,
                                           float start_angle, float end_angle, juce::Slider &slider)
{
	auto *gui_slider_ptr = dynamic_cast<GuiSlider *> (&slider);
	if (gui_slider_ptr == nullptr)
	{
		return;
	}
	// The base's square of the strip's frame size.
	const int side = _ring_strip.isValid () ? _ring_strip.getHeight () : _base.getHeight ();
	g.drawImage (_base, x, y, width, height, 0, 0, side, side);

	if (slider.isMouseOverOrDragging () || slider.isMouseButtonDown () || gui_slider_ptr->is_selected ())
	{
		g.drawImageAt (_highlight, x + width / 2 - _highlight.getWidth () / 2,
		               y + height / 2 - _highlight.getHeight () / 2);
	}

	if (_ring_strip.isValid ())
	{
		// A 2400 pixel strip with 100 pixel frames gives 24 frames, which run through _nbr_cycles
		// stretches of travel.
		const int nbr_frames = _ring_strip.getWidth () / side;
		const int frame = FilmStrip::pick_frame (pos, nbr_frames, _nbr_cycles);
		FilmStrip::draw_frame (g, _ring_strip, frame, { x, y, width, height });
	}

	// The tip sits reach pixels from the centre. A 200 by 200 area gives 50 - 15 = 35, with the 10
	// pixel wide back of the triangle at 28.
	const float reach = float (std::min (height / 4, width / 4) - 15);
	juce::Path pointer;
	pointer.addTriangle (0.0f, -reach, 5.0f, -0.8f * reach, -5.0f, -0.8f * reach);
	const float angle = start_angle + pos * (end_angle - start_angle);
	g.setColour (juce::Colour (0xffffffff));
	// The triangle is built around the origin, so after rotation it is translated to turn about
	// the knob centre.
	g.fillPath (pointer, juce::AffineTransform::rotation (angle).translated (float (x) + 0.5f * float (width),
	                                                                         float (y) + 0.5f * float (height)));
}
