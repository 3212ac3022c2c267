/*
 * Draws a grey text-style look. The constructor sets the combo box, label and list box colours and
 * loads the knob picture once. Toggles are filled boxes with centred text, an outline and a faint
 * press or hover tint. Tick boxes are an outline with an inner fill when ticked. Labels go to
 * LabelPainter, and the rotary knob is the single picture turned about its centre.
 */
#include "gui/looks/TextLookAndFeel.h"

#include "gui/looks/LabelPainter.h"
#include "gui/resources/Fonts.h"
#include "gui/resources/ResourceIds.h"
#include "gui/resources/ResourceTable.h"

namespace
{

juce::Image make_knob ()
{
	const auto full = ResourceTable::get_picture (ResourceIds::_default_knob_base);
	// Rescaled once at high quality to half size, so painting only needs to rotate it.
	return full.rescaled (full.getWidth () / 2, full.getHeight () / 2, juce::Graphics::highResamplingQuality);
}

} // namespace

TextLookAndFeel::TextLookAndFeel ()
: _knob (make_knob ())
{
	setColour (juce::ComboBox::backgroundColourId, juce::Colour (0xff212121));
	setColour (juce::ComboBox::arrowColourId, juce::Colour (0xff888888));
	setColour (juce::ComboBox::outlineColourId, juce::Colour (0xff888888));
	setColour (juce::ComboBox::textColourId, juce::Colour (0xffbbbbbb));
	setColour (juce::Label::textColourId, juce::Colour (0xffaaaaaa));
	setColour (juce::ListBox::backgroundColourId, juce::Colour (0xff212121));
	setColour (juce::ListBox::textColourId, juce::Colour (0xffaaaaaa));
}

void TextLookAndFeel::drawToggleButton (juce::Graphics &g, juce::ToggleButton &button, bool highlighted_flag,
                                        bool down_flag)
{
	const auto bounds = button.getLocalBounds ();
	// The fill shows the toggle state. The text, outline and tint are drawn over it in that order.
	g.setColour (juce::Colour (button.getToggleState () ? 0xffffc400 : 0xff313131));
	g.fillRect (bounds);

	g.setColour (juce::Colour (0xffffffff));
	g.setFont (Fonts::get_instance ().get_font (5));
	g.drawText (button.getButtonText (), bounds, juce::Justification::centred, true);

	g.setColour (juce::Colour (0xff565656));
	g.drawRect (bounds, 1);

	// A pressed button gets a faint dark tint; only when not pressed does hovering add a faint
	// light one. A pressed and hovered button is tinted dark only.
	if (down_flag)
	{
		g.setColour (juce::Colour (0x11000000));
		g.fillRect (bounds);
	}
	else if (highlighted_flag)
	{
		g.setColour (juce::Colour (0x11ffffff));
		g.fillRect (bounds);
	}
}

void TextLookAndFeel::drawTickBox (juce::Graphics &g, juce::Component & /*comp*/, float x, float y, float w, float h,
                                   bool ticked_flag, bool /*enabled_flag*/, bool /*highlighted_flag*/,
                                   bool /*down_flag*/)
{
	g.setColour (juce::Colour (0xffbbbbbb));
	// The outline is inset by 1.5 pixels and the tick fill by 4.5. For example, a 20 by 20 box
	// gets a 17 by 17 outline and an 11 by 11 fill.
	g.drawRect (x + 1.5f, y + 1.5f, w - 3.0f, h - 3.0f, 1.5f);
	if (ticked_flag)
	{
		g.setColour (juce::Colour (0xffffd740));
		g.fillRect (x + 4.5f, y + 4.5f, w - 9.0f, h - 9.0f);
	}
}

void TextLookAndFeel::drawLabel (juce::Graphics &g, juce::Label &label)
{
	LabelPainter::draw (g, label, *this);
}

void TextLookAndFeel::drawRotarySlider (juce::Graphics &g, int x, int y, int width, int height, float pos,
                                        float start_angle, float end_angle, juce::Slider & /*slider*/)
{
	// The picture turns about its own centre, which is then placed at the middle of the given
	// area.
	const int half_w = _knob.getWidth () / 2;
	const int half_h = _knob.getHeight () / 2;
	const float angle = start_angle + pos * (end_angle - start_angle);
	g.drawImageTransformed (_knob,
	                        juce::AffineTransform::rotation (angle, float (half_w), float (half_h))
	                            .translated (float (x + width / 2 - half_w), float (y + height / 2 - half_h)),
	                        false);
}
