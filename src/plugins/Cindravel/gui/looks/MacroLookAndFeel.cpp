/*
 * Paints the macro knobs and the macro range slider from pictures picked by macro index. Both draw
 * methods first check that the slider is a GuiSlider whose parameter id is of the matching macro
 * kind, and take the macro index from that id. All pictures are loaded once in the constructor.
 * The knob is drawn as a film-strip ring frame, the macro's cap and an overlay, topped by a
 * pointer triangle in the macro's colour. The range slider is a 1-pixel track between the two
 * thumb positions, with a thumb picture at each end.
 */
#include "gui/looks/MacroLookAndFeel.h"

#include "gui/controls/GuiSlider.h"
#include "gui/looks/FilmStrip.h"
#include "gui/resources/ResourceTable.h"
#include "gui/resources/SharedColours.h"

#include "engine/desc/ParamIds.h"

#include <algorithm>

namespace
{

// Loads a picture and rescales it to a quarter of its width and height; for example, a 200 by 120
// picture becomes 50 by 30, truncated toward zero.
juce::Image quarter_size (int index)
{
	const auto full = ResourceTable::get_picture (index);
	return full.rescaled (int (float (full.getWidth ()) * 0.25f), int (float (full.getHeight ()) * 0.25f),
	                      juce::Graphics::mediumResamplingQuality);
}

} // namespace

MacroLookAndFeel::MacroLookAndFeel ()
: _ring_strip (ResourceTable::get_picture (ResourceIds::_macro_ring_strip))
, _overlay (ResourceTable::get_picture (ResourceIds::_macro_knob_overlay))
{
	// The thumb picture table holds every macro's min thumb first, then every macro's max thumb,
	// so the max thumb of macro k is at k plus the number of macros.
	for (size_t k = 0; k < _knob_arr.size (); ++k)
	{
		_knob_arr[k] = ResourceTable::get_picture (ResourceIds::_macro_knob_arr[k]);
		_min_thumb_arr[k] = quarter_size (ResourceIds::_macro_slider_arr[k]);
		_max_thumb_arr[k] = quarter_size (ResourceIds::_macro_slider_arr[k + _knob_arr.size ()]);
	}
}

void MacroLookAndFeel::drawLinearSlider (juce::Graphics &g, int /*x*/, int y, int /*width*/, int height, float /*pos*/,
                                         float min_pos, float max_pos, juce::Slider::SliderStyle /*style*/,
                                         juce::Slider &slider)
{
	const auto *gui_slider_ptr = dynamic_cast<const GuiSlider *> (&slider);
	if (gui_slider_ptr == nullptr || ! slider.isTwoValue () ||
	    ! ParamIds::is_macro_range (gui_slider_ptr->get_param_id ()))
	{
		return;
	}
	// Only a macro range id gets this far, so the index is taken to be a valid macro index for the
	// thumb arrays.
	const auto k = size_t (ParamIds::macro_index_of (gui_slider_ptr->get_param_id ()));

	const float h = float (height);
	// The track value is at most 2 pixels; the thumb value is capped by it. Both only limit how
	// low the thumbs may sit.
	const float track = std::min (h * 0.1f, 2.0f);
	const float thumb = std::min (h * 0.4f, track);

	juce::Path line;
	line.startNewSubPath (min_pos, h * 0.5f);
	line.lineTo (max_pos, h * 0.5f);
	g.setColour (slider.findColour (juce::Slider::trackColourId));
	g.strokePath (line, juce::PathStrokeType (1.0f, juce::PathStrokeType::curved, juce::PathStrokeType::butt));

	const auto &min_img = _min_thumb_arr[k];
	const auto &max_img = _max_thumb_arr[k];
	const float half_w = float (min_img.getWidth ()) * 0.5f;
	const float top = float (y) + h * 0.5f;
	// Each thumb is centred horizontally on its position and its top placed at mid-height, raised
	// when needed so it stays above the bottom by twice the thumb value for the min thumb and
	// twice the track value for the max thumb.
	g.drawImageAt (min_img, int (min_pos - half_w), int (std::min (top, float (y) + h - 2.0f * thumb)));
	g.drawImageAt (max_img, int (max_pos - half_w), int (std::min (top, float (y) + h - 2.0f * track)));
}

void MacroLookAndFeel::drawRotarySlider (juce::Graphics &g, int x, int y, int width, int height, float pos,
                                         float start_angle, float end_angle, juce::Slider &slider)
{
	const auto *gui_slider_ptr = dynamic_cast<const GuiSlider *> (&slider);
	if (gui_slider_ptr == nullptr || ! ParamIds::is_macro_val (gui_slider_ptr->get_param_id ()))
	{
		return;
	}
	const auto k = size_t (ParamIds::macro_index_of (gui_slider_ptr->get_param_id ()));

	// Frames are square and laid side by side, so the frame count is the strip's width over its
	// height. A strip with zero height is skipped so that division never happens.
	const int side = _ring_strip.getHeight ();
	if (side > 0)
	{
		const int frame = FilmStrip::pick_frame (pos, _ring_strip.getWidth () / side, _nbr_cycles);
		FilmStrip::draw_frame (g, _ring_strip, frame, { x, y, width, height });
	}
	// The cap and overlay are drawn at the component origin, not offset by x and y.
	g.drawImageAt (_knob_arr[k], 0, 0);
	g.drawImageAt (_overlay, 0, 0);

	// The pointer reaches a quarter of the smaller side, less 15 pixels. For example, a 200 by 200
	// knob gives 35, a triangle with its tip 35 pixels from the centre and a base 10 pixels wide
	// at 28.
	const float reach = float (std::min (height / 4, width / 4) - 15);
	juce::Path pointer;
	pointer.addTriangle (0.0f, -reach, 5.0f, -0.8f * reach, -5.0f, -0.8f * reach);
	// The angle is interpolated linearly: pos 0.5 gives the midpoint of the start and end angles.
	const float angle = start_angle + pos * (end_angle - start_angle);
	g.setColour (juce::Colour (SharedColours::_macro_colour_arr[k]));
	g.fillPath (pointer, juce::AffineTransform::rotation (angle).translated (float (x) + float (width) * 0.5f,
	                                                                         float (y) + float (height) * 0.5f));
}
