/*
 * Tests ComboSelector on the waveform and routing parameters of the GUI fixture. The tests cover
 * item texts, menu item ids and ticks, the order of listener calls, and listeners that remove
 * others or delete the selector during a call. They also cover choices made outside the frame,
 * engine changes that update the shown item without telling anyone, and drawing from an image
 * provider or as text. A chosen menu result r selects item r - 1. Result 0 means the menu was
 * dismissed.
 */
#include "GuiFixture.h"
#include "gui/GuiTestIds.h"

#include "gui/controls/ComboSelector.h"
#include "gui/controls/CustomImagesComponent.h"
#include "gui/frame/CindraveGui.h"

#include "engine/desc/CindraveDesc.h"
#include "engine/desc/LfoModuleDesc.h"
#include "engine/desc/ParamIds.h"

#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <vector>

namespace
{

// Logs its name with the selected index on each call, then runs the optional hook, which can
// change the listener set or the selector.
class NamedComboListener : public ComboSelector::Listener
{
public:
	NamedComboListener (std::string name, std::vector<std::string> &log)
	: _name (std::move (name))
	, _log (log)
	{
	}
	void selection_changed (ComboSelector *selector_ptr) override
	{
		_log.push_back (_name + " " + std::to_string (selector_ptr->get_selected ()));
		if (_on_call)
		{
			_on_call (selector_ptr);
		}
	}

	std::function<void (ComboSelector *)> _on_call;

private:
	std::string _name;
	std::vector<std::string> &_log;
};

// Returns the same stored image for any row and state, and records each (row, state) it was asked
// for.
class OneImage : public CustomImagesComponent
{
public:
	void set_image (int, int, const juce::Image &img) override { _img = img; }
	juce::Image get_image (int row, int state) override
	{
		_asked.push_back ({ row, state });
		return _img;
	}

	juce::Image _img;
	std::vector<std::pair<int, int>> _asked;
};

using ComboSelectorTest = GuiFixture;

} // namespace

TEST_F (ComboSelectorTest, ItemsRunFromZeroToTheNativeMaximum)
{
	ComboSelector waveform (param_map (), _waveform, false);
	EXPECT_EQ (waveform.getName (), "combobox");
	EXPECT_EQ (waveform.get_num_items (), 13);
	EXPECT_EQ (waveform.get_item_text (0), "Sine");
	EXPECT_EQ (waveform.get_item_text (12), "Env Follower");
	// The initial selection is the parameter's default native value cut to an int.
	EXPECT_EQ (waveform.get_selected (), int (param_map ().at (_waveform).def_val));

	ComboSelector routing (param_map (), _routing, false);
	EXPECT_EQ (routing.get_num_items (), 2);
	EXPECT_EQ (routing.get_item_text (1), "POST");

	routing.set_selected_silently (1);
	const juce::PopupMenu menu = routing.build_menu ();
	// Menu item ids are item index plus one, so the ticked id 2 is item 1, POST, set just above.
	juce::PopupMenu::MenuItemIterator it (menu);
	ASSERT_TRUE (it.next ());
	EXPECT_EQ (it.getItem ().itemID, 1);
	EXPECT_FALSE (it.getItem ().isTicked);
	ASSERT_TRUE (it.next ());
	EXPECT_EQ (it.getItem ().itemID, 2);
	EXPECT_EQ (it.getItem ().text, "POST");
	EXPECT_TRUE (it.getItem ().isTicked);
	EXPECT_FALSE (it.next ());
}

TEST_F (ComboSelectorTest, ListenersAreToldLastAddedFirstAndMayLeave)
{
	std::vector<std::string> log;
	ComboSelector waveform (param_map (), _waveform, false);
	NamedComboListener first ("first", log);
	NamedComboListener second ("second", log);
	NamedComboListener third ("third", log);
	waveform.add_listener (&first);
	waveform.add_listener (&second);
	// The log below shows "second" only once and no call for null, so a duplicate add and a null
	// add change nothing.
	waveform.add_listener (&second);
	waveform.add_listener (nullptr);
	waveform.add_listener (&third);
	// The third listener removes itself while it is being told.
	third._on_call = [&third] (ComboSelector *selector_ptr) { selector_ptr->remove_listener (&third); };
	frame ().add_part (waveform, true);

	// Result 3 selects item 2. Listeners run newest first.
	waveform.handle_menu_result (3);
	EXPECT_THAT (log, testing::ElementsAre ("third 2", "second 2", "first 2"));

	// The same item again is sent and told again.
	log.clear ();
	_dsp_uptr->clear_records ();
	// A repeated choice still sends one host call with value 2.0. The third listener is gone after
	// removing itself.
	waveform.handle_menu_result (3);
	EXPECT_THAT (log, testing::ElementsAre ("second 2", "first 2"));
	ASSERT_EQ (_dsp_uptr->_host_call_list.size (), 1u);
	EXPECT_EQ (_dsp_uptr->_host_call_list[0].val, 2.0);

	// A listener that removes another one skips it.
	log.clear ();
	// The second listener removes the first during its call, so the first is not told. Result 1
	// selects item 0.
	second._on_call = [&first] (ComboSelector *selector_ptr) { selector_ptr->remove_listener (&first); };
	waveform.handle_menu_result (1);
	EXPECT_THAT (log, testing::ElementsAre ("second 0"));

	// Dismissed: nothing.
	log.clear ();
	_dsp_uptr->clear_records ();
	// Result 0 neither logs nor sends anything and keeps the previous selection 0.
	waveform.handle_menu_result (0);
	EXPECT_TRUE (log.empty ());
	EXPECT_TRUE (_dsp_uptr->_host_call_list.empty ());
	EXPECT_EQ (waveform.get_selected (), 0);
	// The selector is a local that dies before the fixture, so it is taken out of the frame first.
	frame ().removeChildComponent (&waveform);
}

TEST_F (ComboSelectorTest, AListenerMayDeleteTheSelector)
{
	std::vector<std::string> log;
	auto waveform_uptr = std::make_unique<ComboSelector> (param_map (), _waveform, false);
	NamedComboListener first ("first", log);
	NamedComboListener deleter ("deleter", log);
	waveform_uptr->add_listener (&first);
	waveform_uptr->add_listener (&deleter);
	// The deleter was added last, so it runs first. After it deletes the selector, no other
	// listener is told, so handle_menu_result must not touch the object afterwards.
	deleter._on_call = [&waveform_uptr] (ComboSelector *) { waveform_uptr.reset (); };
	frame ().add_part (*waveform_uptr, true);
	waveform_uptr->handle_menu_result (2);
	EXPECT_EQ (waveform_uptr, nullptr);
	EXPECT_THAT (log, testing::ElementsAre ("deleter 1"));
}

TEST_F (ComboSelectorTest, WithoutABridgeAChoiceOnlyChangesWhatIsShown)
{
	std::vector<std::string> log;
	ComboSelector waveform (param_map (), _waveform, false);
	NamedComboListener listener ("listener", log);
	waveform.add_listener (&listener);
	_dsp_uptr->clear_records ();
	// The selector was never added to the frame. Result 5 selects item 4, but no listener is told
	// and no host call is made.
	waveform.handle_menu_result (5);
	EXPECT_EQ (waveform.get_selected (), 4);
	EXPECT_TRUE (log.empty ());
	EXPECT_TRUE (_dsp_uptr->_host_call_list.empty ());
}

TEST_F (ComboSelectorTest, EngineChangesShowAnItemSilently)
{
	std::vector<std::string> log;
	ComboSelector listening (param_map (), _waveform, true);
	NamedComboListener listener ("listener", log);
	listening.add_listener (&listener);
	frame ().add_part (listening, true);
	_dsp_uptr->clear_records ();

	// A native value of 2.7 shows item 2, cut rather than rounded, and tells no listener and sends
	// nothing to the host.
	frame ().notify_control_changed (_waveform, 2.7);
	EXPECT_EQ (listening.get_selected (), 2);
	// A change for a different parameter id leaves the selection alone.
	listening.control_changed (_routing, 1);
	EXPECT_EQ (listening.get_selected (), 2);
	EXPECT_TRUE (log.empty ());
	EXPECT_TRUE (_dsp_uptr->_host_call_list.empty ());
	frame ().removeChildComponent (&listening);
}

TEST_F (ComboSelectorTest, ItDrawsTheProvidersPictureOrItsText)
{
	ComboSelector waveform (param_map (), _waveform, false);
	waveform.setBounds (0, 0, 82, 26);
	// A transparent background, so pixels not drawn stay at alpha 0.
	waveform.setColour (ComboSelector::backgroundColourId, juce::Colours::transparentWhite);
	waveform.setColour (ComboSelector::textColourId, juce::Colour (0xffa4811e));
	waveform.setColour (ComboSelector::arrowColourId, juce::Colour (0xffa4811e));
	const auto render = [&waveform] ()
	{
		juce::Image img (juce::Image::ARGB, 82, 26, true);
		juce::Graphics g (img);
		waveform.paintEntireComponent (g, false);
		return img;
	};
	juce::Image text_img = render ();
	// The arrow is drawn in the arrow colour at the right end of the 82 by 26 box.
	EXPECT_EQ (text_img.getPixelAt (74, 13), juce::Colour (0xffa4811e)); // the arrow
	EXPECT_EQ (text_img.getPixelAt (60, 2).getAlpha (), 0);

	OneImage provider;
	juce::Image pic (juce::Image::ARGB, 82, 26, true);
	pic.clear (pic.getBounds (), juce::Colours::green);
	provider.set_image (0, 0, pic);
	// Item 3 is selected before the provider is set, so the provider is expected to be asked for
	// row 3 in state 0.
	waveform.set_selected_silently (3);
	waveform.set_image_provider (&provider);
	juce::Image pic_img = render ();
	EXPECT_EQ (pic_img.getPixelAt (74, 13), juce::Colours::green);
	EXPECT_THAT (provider._asked, testing::Contains (std::make_pair (3, 0)));

	provider._img = juce::Image ();
	// With an empty image from the provider, the centre pixel stays transparent.
	EXPECT_EQ (render ().getPixelAt (40, 13).getAlpha (), 0);
}
