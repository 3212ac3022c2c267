/*
 * Paints a label's background, its text centred both ways and wrapped by word, then a 1-pixel
 * rectangle. The text is laid out in a box three label heights tall, reaching one height above and
 * one below the label, so text that needs more room than the label spills evenly past both edges.
 * While the label is being edited, the outline colour is set only if the label is enabled.
 */
#include "gui/looks/LabelPainter.h"

#include <algorithm>

void LabelPainter::draw (juce::Graphics &g, juce::Label &label, juce::LookAndFeel &look)
{
	// A negative width is clamped to zero so the text layout never gets a negative wrap width.
	const int width = std::max (0, label.getWidth ());
	const int height = label.getHeight ();
	g.setColour (label.findColour (juce::Label::backgroundColourId));
	g.fillAll ();

	if (! label.isBeingEdited ())
	{
		juce::AttributedString text;
		text.append (label.getText (), look.getLabelFont (label), label.findColour (juce::Label::textColourId));
		text.setJustification (juce::Justification::centred);
		text.setWordWrap (juce::AttributedString::byWord);
		juce::TextLayout layout;
		layout.createLayout (text, float (width));
		layout.draw (g,
		             juce::Rectangle<float> (0.0f, float (-height), float (width), float (std::max (0, 3 * height))));
		g.setColour (label.findColour (juce::Label::outlineColourId));
	}
	else if (label.isEnabled ())
	{
		g.setColour (label.findColour (juce::Label::outlineColourId));
	}
	g.drawRect (label.getLocalBounds (), 1);
}
