// The save and delete dialogs: what they write and delete, and what they
// refuse.

#include "BrowserFixture.h"
#include "ReadOnlyFolder.h"
#include "gui/GuiTestIds.h"

#include "gui/browser/DeleteSection.h"
#include "gui/browser/PatchBrowser.h"
#include "gui/browser/SaveSection.h"
#include "gui/frame/CindraveGui.h"
#include "host/patches/PatchText.h"

#include "engine/desc/CindraveDesc.h"
#include "engine/desc/ParamIds.h"
#include "engine/graph/Value.h"

#include <gmock/gmock.h>

using testing::ElementsAre;

namespace
{

// Value-map key of the resonance parameter, used with _cutoff to check that a save and reload
// brings back the sound.
const int _resonance = ParamIds::dsp_id (CindraveDesc::Param_RESO);

// Records every file the save dialog reports as saved, so a refused or failed save can be shown to
// report none; the load ticket is ignored.
class SavedListener : public SaveSection::Listener
{
public:
	void patch_saved (const juce::File &file, DspInterface::LoadTicket) override { _file_list.push_back (file); }
	std::vector<juce::File> _file_list;
};

// Records every file the delete dialog reports as deleted.
class DeletedListener : public DeleteSection::Listener
{
public:
	void file_deleted (const juce::File &file) { _file_list.push_back (file); }
	std::vector<juce::File> _file_list;
};

// The dialog open over the User folder of that name.
void open_on (SaveSection &dialog, const juce::File &folder)
{
	// Showing the dialog first lets it fill its folder list. The row is then looked up by folder,
	// because row numbers shift as folders come and go.
	dialog.setVisible (true);
	const int row = dialog.use_folder_model ().index_of (folder);
	// ASSERT in a void helper returns only from the helper; the calling test keeps running.
	ASSERT_GE (row, 0);
	dialog.use_folder_list ().selectRow (row);
}

} // namespace

TEST_F (BrowserFixture, SavingWritesTheSoundAsCrlfJsonAndTheBrowserLoadsIt)
{
	SaveSection &dialog = save_dialog ();
	open_on (dialog, user ("Keys"));
	// Values set straight in the engine's value map, which the save must capture.
	dsp ().use_value_map ().at (_cutoff)->set_val (1234.5);
	dsp ().use_value_map ().at (_resonance)->set_val (25.0);
	dialog.use_name_editor ().setText ("Bass 1");
	dialog.use_author_editor ().setText ("Ivy");
	dialog.use_info_editor ().setText ("thick");
	click (dialog.use_save_button ());

	const juce::File saved = user ("Keys/Bass 1.cvp");
	ASSERT_TRUE (saved.existsAsFile ());
	const std::string text = TempRoots::bytes (saved);
	// The file must contain a CR LF, and its first LF must be the second byte of one, so no bare
	// LF comes before it.
	EXPECT_NE (text.find ("\r\n"), std::string::npos);
	EXPECT_EQ (text.find ('\n'), text.find ("\r\n") + 1);
	juce::var doc;
	ASSERT_TRUE (PatchText::read_json_file (saved, doc));
	EXPECT_EQ (doc["author"].toString (), "Ivy");
	EXPECT_EQ (doc["info"].toString (), "thick");

	// The fields: the author stays for the next patch.
	EXPECT_FALSE (dialog.isVisible ());
	EXPECT_EQ (dialog.use_name_editor ().getText (), "");
	EXPECT_EQ (dialog.use_info_editor ().getText (), "");
	EXPECT_EQ (dialog.use_author_editor ().getText (), "Ivy");

	// The browser selected and loaded it.
	EXPECT_EQ (selected_bank (), "User");
	EXPECT_EQ (browser ().use_folder_model ().get_file_at (browser ().use_folder_list ().getSelectedRow (0)),
	           user ("Keys"));
	EXPECT_EQ (browser ().get_selected_patch (), saved);
	EXPECT_EQ (dsp ().get_patch_name (), "Bass 1");
	EXPECT_EQ (dsp ().get_patch_info ("folder_name"), "Keys");
	EXPECT_EQ (browser ().get_author (), "Ivy");

	// It parses back to the same sound.
	dsp ().use_value_map ().at (_cutoff)->set_val (500.0);
	dsp ().use_value_map ().at (_resonance)->set_val (50.0);
	ASSERT_TRUE (browser ().load_patch (saved));
	EXPECT_DOUBLE_EQ (engine_value (_cutoff), 1234.5);
	EXPECT_DOUBLE_EQ (engine_value (_resonance), 25.0);
}

// A typed name keeps its dots: only a trailing patch extension goes, so no
// other patch is overwritten by surprise. The exact name of an existing
// patch still overwrites it.
TEST_F (BrowserFixture, ATypedNameKeepsItsDotsAndAnExistingPatchIsOverwritten)
{
	// Two existing patches that a wrong extension strip would hit. Cut at its last dot, "Mr. Bass"
	// would become Mr.cvp and "Pad 2.0" would become Pad 2.cvp; their bytes are kept to compare
	// afterwards.
	const juce::File mr = TempRoots::put (user ("leads/Mr.cvp"), make_patch_text ("Jo", "mister", 100));
	const juce::File pad = TempRoots::put (user ("leads/Pad 2.cvp"), make_patch_text ("Jo", "pad", 200));
	const std::string mr_before = TempRoots::bytes (mr);
	const std::string pad_before = TempRoots::bytes (pad);
	SaveSection &dialog = save_dialog ();
	const struct
	{
		const char *typed;
		const char *file;
	} case_arr[] = { { "Mr. Bass", "Mr. Bass.cvp" }, { "Pad 2.0", "Pad 2.0.cvp" }, { "Lead.v2", "Lead.v2.cvp" },
		             { "Pluck.cvp", "Pluck.cvp" },   { "Lead.CVP", "Lead.cvp" },   { "Acid", "Acid.cvp" } };
	// Only a trailing .cvp, in any letter case, is dropped: Lead.CVP saves as Lead.cvp, while
	// Lead.v2 keeps its dot and gains .cvp.
	for (const auto &c : case_arr)
	{
		// Reopened on each pass, since a successful save closes the dialog and empties the name
		// field.
		open_on (dialog, user ("leads"));
		dialog.use_name_editor ().setText (c.typed);
		EXPECT_TRUE (dialog.save_patch ()) << c.typed;
		EXPECT_TRUE (user (juce::String ("leads/") + c.file).existsAsFile ()) << c.typed;
		// The patch name is the file name up to its last dot, so Mr. Bass.cvp gives Mr. Bass.
		EXPECT_EQ (dsp ().get_patch_name (), juce::String (c.file).upToLastOccurrenceOf (".", false, false)) << c.typed;
	}
	EXPECT_TRUE (TempRoots::bytes (mr) == mr_before) << "Mr.cvp was overwritten";
	EXPECT_TRUE (TempRoots::bytes (pad) == pad_before) << "Pad 2.cvp was overwritten";
	juce::var doc;
	ASSERT_TRUE (PatchText::read_json_file (user ("leads/Acid.cvp"), doc));
	// Nothing was typed into info, so the saved info field is empty.
	EXPECT_EQ (doc["info"].toString (), "");
}

// Names that would leave the folder, hide, or not travel to Windows.
TEST_F (BrowserFixture, ARefusedNameWritesNothingAnywhereAndSaysSo)
{
	SavedListener saved;
	SaveSection &dialog = save_dialog ();
	dialog.set_listener (&saved);
	// An absolute path outside the test roots, to show a full path is refused rather than
	// followed.
	const juce::String outside = base ().getChildFile ("outside").getFullPathName ();
	// A listing of everything under the roots, compared after the loop to prove nothing was
	// written anywhere.
	const std::set<std::string> before = list_everything ();
	// The names cover several groups: path separators, parent references, a leading dot, drive
	// forms, and reserved device names with or without an extension and in any case. Also included
	// are characters Windows forbids, blank names and a trailing dot and space before the
	// extension.
	const juce::String name_arr[] = { "a/b", "../up", "..",   ".hidden", outside, "C:\\evil",   "C:evil", "a\\b",
		                              "CON", "con.v", "Lpt1", "NUL.cvp", "a<b",   "a>b",        "a|b",    "a?b",
		                              "a*b", "a\"b",  "a:b",  "   ",     "\t",    "trail. .cvp" };
	for (const juce::String &name : name_arr)
	{
		open_on (dialog, user ("Keys"));
		dialog.use_name_editor ().setText (name);
		EXPECT_FALSE (dialog.save_patch ()) << name;
		// A refusal keeps the dialog open, the typed text intact and a message shown.
		EXPECT_TRUE (dialog.isVisible ()) << name;
		EXPECT_EQ (dialog.use_name_editor ().getText (), name) << name;
		EXPECT_NE (dialog.get_message (), "") << name;
	}
	EXPECT_EQ (list_everything (), before);
	EXPECT_TRUE (saved._file_list.empty ());

	// An empty name does nothing at all.
	dialog.use_name_editor ().setText ("");
	EXPECT_FALSE (dialog.save_patch ());
	EXPECT_EQ (list_everything (), before);
	// Hands the listener back to the browser before saved goes out of scope, so the dialog keeps
	// no pointer to a destroyed local.
	dialog.set_listener (&browser ());
}

TEST_F (BrowserFixture, AFailedWriteKeepsTheDialogAndItsFieldsAndTellsNoOne)
{
	SavedListener saved;
	SaveSection &dialog = save_dialog ();
	open_on (dialog, user ("Keys"));
	dialog.set_listener (&saved);
	dialog.use_name_editor ().setText ("Bass 2");
	dialog.use_author_editor ().setText ("Ivy");
	dialog.use_info_editor ().setText ("kept");
	// Patch rows before the attempt, compared afterwards to show the list did not change.
	const std::vector<std::string> rows = patch_rows ();
	{
		// The guard lives only for the click; its destructor restores write permission before the
		// checks and before the fixture cleans up.
		ReadOnlyFolder read_only (user ("Keys"));
		if (! read_only.is_effective ())
		{
			// GTEST_SKIP leaves the test, and the destructor of read_only still undoes the change.
			GTEST_SKIP () << "this system lets every write through";
		}
		click (dialog.use_save_button ());
	}
	EXPECT_FALSE (user ("Keys/Bass 2.cvp").exists ());
	EXPECT_TRUE (dialog.isVisible ());
	EXPECT_EQ (dialog.use_name_editor ().getText (), "Bass 2");
	EXPECT_EQ (dialog.use_info_editor ().getText (), "kept");
	EXPECT_EQ (dialog.get_message (), "The patch could not be written to this folder.");
	EXPECT_TRUE (saved._file_list.empty ());
	EXPECT_EQ (patch_rows (), rows);

	// A folder that went away since the list was read: the same.
	dialog.refresh_folders ();
	// refresh_folders makes the list read Vol.2 while it still exists. Deleting the folder after
	// it is selected makes the save aim at a folder that is gone.
	open_on (dialog, user ("Vol.2"));
	user ("Vol.2").deleteRecursively ();
	EXPECT_FALSE (dialog.save_patch ());
	EXPECT_FALSE (user ("Vol.2").exists ());
	EXPECT_TRUE (saved._file_list.empty ());
	dialog.set_listener (&browser ());
}

// Rows shift when a folder appears before the chosen one: the save still
// goes where the user pointed.
TEST_F (BrowserFixture, TheChosenFolderStaysChosenWhenTheListChanges)
{
	SaveSection &dialog = save_dialog ();
	open_on (dialog, user ("leads"));
	// Hiding and reshowing makes the dialog reread its folders. Bass sorts ahead of leads, so the
	// leads row moves down one while its selection must follow the folder.
	dialog.setVisible (false);
	user ("Bass").createDirectory ();
	dialog.setVisible (true);
	ASSERT_EQ (dialog.use_folder_list ().getNumSelectedRows (), 1);
	EXPECT_EQ (dialog.use_folder_model ().get_file_at (dialog.use_folder_list ().getSelectedRow (0)), user ("leads"));
	dialog.use_name_editor ().setText ("Here");
	EXPECT_TRUE (dialog.save_patch ());
	EXPECT_TRUE (user ("leads/Here.cvp").existsAsFile ());
}

TEST_F (BrowserFixture, ReturnSavesFromNameAndAuthorAndStartsALineInInfo)
{
	SaveSection &dialog = save_dialog ();
	open_on (dialog, user ("Keys"));
	dialog.use_info_editor ().setText ("one");
	// Pending messages are run after each step, so anything the editors post to the message thread
	// has acted before the checks.
	pump_messages ();
	dialog.use_info_editor ().moveCaretToEnd ();
	dialog.use_info_editor ().keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
	pump_messages ();
	EXPECT_EQ (dialog.use_info_editor ().getText (), "one\n");
	EXPECT_TRUE (dialog.isVisible ());

	dialog.use_name_editor ().setText ("By Return");
	// Return in the author field saves as well, with the name already typed.
	dialog.use_author_editor ().keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
	pump_messages ();
	EXPECT_TRUE (user ("Keys/By Return.cvp").existsAsFile ());
	EXPECT_FALSE (dialog.isVisible ());
}

TEST_F (BrowserFixture, AddFolderCreatesAUserFolderAndSelectsIt)
{
	SaveSection &dialog = save_dialog ();
	dialog.setVisible (true);
	dialog.use_folder_editor ().setText ("Drums");
	click (dialog.use_add_button ());
	EXPECT_TRUE (user ("Drums").isDirectory ());
	EXPECT_EQ (dialog.use_folder_editor ().getText (), "");
	ASSERT_EQ (dialog.use_folder_list ().getNumSelectedRows (), 1);
	EXPECT_EQ (dialog.use_folder_model ().get_file_at (dialog.use_folder_list ().getSelectedRow (0)), user ("Drums"));

	// An existing folder is only selected; an empty text does nothing.
	dialog.use_folder_editor ().setText ("Keys");
	// An existing folder's name still returns true: the folder is selected, not made again.
	EXPECT_TRUE (dialog.add_folder ());
	EXPECT_EQ (dialog.use_folder_model ().get_file_at (dialog.use_folder_list ().getSelectedRow (0)), user ("Keys"));
	const std::set<std::string> before = list_everything ();
	dialog.use_folder_editor ().setText ("");
	EXPECT_FALSE (dialog.add_folder ());

	// Each bad name is refused with the same message and stays in the field for editing.
	for (const char *name : { "a/b", "..", ".hidden", "AUX", "x?", "C:\\y", "   " })
	{
		dialog.use_folder_editor ().setText (name);
		EXPECT_FALSE (dialog.add_folder ()) << name;
		EXPECT_EQ (dialog.use_folder_editor ().getText (), name) << name;
		EXPECT_EQ (dialog.get_message (), "This name cannot be used for a folder.") << name;
	}
	EXPECT_EQ (list_everything (), before);

	{
		// The User folder itself is made read-only, so no new folder can be created inside it.
		ReadOnlyFolder read_only (root ().getChildFile ("User"));
		if (! read_only.is_effective ())
		{
			GTEST_SKIP () << "this system lets every write through";
		}
		dialog.use_folder_editor ().setText ("Strings");
		// Return in the folder field acts like the + button.
		dialog.use_folder_editor ().keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
		pump_messages ();
	}
	EXPECT_FALSE (user ("Strings").exists ());
	EXPECT_EQ (dialog.use_folder_editor ().getText (), "Strings");
	EXPECT_EQ (dialog.get_message (), "The folder could not be created.");
	EXPECT_TRUE (dialog.isVisible ());
}

namespace
{

// Pixels of the field as light as its hint text (the field itself is dark).
int count_light_pixels (juce::Component &comp)
{
	// The snapshot renders the component as it paints now. Brightness above 0.6 counts as light
	// against the dark field.
	const juce::Image img = comp.createComponentSnapshot (comp.getLocalBounds ());
	int count = 0;
	for (int y = 0; y < img.getHeight (); ++y)
	{
		for (int x = 0; x < img.getWidth (); ++x)
		{
			count += (img.getPixelAt (x, y).getBrightness () > 0.6f) ? 1 : 0;
		}
	}
	return count;
}

} // namespace

// A new user with an empty User bank types a name and presses Save: the
// dialog says a folder is needed and points at the field that makes one;
// the first folder made then takes the save.
TEST_F (BrowserFixture, TheFirstSaveWorksOrSaysWhyNot)
{
	// Emptying User leaves the dialog with no folder to save into.
	root ().getChildFile ("User").deleteRecursively ();
	root ().getChildFile ("User").createDirectory ();
	// Focus needs a window on the desktop; the software painting it gets
	// without the OpenGL context does for this test.
	frame ().use_opengl_context ().detach ();
	// addToDesktop gives the window a peer, so keyboard focus can land in it.
	_window_uptr->addToDesktop (0);
	_window_uptr->setVisible (true);
	SaveSection &dialog = save_dialog ();
	juce::TextEditor &folder_editor = dialog.use_folder_editor ();
	dialog.setVisible (true);
	ASSERT_EQ (dialog.use_folder_model ().getNumRows (), 0);
	// The hint drawn in the empty folder field, measured now to compare with after the field has
	// been filled and emptied again.
	const int hint_pixels = count_light_pixels (folder_editor);
	ASSERT_GT (hint_pixels, 0);
	const std::set<std::string> before = list_everything ();
	dialog.use_name_editor ().setText ("First");
	click (dialog.use_save_button ());
	EXPECT_EQ (list_everything (), before);
	EXPECT_TRUE (dialog.isVisible ());
	EXPECT_EQ (dialog.get_message (), "Add a folder first: type its name below and press +.");
	// The refusal moves keyboard focus to the folder field.
	EXPECT_TRUE (folder_editor.hasKeyboardFocus (false));

	// Return in the field makes the folder; the emptied field shows its hint
	// again and the name is next.
	folder_editor.grabKeyboardFocus ();
	folder_editor.setText ("Pads");
	folder_editor.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
	pump_messages ();
	ASSERT_TRUE (user ("Pads").isDirectory ());
	EXPECT_EQ (dialog.get_message (), "");
	EXPECT_EQ (folder_editor.getText (), "");
	EXPECT_FALSE (folder_editor.hasKeyboardFocus (false));
	EXPECT_TRUE (dialog.use_name_editor ().hasKeyboardFocus (false));
	EXPECT_EQ (count_light_pixels (folder_editor), hint_pixels);

	click (dialog.use_save_button ());
	EXPECT_TRUE (user ("Pads/First.cvp").existsAsFile ());
	EXPECT_FALSE (dialog.isVisible ());
	// Taken off the desktop so its peer does not outlive the test.
	_window_uptr->removeFromDesktop ();
}

// The dialog opens on the folder of the patch that is loaded when that is a
// User folder; otherwise the folder chosen before stays, or the first one.
TEST_F (BrowserFixture, TheSaveDialogOpensOnTheCurrentPatchsFolder)
{
	SaveSection &dialog = save_dialog ();
	const auto chosen = [&dialog] {
		return dialog.use_folder_model ().get_file_at (dialog.use_folder_list ().getSelectedRow (0)).getFullPathName ();
	};
	// A Factory bank patch lies in no User folder and nothing was chosen yet, so the first row,
	// the User folder named Factory, is chosen.
	ASSERT_TRUE (browser ().load_patch (root ().getChildFile ("Factory/Bass/Deep.cvp")));
	dialog.setVisible (true);
	EXPECT_EQ (chosen (), user ("Factory").getFullPathName ());
	dialog.setVisible (false);

	ASSERT_TRUE (browser ().load_patch (user ("leads/Acid.cvp")));
	dialog.setVisible (true);
	EXPECT_EQ (chosen (), user ("leads").getFullPathName ());
	// A choice made by hand, which the next load from a User folder must override.
	dialog.use_folder_list ().selectRow (dialog.use_folder_model ().index_of (user ("Keys")));
	dialog.setVisible (false);

	// Loading from Vol.2 wins over the Keys choice made before.
	ASSERT_TRUE (browser ().load_patch (user ("Vol.2/Vol Pad.cvp")));
	dialog.setVisible (true);
	EXPECT_EQ (chosen (), user ("Vol.2").getFullPathName ());
	dialog.setVisible (false);

	// A patch outside the User bank leaves the last chosen folder, Vol.2.
	ASSERT_TRUE (browser ().load_patch (root ().getChildFile ("Archive/Old/Relic.cvp")));
	dialog.setVisible (true);
	EXPECT_EQ (chosen (), user ("Vol.2").getFullPathName ());
}

TEST_F (BrowserFixture, TheSaveDialogListsTheUserFoldersAndClosesOnAClickOutsideItsBox)
{
	SaveSection &dialog = save_dialog ();
	dialog.setVisible (true);
	std::vector<std::string> rows;
	for (const juce::File &folder : dialog.use_folder_model ().get_files ())
	{
		rows.push_back (folder.getFileName ().toStdString ());
	}
	EXPECT_THAT (rows, ElementsAre ("Factory", "Keys", "leads", "Vol.2"));
	EXPECT_EQ (dialog.use_folder_list ().getSelectedRow (0), 0);
	// The box spans x 87 to 507 and y 125 to 425, so (100, 130) falls inside it and (50, 130) lies
	// to its left.
	EXPECT_EQ (dialog.get_box (), juce::Rectangle<int> (87, 125, 420, 300));
	// The dialog must be the frame's last child, which JUCE paints on top of all the others.
	EXPECT_EQ (frame ().getIndexOfChildComponent (&dialog), frame ().getNumChildComponents () - 1);

	const juce::Point<float> inside (100.0f, 130.0f);
	dialog.mouseUp (make_mouse_event (dialog, inside, {}, inside));
	EXPECT_TRUE (dialog.isVisible ());
	const juce::Point<float> outside (50.0f, 130.0f);
	dialog.mouseUp (make_mouse_event (dialog, outside, {}, outside));
	EXPECT_FALSE (dialog.isVisible ());

	// Cancel is clicked once while the dialog is hidden and once while it is shown; either way the
	// dialog ends hidden.
	click (dialog.use_cancel_button ());
	dialog.setVisible (true);
	click (dialog.use_cancel_button ());
	EXPECT_FALSE (dialog.isVisible ());
}

// Folders Vol.2 and Vol.3 must not both read "Vol": the user would save
// into the wrong one.
TEST_F (BrowserFixture, TheSaveDialogsFolderRowsShowWholeFolderNames)
{
	// Vol.3 beside Vol.2: a row text cut at the last dot would make both read Vol.
	user ("Vol.3").createDirectory ();
	SaveSection &dialog = save_dialog ();
	dialog.setVisible (true);
	FileListBoxModel &model = dialog.use_folder_model ();
	std::vector<std::string> rows;
	for (int row = 0; row < model.getNumRows (); ++row)
	{
		rows.push_back (model.get_row_text (row).toStdString ());
	}
	EXPECT_THAT (rows, ElementsAre ("Factory", "Keys", "leads", "Vol.2", "Vol.3"));

	// Patch rows still go without their extension.
	click_bank ("User");
	select_folder ("leads");
	// Within leads the rows run Acid, bass Lead, broken, UPPER, so row 3 is the last one.
	EXPECT_EQ (browser ().use_patch_model ().get_row_text (3), "UPPER");
}

TEST_F (BrowserFixture, DeletingAFolderTakesItsContentsAndBothListsRefresh)
{
	click_bank ("User");
	select_folder ("leads");
	// A nested folder holding a patch, so the delete must remove more than one level.
	TempRoots::put (user ("leads/Deeper/Inner.cvp"));
	// A link inside the folder goes, what it points at stays.
	const juce::File outside = base ().getChildFile ("outside");
	TempRoots::put (outside.getChildFile ("Kept.cvp"));
	// The link is made only where the system allows it; linked_flag limits the later check to that
	// case.
	const bool linked_flag = outside.createSymbolicLink (user ("leads/Elsewhere"), false);
	DeletedListener deleted;
	delete_dialog ().add_listener (&deleted);

	// Delete in the folder list opens the dialog on the selected folder.
	browser ().use_folder_list ().keyPressed (juce::KeyPress (juce::KeyPress::deleteKey));
	ASSERT_EQ (delete_dialog ().get_file (), user ("leads"));
	EXPECT_EQ (delete_dialog ().get_question (), "Are you sure you want to delete this folder?");
	click (delete_dialog ().use_delete_button ());

	EXPECT_FALSE (user ("leads").exists ());
	EXPECT_FALSE (delete_dialog ().isVisible ());
	// With leads gone no folder is selected, so the patch list shows every remaining User patch,
	// from Factory, Keys and Vol.2.
	EXPECT_THAT (folder_rows (), ElementsAre ("Factory", "Keys", "Vol.2"));
	EXPECT_THAT (patch_rows (), ElementsAre ("Zed", "Bass;Sub", "Hit,tom", "Vol Pad"));
	ASSERT_EQ (deleted._file_list.size (), 1u);
	EXPECT_EQ (deleted._file_list.front (), user ("leads"));
	// The side files beside it are the tree maker's: they stay.
	EXPECT_TRUE (user ("leads.txt").existsAsFile ());
	if (linked_flag)
	{
		EXPECT_TRUE (outside.getChildFile ("Kept.cvp").existsAsFile ());
	}
}

TEST_F (BrowserFixture, DeletingAPatchAsksAboutAPatchAndCancelKeepsIt)
{
	click_bank ("User");
	select_patch ("Zed");
	// The button acts on the selected patch, Zed, which lies in User/Factory.
	click (browser ().use_delete_button ());
	EXPECT_EQ (delete_dialog ().get_question (), "Are you sure you want to delete this patch?");
	click (delete_dialog ().use_cancel_button ());
	EXPECT_TRUE (user ("Factory/Zed.cvp").existsAsFile ());
	EXPECT_FALSE (delete_dialog ().isVisible ());

	click (browser ().use_delete_button ());
	click (delete_dialog ().use_delete_button ());
	EXPECT_FALSE (user ("Factory/Zed.cvp").exists ());
	// After the deletion the next patch heads the list, and no patch stays selected.
	EXPECT_EQ (patch_rows ().front (), "Bass;Sub");
	EXPECT_EQ (browser ().get_selected_patch (), juce::File ());
}

TEST_F (BrowserFixture, AFailedDeleteIsReportedAndTheListsKeepTheItem)
{
	click_bank ("User");
	DeletedListener deleted;
	delete_dialog ().add_listener (&deleted);
	select_patch ("Hit,tom");
	click (browser ().use_delete_button ());
	{
		// Removing a file needs write access to its folder, so a read-only Keys blocks deleting
		// Hit,tom.
		ReadOnlyFolder read_only (user ("Keys"));
		if (! read_only.is_effective ())
		{
			GTEST_SKIP () << "this system lets every deletion through";
		}
		click (delete_dialog ().use_delete_button ());
	}
	EXPECT_TRUE (user ("Keys/Hit,tom.cvp").existsAsFile ());
	EXPECT_TRUE (delete_dialog ().isVisible ());
	EXPECT_EQ (delete_dialog ().get_message (), "The patch could not be deleted.");
	EXPECT_TRUE (deleted._file_list.empty ());
	EXPECT_EQ (browser ().get_selected_patch (), user ("Keys/Hit,tom.cvp"));
	// All eight patch rows remain, listed from every folder since none is selected.
	EXPECT_THAT (patch_rows (),
	             ElementsAre ("Zed", "Bass;Sub", "Hit,tom", "Acid", "bass Lead", "broken", "UPPER", "Vol Pad"));
}

// One read-only sub-folder stops a folder's deletion half way: the dialog
// says so, and the lists lose what did go.
TEST_F (BrowserFixture, AFolderDeleteThatFailsPartWayLeavesNoGhostRows)
{
	click_bank ("User");
	select_folder ("leads");
	TempRoots::put (user ("leads/Deeper/Inner.cvp"));
	DeletedListener deleted;
	delete_dialog ().add_listener (&deleted);
	browser ().use_folder_list ().keyPressed (juce::KeyPress (juce::KeyPress::deleteKey));
	ASSERT_EQ (delete_dialog ().get_file (), user ("leads"));
	{
		// Only Deeper is read-only. The patches directly in leads go, but Inner.cvp stays, and
		// with it Deeper and leads.
		ReadOnlyFolder read_only (user ("leads/Deeper"));
		if (! read_only.is_effective ())
		{
			GTEST_SKIP () << "this system lets every deletion through";
		}
		click (delete_dialog ().use_delete_button ());
	}
	ASSERT_TRUE (user ("leads/Deeper/Inner.cvp").existsAsFile ());
	ASSERT_FALSE (user ("leads/Acid.cvp").exists ());
	EXPECT_TRUE (delete_dialog ().isVisible ());
	EXPECT_EQ (delete_dialog ().get_message (), "The folder could not be deleted.");
	EXPECT_TRUE (deleted._file_list.empty ());
	// leads still exists, so it stays listed. While it is selected its list shows no patch rows,
	// now that its own patches are gone.
	EXPECT_THAT (folder_rows (), ElementsAre ("Factory", "Keys", "leads", "Vol.2"));
	EXPECT_TRUE (patch_rows ().empty ());
	browser ().use_folder_list ().deselectAllRows ();
	// Clearing the folder selection lists every remaining patch again; none of them comes from
	// leads.
	EXPECT_THAT (patch_rows (), ElementsAre ("Zed", "Bass;Sub", "Hit,tom", "Vol Pad"));
}

TEST_F (BrowserFixture, TheDeleteDialogCentresItsBoxAndClosesOnAClickOutside)
{
	DeleteSection &dialog = delete_dialog ();
	dialog.set_file (user ("Keys"));
	dialog.setVisible (true);
	// The box is 340 by 140 at (127, 205). The buttons sit 90 below its top, and their bottom at
	// 325 is 20 above the box bottom at 345.
	EXPECT_EQ (dialog.get_box (), juce::Rectangle<int> (127, 205, 340, 140));
	EXPECT_EQ (dialog.use_delete_button ().getBounds (), juce::Rectangle<int> (152, 295, 132, 30));
	EXPECT_EQ (dialog.use_cancel_button ().getBounds (), juce::Rectangle<int> (309, 295, 132, 30));
	const juce::Point<float> inside (130.0f, 210.0f);
	dialog.mouseUp (make_mouse_event (dialog, inside, {}, inside));
	EXPECT_TRUE (dialog.isVisible ());
	// (130, 200) is five pixels above the box top at 205, so this click closes the dialog; (130,
	// 210) lay inside.
	const juce::Point<float> outside (130.0f, 200.0f);
	dialog.mouseUp (make_mouse_event (dialog, outside, {}, outside));
	EXPECT_FALSE (dialog.isVisible ());
	// Closing with an outside click deletes nothing.
	EXPECT_TRUE (user ("Keys").isDirectory ());
}
