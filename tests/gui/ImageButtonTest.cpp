/*
 * Tests a parameter button held in a part inside the editor frame, and a toggle button with no
 * parameter: its name, its MIDI learn context menu, how left and right clicks reach the host, and
 * how its on and off pictures are fitted and drawn. The fixture builds the part with the routing
 * button, sizes both and adds the part to the frame. Clicks go straight to the button's mouse
 * handlers and not through a window.
 */
#include "GuiFixture.h"
#include "gui/GuiTestIds.h"

#include "gui/GuiPart.h"
#include "gui/controls/GuiButton.h"
#include "gui/controls/GuiToggleButton.h"
#include "gui/frame/CindraveGui.h"

#include "engine/desc/CindraveDesc.h"
#include "engine/desc/ParamIds.h"
#include "engine/param/ParamDescInterface.h"

namespace
{

// An opaque picture of one colour, so a rendered pixel shows which of two pictures was drawn.
juce::Image make_solid (int w, int h, juce::Colour colour)
{
	juce::Image img (juce::Image::ARGB, w, h, true);
	juce::Graphics g (img);
	g.fillAll (colour);
	return img;
}

// Down then up at (5, 5), inside every button these tests size. A right click may leave a popup
// menu open, so menus are dismissed and messages pumped before the next click.
void click (juce::Component &button, juce::ModifierKeys mods)
{
	const juce::Point<float> pos (5, 5);
	button.mouseDown (make_mouse_event (button, pos, mods, pos));
	button.mouseUp (make_mouse_event (button, pos, mods, pos));
	juce::PopupMenu::dismissAllActiveMenus ();
	pump_messages ();
}

class ImageButtonTest : public GuiFixture
{
protected:
	// The button is sized before it joins the part, and the part before it joins the frame.
	ImageButtonTest ()
	: _part (param_map (), "buttons")
	, _button (param_map (), _routing)
	{
		_button.setBounds (0, 0, 40, 40);
		_part.add_button (_button, true);
		_part.setBounds (0, 0, 100, 100);
		frame ().add_part (_part, true);
	}
	// Detaches the part while it and the button still exist; both are destroyed after this body,
	// the button first.
	~ImageButtonTest () override { frame ().removeChildComponent (&_part); }

	GuiPart _part;
	GuiButton _button;
};

} // namespace

TEST_F (ImageButtonTest, ButtonsAreNamedAfterTheirParameterOrId)
{
	// The name comes from the parameter map for the routing id.
	EXPECT_EQ (_button.getName (), "Dist Routing");
	EXPECT_EQ (_button.getButtonText (), "Dist Routing");
	EXPECT_EQ (_button.get_param_id (), _routing);
	// Without a parameter the name is "gui button " and the id, negative and zero ids included,
	// and the toggle starts off.
	for (const auto &[id, name] : std::vector<std::pair<int, const char *>>{
	         { 12, "gui button 12" }, { -1, "gui button -1" }, { 0, "gui button 0" } })
	{
		GuiToggleButton toggle (id);
		EXPECT_EQ (toggle.getName (), name);
		EXPECT_EQ (toggle.getButtonText (), name);
		EXPECT_FALSE (toggle.getToggleState ());
	}
}

TEST_F (ImageButtonTest, TheMenuOffersClearingOnceALearnCompleted)
{
	RecordingDsp &dsp = *_dsp_uptr;
	auto menu = _button.build_context_menu (dsp);
	// Before any learn the menu holds a single item.
	ASSERT_EQ (menu.getNumItems (), 1);
	EXPECT_EQ (juce::PopupMenu::MenuItemIterator (menu).next () ? 1 : 0, 1);

	_button.handle_context_menu (GuiButton::Menu_LEARN);
	EXPECT_TRUE (dsp.use_midi_manager ().is_learn_armed ());
	// The armed learn takes the next controller: CC 9, here at value 127, gives the routing
	// parameter the full 0 to 1 range.
	dsp.use_midi_manager ().handle_cc (9, 127);
	const auto table = dsp.use_midi_manager ().copy_assignments ();
	EXPECT_EQ (table.at (9).at (_routing).min_val, 0.0);
	EXPECT_EQ (table.at (9).at (_routing).max_val, 1.0);

	menu = _button.build_context_menu (dsp);
	ASSERT_EQ (menu.getNumItems (), 2);
	juce::PopupMenu::MenuItemIterator it (menu);
	ASSERT_TRUE (it.next ());
	EXPECT_EQ (it.getItem ().text, "Learn MIDI Assignment");
	ASSERT_TRUE (it.next ());
	EXPECT_EQ (it.getItem ().text, "Clear MIDI Assignment");
	EXPECT_EQ (it.getItem ().itemID, GuiButton::Menu_CLEAR_LEARN);

	// After Clear the assignment is gone; item id 0, as a dismissed menu reports, changes nothing.
	_button.handle_context_menu (GuiButton::Menu_CLEAR_LEARN);
	EXPECT_FALSE (dsp.has_midi_assignment (_routing));
	_button.handle_context_menu (0);
	EXPECT_FALSE (dsp.has_midi_assignment (_routing));
}

TEST_F (ImageButtonTest, ARightClickNeverTogglesALeftClickToggles)
{
	_dsp_uptr->clear_records ();
	// The right click flips nothing and sends the host nothing.
	click (_button, juce::ModifierKeys::rightButtonModifier);
	EXPECT_FALSE (_button.getToggleState ());
	EXPECT_TRUE (_dsp_uptr->_host_call_list.empty ());

	click (_button, juce::ModifierKeys::leftButtonModifier);
	EXPECT_TRUE (_button.getToggleState ());
	click (_button, juce::ModifierKeys::leftButtonModifier);
	EXPECT_FALSE (_button.getToggleState ());
	// One host call per left click, carrying the new state: 1 then 0.
	ASSERT_EQ (_dsp_uptr->_host_call_list.size (), 2u);
	EXPECT_EQ (_dsp_uptr->_host_call_list[0].val, 1.0);
	EXPECT_EQ (_dsp_uptr->_host_call_list[1].val, 0.0);

	// Outside an editor a button cannot be clicked.
	GuiButton loose (param_map (), _routing);
	loose.setBounds (0, 0, 40, 40);
	click (loose, juce::ModifierKeys::leftButtonModifier);
	EXPECT_FALSE (loose.getToggleState ());
}

TEST_F (ImageButtonTest, APictureIsScaledToFitAndCentred)
{
	GuiToggleButton toggle (3);
	toggle.setBounds (0, 0, 32, 54);
	// The first picture shows when on, the second when off. The 64 x 54 pictures in a 32 x 54
	// button scale by min (32 / 64, 54 / 54) = 0.5 to 32 x 27, centred from y = 13.5 to 40.5.
	toggle.set_images (make_solid (64, 54, juce::Colours::red), make_solid (64, 54, juce::Colours::blue));
	const auto render = [&toggle] ()
	{
		juce::Image img (juce::Image::ARGB, 32, 54, true);
		juce::Graphics g (img);
		toggle.paintEntireComponent (g, false);
		return img;
	};

	juce::Image off_img = render ();
	EXPECT_EQ (off_img.getPixelAt (16, 27), juce::Colours::blue);
	EXPECT_EQ (off_img.getPixelAt (16, 5).getAlpha (), 0);  // above the 32 x 27 picture
	EXPECT_EQ (off_img.getPixelAt (16, 48).getAlpha (), 0); // below it
	EXPECT_EQ (off_img.getPixelAt (1, 15), juce::Colours::blue);
	EXPECT_EQ (off_img.getPixelAt (30, 39), juce::Colours::blue);
	int top = -1;
	int bottom = -1;
	// Column 16: the first and last fully opaque rows give the picture's top and its height.
	for (int y = 0; y < 54; ++y)
	{
		if (off_img.getPixelAt (16, y).getAlpha () == 255)
		{
			top = (top < 0) ? y : top;
			bottom = y;
		}
	}
	EXPECT_NEAR (top, 13.5, 1.0);
	EXPECT_NEAR (bottom - top + 1, 27, 1.0);

	toggle.setToggleState (true, juce::dontSendNotification);
	EXPECT_EQ (render ().getPixelAt (16, 27), juce::Colours::red);

	// No pictures: nothing drawn, still clickable.
	GuiButton bare (param_map (), _routing);
	bare.setBounds (0, 0, 32, 54);
	juce::Image img (juce::Image::ARGB, 32, 54, true);
	{
		juce::Graphics g (img);
		bare.paintEntireComponent (g, false);
	}
	EXPECT_EQ (img.getPixelAt (16, 27).getAlpha (), 0);
}
