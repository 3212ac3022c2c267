/*
 * Draws the editor's controls from picture resources and fixed colours: image knobs, picture or
 * flat bars, outlined buttons, a power-symbol toggle and outlined scroll bar thumbs. The
 * constructor loads every picture once and sets the component colours. Rotary and linear drawing
 * skip any slider that is not a GuiSlider. draw_image_knob is static and takes the pictures as an
 * argument, so derived looks reuse it with their own KnobPictures.
 */
#include "gui/looks/DefaultLookAndFeel.h"

#include "gui/controls/GuiSlider.h"
#include "gui/resources/Fonts.h"
#include "gui/resources/ResourceIds.h"
#include "gui/resources/ResourceTable.h"
#include "gui/resources/SharedColours.h"

#include <algorithm>
#include <cmath>

namespace
{

// A knob is lit while hovered, dragged, pressed or selected; the selected state comes from
// GuiSlider.
bool is_knob_lit (GuiSlider &slider)
{
	return slider.isMouseOverOrDragging () || slider.isMouseButtonDown () || slider.is_selected ();
}

// Pictures sit left-aligned in a wide area and centred in a tall one.
constexpr int within_placement = juce::RectanglePlacement::xLeft | juce::RectanglePlacement::yMid;

} // namespace

// _half_pointer is rescaled from _pointer in this initialiser list, which works only because
// _pointer is declared before it. Sizes are halved by integer division: an 81 by 60 pointer gives
// 40 by 30.
DefaultLookAndFeel::KnobPictures::KnobPictures (int base_index, int pointer_index, int highlight_index,
                                                int variant_index)
: _base (ResourceTable::get_picture (base_index))
, _pointer (ResourceTable::get_picture (pointer_index))
, _highlight (ResourceTable::get_picture (highlight_index))
, _variant (ResourceTable::get_picture (variant_index))
, _half_pointer (
      _pointer.rescaled (_pointer.getWidth () / 2, _pointer.getHeight () / 2, juce::Graphics::mediumResamplingQuality))
{
}

DefaultLookAndFeel::DefaultLookAndFeel ()
: _knob (ResourceIds::_default_knob_base, ResourceIds::_default_knob_pointer, ResourceIds::_default_knob_highlight,
         ResourceIds::_default_knob_variant)
, _bar_background (ResourceTable::get_picture (ResourceIds::_bar_background))
, _bar_level (ResourceTable::get_picture (ResourceIds::_bar_level))
, _bar_highlight (ResourceTable::get_picture (ResourceIds::_bar_highlight))
, _bar_variant (ResourceTable::get_picture (ResourceIds::_bar_highlight_variant))
{
	// These greys are for text, ticks and arrows; the disabled tick uses the paler grey darkened.
	const auto light_grey = juce::Colour::greyLevel (0.8f);
	const auto pale_grey = juce::Colour::greyLevel (0.9f);
	setColour (juce::TreeView::backgroundColourId, juce::Colour (0x00000000));
	setColour (juce::TreeView::linesColourId, juce::Colour (0xffffffff));
	setColour (juce::TextButton::buttonColourId, juce::Colour (0xff000000));
	setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xff000000));
	setColour (juce::TextButton::textColourOffId, light_grey);
	setColour (juce::TextButton::textColourOnId, light_grey);
	setColour (juce::ToggleButton::textColourId, pale_grey);
	setColour (juce::ToggleButton::tickColourId, pale_grey);
	setColour (juce::ToggleButton::tickDisabledColourId, pale_grey.darker (0.4f));
	setColour (juce::ComboBox::backgroundColourId, juce::Colour (0xff000000));
	setColour (juce::ComboBox::textColourId, pale_grey);
	setColour (juce::ComboBox::buttonColourId, pale_grey);
	setColour (juce::ComboBox::arrowColourId, pale_grey);
	setColour (juce::ScrollBar::thumbColourId, juce::Colour (0xff5b5b5b));
}

void DefaultLookAndFeel::drawScrollbar (juce::Graphics &g, juce::ScrollBar &bar, int x, int y, int width, int height,
                                        bool vertical_flag, int thumb_pos, int thumb_size, bool mouse_over_flag,
                                        bool /*mouse_down_flag*/)
{
	// The thumb spans the bar's full cross width and runs thumb_size along it.
	const auto thumb = vertical_flag ? juce::Rectangle<int> (x, thumb_pos, width, thumb_size)
	                                 : juce::Rectangle<int> (thumb_pos, y, thumb_size, height);
	auto colour = bar.findColour (juce::ScrollBar::thumbColourId);
	// Hover brightens the thumb; pressing changes nothing.
	if (mouse_over_flag)
	{
		colour = colour.brighter (0.25f);
	}
	g.setColour (colour);
	// A side shorter than 3 pixels shrinks to nothing.
	g.drawRect (thumb.reduced (1), 1);
}

int DefaultLookAndFeel::getDefaultScrollbarWidth ()
{
	return 15;
}

void DefaultLookAndFeel::drawButtonBackground (juce::Graphics &g, juce::Button &button,
                                               const juce::Colour & /*bg_colour*/, bool highlighted_flag,
                                               bool /*down_flag*/)
{
	const auto bounds = button.getLocalBounds ();
	// The toggled state wins over hover. The hover wash (alpha 0x11) is only about 7 percent
	// opaque.
	g.setColour (juce::Colour (SharedColours::_text_button_outline));
	g.drawRoundedRectangle (bounds.toFloat (), 5.0f, 2.0f);
	if (button.getToggleState ())
	{
		g.setColour (juce::Colour (0xff838383));
		g.fillRect (bounds);
	}
	else if (highlighted_flag)
	{
		g.setColour (juce::Colour (0x11838383));
		g.fillRect (bounds);
	}
}

void DefaultLookAndFeel::drawButtonText (juce::Graphics &g, juce::TextButton &button, bool /*highlighted_flag*/,
                                         bool /*down_flag*/)
{
	// Text is dark on a toggled button and grey otherwise; when too long it is drawn without an
	// ellipsis.
	g.setFont (Fonts::get_instance ().get_font (0).withHeight (14.0f));
	g.setColour (juce::Colour (button.getToggleState () ? 0xff202020 : 0xff838383));
	g.drawText (button.getName (), button.getLocalBounds (), juce::Justification::centred, false);
}

void DefaultLookAndFeel::drawToggleButton (juce::Graphics &g, juce::ToggleButton &button, bool highlighted_flag,
                                           bool down_flag)
{
	// Sizes follow the shorter side: a 40 by 30 button gives radius 15, thickness 3 and arc radius
	// 15 - 3 - 3 = 9.
	const float radius = float (std::min (button.getWidth (), button.getHeight ())) * 0.5f;
	const float thickness = 2.0f * radius * 0.1f;
	const float arc_radius = radius - thickness - 3.0f;

	// The arc's gap at the top: drawn with the gap below, then turned.
	juce::Path arc;
	// Angles -2.5 to 2.5 radians leave a gap of 2π - 5, about 1.28 radians, around the bottom; the
	// ellipse rotation of pi moves that gap to the top.
	arc.addCentredArc (radius, radius, arc_radius, arc_radius, juce::MathConstants<float>::pi, -2.5f, 2.5f, true);
	juce::Path symbol;
	juce::PathStrokeType (thickness, juce::PathStrokeType::beveled, juce::PathStrokeType::rounded)
	    .createStrokedPath (symbol, arc);
	// The stem runs from 3 pixels below the top down to the centre, at y = radius.
	symbol.addRectangle (radius - 1.0f, 3.0f, 2.0f, radius - 3.0f);

	// The shadow is drawn before the fill, so it lies under the symbol.
	juce::DropShadow (juce::Colour (0x88000000), 1, {}).drawForPath (g, symbol);
	g.setColour (juce::Colour (button.getToggleState () ? 0xffffffff : 0xff808080));
	g.fillPath (symbol);

	const auto veil = button.getLocalBounds ().toFloat ().reduced (1.0f);
	// Pressing darkens the button and takes precedence over hover, which lightens it.
	if (down_flag)
	{
		g.setColour (juce::Colour (0x11000000));
		g.fillEllipse (veil);
	}
	else if (highlighted_flag)
	{
		g.setColour (juce::Colour (0x11ffffff));
		g.fillEllipse (veil);
	}
}

void DefaultLookAndFeel::drawLinearSlider (juce::Graphics &g, int x, int y, int width, int height, float pos,
                                           float /*min_pos*/, float /*max_pos*/, juce::Slider::SliderStyle style,
                                           juce::Slider &slider)
{
	// Only GuiSlider carries the variant flag, so other sliders are not drawn.
	auto *gui_slider_ptr = dynamic_cast<GuiSlider *> (&slider);
	if (gui_slider_ptr == nullptr)
	{
		return;
	}
	const bool variant_flag = gui_slider_ptr->get_highlight_variant ();

	// Styles other than the two bar styles draw nothing here.
	if (style == juce::Slider::LinearBar)
	{
		g.setColour (juce::Colour (0x22000000));
		g.fillRect (slider.getLocalBounds ());

		// A variant bar grows both ways from the middle: a bipolar value.
		const float level = pos - 1.0f;
		// With width 200 the variant origin is 100: level 150 fills 100 to 150, and level 40 fills
		// 40 to 100. Without the variant, the fill runs from 0 to level.
		const float origin = variant_flag ? float (width) * 0.5f : 0.0f;
		g.setColour (juce::Colour (0xff888888));
		g.fillRect (juce::Rectangle<float> (std::min (level, origin), 0.0f, std::abs (level - origin), float (height)));

		// The shadow rectangle rounds level to whole pixels and sits one pixel to the left, under
		// the 2 pixel white marker drawn next at the exact level.
		juce::DropShadow (juce::Colour (0x88000000), 3, { -1, 0 })
		    .drawForRectangle (g, { int (level + 0.5f), 0, 2, height });
		g.setColour (juce::Colour (0xffffffff));
		g.fillRect (juce::Rectangle<float> (level, 0.0f, 2.0f, float (height)));
	}
	else if (style == juce::Slider::LinearBarVertical)
	{
		const int cx = x + width / 2;
		const int cy = y + height / 2;
		// Background and highlight are centred in the area at their own size; only the level
		// picture moves.
		g.drawImageAt (_bar_background, cx - _bar_background.getWidth () / 2, cy - _bar_background.getHeight () / 2);
		// Its top follows pos: pos 101 gives 100 × 1.15 × 0.5 = 57.5, truncated to 57.
		g.drawImageAt (_bar_level, cx - _bar_level.getWidth () / 2, int ((pos - 1.0f) * 1.15f * 0.5f));
		// Unlike the knobs, the bar is not lit when selected.
		if (slider.isMouseOverOrDragging () || slider.isMouseButtonDown ())
		{
			const auto &highlight = variant_flag ? _bar_variant : _bar_highlight;
			g.drawImageAt (highlight, cx - highlight.getWidth () / 2, cy - highlight.getHeight () / 2);
		}
	}
}

void DefaultLookAndFeel::drawRotarySlider (juce::Graphics &g, int x, int y, int width, int height, float pos,
                                           float start_angle, float end_angle, juce::Slider &slider)
{
	// Passes the default pictures; derived looks pass their own to draw_image_knob.
	if (auto *gui_slider_ptr = dynamic_cast<GuiSlider *> (&slider))
	{
		draw_image_knob (g, x, y, width, height, pos, start_angle, end_angle, *gui_slider_ptr, _knob);
	}
}

void DefaultLookAndFeel::draw_image_knob (juce::Graphics &g, int x, int y, int width, int height, float pos,
                                          float start_angle, float end_angle, GuiSlider &slider,
                                          const KnobPictures &pics)
{
	const int cx = x + width / 2;
	const int cy = y + height / 2;
	// The highlight is drawn before the base, so the base sits on top of it.
	if (is_knob_lit (slider))
	{
		const auto &highlight = slider.get_highlight_variant () ? pics._variant : pics._highlight;
		// Highlight and base are fitted into width by height at the component's origin,
		// left-aligned and vertically centred.
		g.drawImageWithin (highlight, 0, 0, width, height, within_placement, false);
	}
	g.drawImageWithin (pics._base, 0, 0, width, height, within_placement, false);

	// The pointer's size follows the pictures, not the knob.
	const int half_w = (pics._base.getWidth () / 2) / 2;
	const int half_h = (pics._base.getHeight () / 2) / 2;
	// pos 0.5 between -2.5 and 2.5 gives angle 0, which leaves the half pointer unturned.
	const float angle = start_angle + pos * (end_angle - start_angle);
	// Rotates about the point (half_w, half_h), then moves that point onto the knob centre. An 80
	// by 80 base puts the pivot at 20, 20.
	g.drawImageTransformed (pics._half_pointer,
	                        juce::AffineTransform::rotation (angle, float (half_w), float (half_h))
	                            .translated (float (cx - half_w), float (cy - half_h)),
	                        false);
}
