/*
 * Overrides the V3 look so that buttons paint flat and text editors paint no frame of their own.
 */
#include "gui/browser/BrowserLookAndFeel.h"

void BrowserLookAndFeel::drawButtonBackground (juce::Graphics &g, juce::Button &button,
                                               const juce::Colour & /*bg_colour*/, bool highlighted_flag,
                                               bool down_flag)
{
	const juce::Rectangle<int> bounds = button.getLocalBounds ();
	// The fill comes from the button's own colour id, not from bg_colour. A translucent overlay
	// then darkens it while pressed, and that wins over the lightening under the pointer.
	g.setColour (button.findColour (juce::TextButton::buttonColourId));
	g.fillRect (bounds);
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

void BrowserLookAndFeel::fillTextEditorBackground (juce::Graphics & /*g*/, int /*width*/, int /*height*/,
                                                   juce::TextEditor & /*editor*/)
{
}

void BrowserLookAndFeel::drawTextEditorOutline (juce::Graphics & /*g*/, int /*width*/, int /*height*/,
                                                juce::TextEditor & /*editor*/)
{
}
