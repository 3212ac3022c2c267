/*
 * A two-picture switch with no parameter behind it: the id only sets its text and name, and
 * paintButton draws the picture for the current toggle state, ignoring hover and press.
 */
#include "gui/controls/GuiToggleButton.h"

#include "gui/controls/ToggleImage.h"

GuiToggleButton::GuiToggleButton (int id)
{
	const juce::String name = "gui button " + juce::String (id);
	setButtonText (name);
	setName (name);
}

void GuiToggleButton::set_images (const juce::Image &on_img, const juce::Image &off_img)
{
	_on_img = on_img;
	_off_img = off_img;
	repaint ();
}

void GuiToggleButton::paintButton (juce::Graphics &g, bool highlighted_flag, bool down_flag)
{
	juce::ignoreUnused (highlighted_flag, down_flag);
	draw_toggle_image (g, *this, getToggleState () ? _on_img : _off_img);
}
