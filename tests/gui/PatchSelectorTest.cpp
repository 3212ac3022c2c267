// The patch selector: its text, its arrows through the browser's list, the
// browser shown and hidden from the bar and hidden by a click below its
// lists.

#include "BrowserFixture.h"
#include "gui/GuiTestIds.h"

#include "gui/browser/PatchBrowser.h"
#include "gui/browser/PatchSelector.h"
#include "gui/browser/SaveSection.h"
#include "gui/frame/CindraveGui.h"

#include "engine/desc/CindraveDesc.h"
#include "engine/desc/ParamIds.h"

#include <gmock/gmock.h>

namespace
{

void release_at (juce::Component &comp, juce::Point<float> pos)
{
	comp.mouseUp (make_mouse_event (comp, pos, {}, pos));
}

} // namespace

TEST_F (BrowserFixture, TheSelectorNamesThePatchWithItsModifiedMark)
{
	PatchSelector &bar = selector ();
	dsp ().set_patch_name ("");
	frame ().set_patch_modified (false);
	EXPECT_EQ (bar.make_text (), "Default");
	frame ().set_patch_modified (true);
	EXPECT_EQ (bar.make_text (), "*");

	click_bank ("User");
	select_patch ("Acid");
	click (browser ().use_load_button ());
	EXPECT_FALSE (bar.is_patch_modified ());
	EXPECT_EQ (bar.make_text (), "Acid");

	// Any control the user moves marks the patch.
	dsp ().set_param_via_host (_cutoff, 900.0);
	EXPECT_TRUE (bar.is_patch_modified ());
	EXPECT_EQ (bar.make_text (), "Acid*");

	const juce::Image shot = bar.createComponentSnapshot (bar.getLocalBounds ());
	EXPECT_EQ (bar.get_shown_text (), "Acid*");
}

TEST_F (BrowserFixture, TheArrowsLoadThroughTheFilteredListAndWrap)
{
	PatchSelector &bar = selector ();
	click_bank ("User");
	type_search ("a");
	ASSERT_EQ (patch_rows (), (std::vector<std::string>{ "Bass;Sub", "Acid", "bass Lead", "Vol Pad" }));

	// Nothing selected: both arrows take the first row.
	click (bar.use_prev_button ());
	EXPECT_EQ (dsp ().get_patch_name (), "Bass;Sub");
	click (bar.use_prev_button ());
	EXPECT_EQ (dsp ().get_patch_name (), "Vol Pad");
	click (bar.use_next_button ());
	EXPECT_EQ (dsp ().get_patch_name (), "Bass;Sub");
	for (int pos = 0; pos < 3; ++pos)
	{
		click (bar.use_next_button ());
	}
	EXPECT_EQ (dsp ().get_patch_name (), "Vol Pad");
	click (bar.use_next_button ());
	EXPECT_EQ (dsp ().get_patch_name (), "Bass;Sub");

	// A patch that does not load leaves the sound and name as they are.
	type_search ("broken");
	click (bar.use_next_button ());
	EXPECT_EQ (dsp ().get_patch_name (), "Bass;Sub");
	type_search ("nothing like it");
	click (bar.use_next_button ());
	EXPECT_EQ (dsp ().get_patch_name (), "Bass;Sub");
}

TEST_F (BrowserFixture, TheSelectorSaveButtonSavesThroughTheBrowser)
{
	PatchSelector &bar = selector ();
	select_patch ("Deep");
	click (bar.use_browse_button ());
	EXPECT_TRUE (save_dialog ().isVisible ());
	save_dialog ().setVisible (false);

	click_bank ("User");
	select_patch ("Acid");
	const juce::Time stamp (2001, 1, 1, 0, 0);
	user ("leads/Acid.cvp").setLastModificationTime (stamp);
	click (bar.use_browse_button ());
	EXPECT_FALSE (save_dialog ().isVisible ());
	EXPECT_NE (user ("leads/Acid.cvp").getLastModificationTime (), stamp);
}

TEST_F (BrowserFixture, AClickOnTheBarTogglesTheBrowserWhichKeepsItsLists)
{
	PatchSelector &bar = selector ();
	click_bank ("User");
	select_folder ("leads");
	select_patch ("UPPER");
	const juce::Point<float> middle (float (bar.getWidth () / 2), float (bar.getHeight () / 2));
	release_at (bar, middle);
	EXPECT_TRUE (browser ().isVisible ());
	EXPECT_EQ (frame ().getIndexOfChildComponent (&browser ()), frame ().getNumChildComponents () - 1);
	release_at (bar, middle);
	EXPECT_FALSE (browser ().isVisible ());
	EXPECT_EQ (browser ().get_selected_patch (), user ("leads/UPPER.CVP"));
	EXPECT_EQ (browser ().use_folder_list ().getNumSelectedRows (), 1);
}

// At the base size the line is the browser's y 422; at 1.5 × it scales
// with the browser's height.
TEST_F (BrowserFixture, ABackgroundClickBelowTheListsHidesTheBrowser)
{
	for (const float scale : { 1.0f, 1.5f })
	{
		_window_uptr->setSize (int (930 * scale), int (550 * scale));
		frame ().setBounds (_window_uptr->getLocalBounds ());
		PatchBrowser &b = browser ();
		ASSERT_EQ (b.getHeight (), int (550 * scale));
		const int line = (scale == 1.0f) ? 422 : 633;
		EXPECT_EQ (b.get_hide_line (), line);
		b.setVisible (true);

		const float x = float (b.getWidth () / 2);
		release_at (b, { x, float (line) });
		EXPECT_TRUE (b.isVisible ()) << scale;
		release_at (b, { x, float (line + 1) });
		EXPECT_FALSE (b.isVisible ()) << scale;

		// Over a child nothing hides.
		b.setVisible (true);
		juce::Component &list = b.use_patch_list ();
		const juce::Point<float> on_list (2.0f, float (list.getHeight () - 2));
		b.mouseUp (make_mouse_event (list, on_list, {}, on_list));
		EXPECT_TRUE (b.isVisible ()) << scale;
		b.setVisible (false);
	}
}

TEST_F (BrowserFixture, TheSelectorLaysOutItsButtonsFromItsSize)
{
	PatchSelector &bar = selector ();
	EXPECT_EQ (bar.getBounds (), juce::Rectangle<int> (50, 76, 242, 47));
	EXPECT_EQ (bar.use_prev_button ().getBounds (), juce::Rectangle<int> (0, 1, 27, 27));
	EXPECT_EQ (bar.use_next_button ().getBounds (), juce::Rectangle<int> (215, 1, 27, 27));
	EXPECT_EQ (bar.use_browse_button ().getBounds (), juce::Rectangle<int> (207, 33, 35, 14));
	EXPECT_EQ (bar.get_text_band (), 27);

	bar.setSize (363, 70);
	EXPECT_EQ (bar.use_prev_button ().getBounds (), juce::Rectangle<int> (0, 1, 40, 40));
	EXPECT_EQ (bar.use_next_button ().getBounds (), juce::Rectangle<int> (323, 1, 40, 40));
	EXPECT_EQ (bar.use_browse_button ().getBounds (), juce::Rectangle<int> (311, 50, 52, 20));
	EXPECT_EQ (bar.get_text_band (), 40);
}
