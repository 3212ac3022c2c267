/*
 * Implements the modulation look. Rotary knobs are drawn by draw_knob, which layers an optional
 * hover picture, the cap and a rotated pointer, all at half their pictures' size. Subclasses reuse
 * it with other pictures and their own centre. Linear sliders draw only for modulation and macro
 * sliders, as a centre line and a bar. Labels go to LabelPainter. Slider buttons and text boxes
 * are built here with the module's pictures and colours.
 */
#include "gui/looks/ModulationLookAndFeel.h"

#include "gui/looks/LabelPainter.h"
#include "gui/macro/MacroSlider.h"
#include "gui/modulation/ModulationSlider.h"
#include "gui/resources/ResourceIds.h"
#include "gui/resources/ResourceTable.h"
#include "gui/resources/SharedColours.h"

#include <algorithm>
#include <cmath>

namespace
{

// Draws an image at half its width and half its height, centred on (cx, cy). For example, a 64 by
// 64 image is drawn 32 by 32 with its top left at (cx - 16, cy - 16).
void draw_half_size (juce::Graphics &g, const juce::Image &img, int cx, int cy)
{
	const int w = img.getWidth () / 2;
	const int h = img.getHeight () / 2;
	g.drawImage (img, cx - w / 2, cy - h / 2, w, h, 0, 0, img.getWidth (), img.getHeight ());
}

} // namespace

// The pointer is rescaled once here, so each repaint only rotates the stored half-size copy and
// never rescales.
ModulationLookAndFeel::KnobPictures::KnobPictures (int base_index, int pointer_index, int hover_index)
: _base (ResourceTable::get_picture (base_index))
, _pointer (ResourceTable::get_picture (pointer_index))
, _hover (ResourceTable::get_picture (hover_index))
, _half_pointer (
      _pointer.rescaled (_pointer.getWidth () / 2, _pointer.getHeight () / 2, juce::Graphics::mediumResamplingQuality))
{
}

ModulationLookAndFeel::ModulationLookAndFeel ()
: _knob (ResourceIds::_mod_knob_base, ResourceIds::_mod_knob_pointer, ResourceIds::_mod_knob_hover)
{
}

void ModulationLookAndFeel::drawLabel (juce::Graphics &g, juce::Label &label)
{
	LabelPainter::draw (g, label, *this);
}

void ModulationLookAndFeel::drawLinearSlider (juce::Graphics &g, int /*x*/, int /*y*/, int width, int height, float pos,
                                              float /*min_pos*/, float /*max_pos*/, juce::Slider::SliderStyle /*style*/,
                                              juce::Slider &slider)
{
	// Any other slider class draws nothing at all.
	if (dynamic_cast<ModulationSlider *> (&slider) == nullptr && dynamic_cast<MacroSlider *> (&slider) == nullptr)
	{
		return;
	}
	g.setColour (slider.findColour (juce::Slider::textBoxHighlightColourId));
	// The line's height is taken with integer division, so an odd height puts the line half a
	// pixel above the true middle used for the bar.
	const float centre_y = float (height / 2);
	g.drawLine (2.0f, centre_y, float (width - 2), centre_y, 1.0f);

	// The amount is bipolar: the bar grows from the centre line to the
	// position. Filled twice, so a translucent colour shows compounded.
	const float middle = float (height) * 0.5f;
	const float end = pos - 1.0f;
	// The bar spans the larger of middle and end down by their distance, so it covers the gap
	// whichever side of the middle end falls on, and has zero height when they match.
	const juce::Rectangle<float> bar (4.0f, std::min (middle, end), float (width - 8), std::abs (middle - end));
	{
		const juce::Graphics::ScopedSaveState state (g);
		g.fillRect (bar);
	}
	g.fillRect (bar);
}

void ModulationLookAndFeel::drawLinearSliderBackground (juce::Graphics & /*g*/, int /*x*/, int /*y*/, int /*width*/,
                                                        int /*height*/, float /*pos*/, float /*min_pos*/,
                                                        float /*max_pos*/, juce::Slider::SliderStyle /*style*/,
                                                        juce::Slider & /*slider*/)
{
}

void ModulationLookAndFeel::drawRotarySlider (juce::Graphics &g, int /*x*/, int /*y*/, int width, int height, float pos,
                                              float start_angle, float end_angle, juce::Slider &slider)
{
	// The knob is centred on the component's own middle; x and y are ignored.
	draw_knob (g, width / 2, height / 2, pos, start_angle, end_angle, slider, _knob);
}

void ModulationLookAndFeel::draw_knob (juce::Graphics &g, int cx, int cy, float pos, float start_angle, float end_angle,
                                       juce::Slider &slider, const KnobPictures &pics)
{
	// The hover picture is drawn first, so the cap covers it and only its edges outside the cap
	// show.
	if (slider.isMouseOverOrDragging ())
	{
		draw_half_size (g, pics._hover, cx, cy);
	}
	draw_half_size (g, pics._base, cx, cy);

	// Half of the half-size width and height, that is, the centre of the picture as drawn. For
	// example, an 80-pixel-wide cap is drawn 40 wide, giving 20. The pointer turns about this
	// point, taken from the cap's size, and is then shifted so that point lands on (cx, cy).
	const int half_w = (pics._base.getWidth () / 2) / 2;
	const int half_h = (pics._base.getHeight () / 2) / 2;
	const float angle = start_angle + pos * (end_angle - start_angle);
	g.drawImageTransformed (pics._half_pointer,
	                        juce::AffineTransform::rotation (angle, float (half_w), float (half_h))
	                            .translated (float (cx - half_w), float (cy - half_h)),
	                        false);
}

juce::Button *ModulationLookAndFeel::createSliderButton (juce::Slider & /*slider*/, bool increment_flag)
{
	// The button is created with new and returned, and the slider takes ownership as JUCE does for
	// slider buttons.
	auto *button_ptr = new juce::ImageButton (juce::String ());
	const auto img = ResourceTable::get_picture (increment_flag ? ResourceIds::_mod_plus : ResourceIds::_mod_minus);
	const auto none = juce::Colours::transparentBlack;
	// The same picture is used for the normal, hover and pressed states, each fully opaque with no
	// overlay colour. It rescales with the button and keeps its proportions.
	button_ptr->setImages (false, true, true, img, 1.0f, none, img, 1.0f, none, img, 1.0f, none, 0.0f);
	return button_ptr;
}

juce::Label *ModulationLookAndFeel::createSliderTextBox (juce::Slider &slider)
{
	// Starts from the V2 text box and overrides its layout and colours. With a transparent
	// background and outline, only the amber text shows.
	auto *label_ptr = juce::LookAndFeel_V2::createSliderTextBox (slider);
	label_ptr->setJustificationType (juce::Justification::centred);
	label_ptr->setKeyboardType (juce::TextInputTarget::decimalKeyboard);
	label_ptr->setWantsKeyboardFocus (false);
	label_ptr->setColour (juce::Label::textColourId, juce::Colour (SharedColours::_amber_text));
	label_ptr->setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
	label_ptr->setColour (juce::Label::outlineColourId, juce::Colours::transparentBlack);
	return label_ptr;
}

void ModulationLookAndFeel::drawToggleButton (juce::Graphics & /*g*/, juce::ToggleButton & /*button*/,
                                              bool /*highlighted_flag*/, bool /*down_flag*/)
{
}
