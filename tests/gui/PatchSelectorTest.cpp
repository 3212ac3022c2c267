// The patch selector: its text, its arrows through the browser's list, the
// browser shown and hidden from the bar and hidden by a click below its
// lists.

#include "BrowserFixture.h"
#include "gui/GuiTestIds.h"

#include "gui/browser/PatchBrowser.h"
#include "gui/browser/PatchSelector.h"
#include "gui/browser/SaveSection.h"
#include "gui/frame/CindraveGui.h"
#include "host/patches/PatchDocument.h"
#include "host/patches/PatchText.h"
#include "host/patches/ProgramLoader.h"

#include "engine/desc/CindraveDesc.h"
#include "engine/desc/ParamIds.h"

#include <gmock/gmock.h>

#include <map>
#include <string>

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

// The user loads Acid, clicks bass Lead only to read its info, closes the
// browser and saves: Acid takes the sound, bass Lead stays as it was.
TEST_F (BrowserFixture, TheSaveButtonOverwritesTheLoadedPatchWhicheverRowIsSelected)
{
	click_bank ("User");
	select_patch ("Acid");
	click (browser ().use_load_button ());
	dsp ().use_value_map ().at (_cutoff)->set_val (2345.0);
	frame ().set_patch_modified (true);
	select_patch ("bass Lead");
	browser ().setVisible (false);
	const std::string lead_before = TempRoots::bytes (user ("leads/bass Lead.cvp"));

	click (selector ().use_browse_button ());
	EXPECT_FALSE (save_dialog ().isVisible ());
	EXPECT_TRUE (TempRoots::bytes (user ("leads/bass Lead.cvp")) == lead_before) << "bass Lead was overwritten";
	juce::var doc;
	ASSERT_TRUE (PatchText::read_json_file (user ("leads/Acid.cvp"), doc));
	EXPECT_DOUBLE_EQ (double (doc["settings"][juce::Identifier (juce::String (_cutoff))]), 2345.0);
	EXPECT_EQ (doc["author"].toString (), "Fay");
	EXPECT_EQ (doc["info"].toString (), "squelch");
	EXPECT_EQ (dsp ().get_patch_name (), "Acid");
	EXPECT_EQ (dsp ().get_patch_file ().getFullPathName (), user ("leads/Acid.cvp").getFullPathName ());

	// The browser's own "SAVE" goes by the same rule.
	dsp ().use_value_map ().at (_cutoff)->set_val (3456.0);
	browser ().setVisible (true);
	click (browser ().use_save_button ());
	ASSERT_TRUE (PatchText::read_json_file (user ("leads/Acid.cvp"), doc));
	EXPECT_DOUBLE_EQ (double (doc["settings"][juce::Identifier (juce::String (_cutoff))]), 3456.0);
	EXPECT_TRUE (TempRoots::bytes (user ("leads/bass Lead.cvp")) == lead_before) << "bass Lead was overwritten";
}

// A Factory patch, a sound from the host's state or a file that went away
// give nothing to overwrite: with a User row selected all the same, the
// save dialog opens with the current name and no file changes.
TEST_F (BrowserFixture, WithoutALoadedUserFileTheSaveButtonOpensTheDialog)
{
	const auto read_tree = [this]
	{
		std::map<std::string, std::string> tree;
		for (const juce::File &file : root ().findChildFiles (juce::File::findFiles, true, "*"))
		{
			tree[file.getFullPathName ().toStdString ()] = TempRoots::bytes (file);
		}
		return tree;
	};
	enum class Source
	{
		FACTORY,
		HOST_STATE,
		GONE
	};
	for (const Source source : { Source::FACTORY, Source::HOST_STATE, Source::GONE })
	{
		SCOPED_TRACE (int (source));
		save_dialog ().setVisible (false);
		save_dialog ().use_name_editor ().clear ();
		juce::String name;
		switch (source)
		{
		case Source::FACTORY:
			ASSERT_TRUE (browser ().load_patch (root ().getChildFile ("Factory/Bass/Deep.cvp")));
			name = "Deep";
			break;
		case Source::HOST_STATE:
		{
			ASSERT_TRUE (browser ().load_patch (user ("Keys/Hit,tom.cvp")));
			const juce::String state = "{\"dsp_version\": \"1.0.0\", \"patch_name\": \"From Host\", \"settings\": {}}";
			ASSERT_TRUE (PatchDocument::apply_state (dsp (), state.toRawUTF8 (), int (state.getNumBytesAsUTF8 ())));
			name = "From Host";
			break;
		}
		case Source::GONE:
			ASSERT_TRUE (browser ().load_patch (user ("Factory/Zed.cvp")));
			ASSERT_TRUE (user ("Factory/Zed.cvp").deleteFile ());
			name = "Zed";
			break;
		}
		click_bank ("User");
		select_patch ("Acid");
		dsp ().use_value_map ().at (_cutoff)->set_val (4321.0);
		const auto before = read_tree ();

		click (selector ().use_browse_button ());
		EXPECT_TRUE (save_dialog ().isVisible ());
		EXPECT_EQ (save_dialog ().use_name_editor ().getText (), name);
		EXPECT_TRUE (read_tree () == before) << "a file changed";
	}
}

// Host and MIDI program changes load through the program loader: the save
// button follows them, and a patch saved through the dialog is the one it
// overwrites next.
TEST_F (BrowserFixture, EveryLoadAndSaveMovesWhatTheSaveButtonOverwrites)
{
	ASSERT_TRUE (browser ().load_patch (user ("leads/Acid.cvp")));
	const std::string acid_before = TempRoots::bytes (user ("leads/Acid.cvp"));
	ASSERT_TRUE (ProgramLoader::load_patch_file (user ("Keys/Hit,tom.cvp"), dsp ()));
	EXPECT_EQ (dsp ().get_patch_file ().getFullPathName (), user ("Keys/Hit,tom.cvp").getFullPathName ());
	dsp ().use_value_map ().at (_cutoff)->set_val (1500.0);
	EXPECT_TRUE (browser ().save_current_patch ());
	EXPECT_TRUE (TempRoots::bytes (user ("leads/Acid.cvp")) == acid_before) << "Acid was overwritten";
	juce::var doc;
	ASSERT_TRUE (PatchText::read_json_file (user ("Keys/Hit,tom.cvp"), doc));
	EXPECT_DOUBLE_EQ (double (doc["settings"][juce::Identifier (juce::String (_cutoff))]), 1500.0);
	EXPECT_EQ (doc["author"].toString (), "Eve");

	// A program that cannot be loaded changes nothing.
	EXPECT_FALSE (ProgramLoader::load_patch_file (user ("leads/broken.cvp"), dsp ()));
	EXPECT_EQ (dsp ().get_patch_file ().getFullPathName (), user ("Keys/Hit,tom.cvp").getFullPathName ());

	SaveSection &dialog = save_dialog ();
	dialog.setVisible (true);
	dialog.use_folder_list ().selectRow (dialog.use_folder_model ().index_of (user ("Keys")));
	dialog.use_name_editor ().setText ("Brand New");
	ASSERT_TRUE (dialog.save_patch ());
	EXPECT_EQ (dsp ().get_patch_file ().getFullPathName (), user ("Keys/Brand New.cvp").getFullPathName ());
	dsp ().use_value_map ().at (_cutoff)->set_val (1600.0);
	EXPECT_TRUE (browser ().save_current_patch ());
	ASSERT_TRUE (PatchText::read_json_file (user ("Keys/Brand New.cvp"), doc));
	EXPECT_DOUBLE_EQ (double (doc["settings"][juce::Identifier (juce::String (_cutoff))]), 1600.0);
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
