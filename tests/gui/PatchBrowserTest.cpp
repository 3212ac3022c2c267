// The patch browser over a fixture tree: what it lists and in which order,
// the search, the details, loading, overwriting and the info edits.

#include "BrowserFixture.h"
#include "ReadOnlyFolder.h"
#include "gui/GuiTestIds.h"

#include "gui/browser/FolderSideFiles.h"
#include "gui/browser/PatchBrowser.h"
#include "gui/browser/PatchSelector.h"
#include "gui/browser/SaveSection.h"
#include "gui/frame/CindraveGui.h"
#include "gui/resources/ResourceIds.h"
#include "gui/resources/ResourceTable.h"
#include "host/patches/PatchText.h"

#include "engine/desc/CindraveDesc.h"
#include "engine/desc/ParamIds.h"
#include "engine/graph/Value.h"

#include <gmock/gmock.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using testing::ElementsAre;

namespace
{

// Frees a reader blocked on one of the pipes once a bounded wait has passed:
// it opens and closes their write ends until the test is done. finish ()
// tells whether it had to, so a test fails instead of hanging.
class PipeWatchdog
{
public:
	// Ten seconds pass before the watchdog starts opening the pipes, so a browser that never opens
	// them ends its test long before and finish () reports that nothing fired.
	static constexpr int _patience_ms = 10000;

	// The thread starts in the initialiser list; _thread is declared last, so the pipe list,
	// mutex, condition and flags are built before run () touches them.
	explicit PipeWatchdog (std::vector<juce::File> pipe_list)
	: _pipe_list (std::move (pipe_list))
	, _thread ([this] { run (); })
	{
	}

	// The thread is joined even when an ASSERT returns from the test early, since destroying a
	// joinable std::thread would call std::terminate.
	~PipeWatchdog () { finish (); }

	// Sets the done flag, wakes run () and joins it, then tells whether the bounded wait ran out;
	// a second call finds the thread already joined and returns the same answer.
	bool finish ()
	{
		{
			// The flag is set under the mutex so run () cannot test the predicate, miss the change
			// and then sleep through the notification.
			std::lock_guard<std::mutex> guard (_mutex);
			_done_flag = true;
		}
		_cond.notify_all ();
		if (_thread.joinable ())
		{
			_thread.join ();
		}
		// Read after the join, when the thread can no longer write it.
		return _fired_flag;
	}

private:
	// Sleeps until finish () or the patience runs out; in the second case it marks itself fired
	// and keeps freeing blocked readers every 20 ms until finish () is called.
	void run ()
	{
		std::unique_lock<std::mutex> lock (_mutex);
		// wait_for with a predicate returns true only if the predicate held, that is finish ()
		// came first; the watchdog then leaves without having fired.
		if (_cond.wait_for (lock, std::chrono::milliseconds (_patience_ms), [this] { return _done_flag; }))
		{
			return;
		}
		_fired_flag = true;
		// The lock is released during each wait, so finish () can still take it and end this loop.
		while (! _cond.wait_for (lock, std::chrono::milliseconds (20), [this] { return _done_flag; }))
		{
			for (const juce::File &pipe : _pipe_list)
			{
				// With O_NONBLOCK, opening a FIFO for writing fails at once when no reader waits,
				// so the watchdog never blocks itself; when a reader is blocked in its open, this
				// succeeds and the close gives that reader end of file.
				const int fd = ::open (pipe.getFullPathName ().toRawUTF8 (), O_WRONLY | O_NONBLOCK);
				if (fd >= 0)
				{
					::close (fd);
				}
			}
		}
	}

	// Each path here is opened for writing as long as the watchdog fires.
	std::vector<juce::File> _pipe_list;
	std::mutex _mutex;
	std::condition_variable _cond;
	// Guarded by _mutex; both run () and finish () read or write it only with the lock held.
	bool _done_flag = false;
	// Written only by the thread, read by finish () after the join.
	bool _fired_flag = false;
	std::thread _thread;
};

// Keeps every file passed to patch_selected in call order, so a test can count the loads the
// browser announced.
class Listened : public PatchBrowser::PatchSelectedListener
{
public:
	void patch_selected (const juce::File &file) override { _file_list.push_back (file); }
	std::vector<juce::File> _file_list;
};

} // namespace

// No folder row is selected at first, so the patch list holds the patches of both folders of the
// first bank.
TEST_F (BrowserFixture, AFreshBrowserShowsTheFirstBankAndThePatchesOfAllItsFolders)
{
	EXPECT_THAT (bank_names (), ElementsAre ("Factory", "Archive", "User"));
	EXPECT_EQ (selected_bank (), "Factory");
	EXPECT_THAT (folder_rows (), ElementsAre ("Bass", "Pads"));
	EXPECT_EQ (browser ().use_folder_list ().getNumSelectedRows (), 0);
	EXPECT_THAT (patch_rows (), ElementsAre ("alpha", "Deep", "Air"));
	EXPECT_FALSE (browser ().isVisible ());
}

// Grouped by folder, the User bank's own "Factory" folder first, then by
// lower-cased path; an upper-case extension is a patch too; other files
// are not.
TEST_F (BrowserFixture, AnotherBankListsItsFoldersAndPatchesInTreeOrder)
{
	click_bank ("User");
	EXPECT_EQ (selected_bank (), "User");
	// Button 0 is the Factory bank's; choosing User switches it off.
	EXPECT_FALSE (browser ().use_bank_buttons ().use_button (0).getToggleState ());
	EXPECT_THAT (folder_rows (), ElementsAre ("Factory", "Keys", "leads", "Vol.2"));
	EXPECT_THAT (patch_rows (),
	             ElementsAre ("Zed", "Bass;Sub", "Hit,tom", "Acid", "bass Lead", "broken", "UPPER", "Vol Pad"));

	// Numbered on through the folders.
	EXPECT_EQ (FileListBoxModel::make_row_prefix (0), "1 . ");
	// Numbers count from 1: row 7 gets the prefix "8 . ".
	EXPECT_EQ (FileListBoxModel::make_row_prefix (7), "8 . ");

	// Clicking the bank that is on leaves it on.
	click_bank ("User");
	EXPECT_EQ (selected_bank (), "User");

	// Selecting a folder narrows the patch list to that folder alone.
	select_folder ("leads");
	EXPECT_THAT (patch_rows (), ElementsAre ("Acid", "bass Lead", "broken", "UPPER"));
}

TEST_F (BrowserFixture, TheSearchIgnoresCaseAndTakesCommasAndSemicolonsLiterally)
{
	click_bank ("User");
	struct Case
	{
		const char *text;
		std::vector<std::string> rows;
	};
	// Each text is a pattern over patch names, where "?" and "*" are wildcards and commas and
	// semicolons are plain characters; the empty text lists every patch again.
	const Case case_arr[] = {
		{ "BASS", { "Bass;Sub", "bass Lead" } },
		{ "upper", { "UPPER" } },
		{ "a?i", { "Acid" } },    // "?" stands for one character
		{ "v*p", { "Vol Pad" } }, // "*" for any run
		{ "t,t", { "Hit,tom" } }, // not "*t" or "t*.cvp"
		{ ";", { "Bass;Sub" } },  // not an empty pattern
		{ "s,", {} },             // notes.txt never shows
		{ "txt", {} },
		{ "", { "Zed", "Bass;Sub", "Hit,tom", "Acid", "bass Lead", "broken", "UPPER", "Vol Pad" } },
	};
	// Each search replaces the one before it; results do not narrow cumulatively.
	for (const Case &c : case_arr)
	{
		type_search (c.text);
		EXPECT_EQ (patch_rows (), c.rows) << c.text;
	}
}

// Showing the browser empties the search, so the full folder list comes back while the selected
// patch survives both showing and hiding.
TEST_F (BrowserFixture, ShowingTheBrowserClearsTheSearchAndKeepsTheSelections)
{
	click_bank ("User");
	select_folder ("leads");
	select_patch ("Acid");
	type_search ("ac");
	EXPECT_THAT (patch_rows (), ElementsAre ("Acid"));

	browser ().setVisible (true);
	EXPECT_EQ (browser ().use_search_editor ().getText (), "");
	EXPECT_THAT (patch_rows (), ElementsAre ("Acid", "bass Lead", "broken", "UPPER"));
	EXPECT_EQ (browser ().get_selected_patch (), user ("leads/Acid.cvp"));
	browser ().setVisible (false);
	EXPECT_EQ (browser ().get_selected_patch (), user ("leads/Acid.cvp"));
	EXPECT_EQ (folder_rows ().size (), 4u);
}

// A filter that hides the selected patch drops the selection; the next
// rescan does not bring it back.
TEST_F (BrowserFixture, ARescanSelectsByPathWhatIsStillListed)
{
	click_bank ("User");
	select_folder ("leads");
	select_patch ("UPPER");

	// A folder that sorts before it moves its row.
	user ("Alpha").createDirectory ();
	// A new patch in the selected folder, sorting before the selected one, so a selection kept by
	// row would land on the wrong file.
	TempRoots::put (user ("leads/Aaa.cvp"), make_patch_text ("", "", 500));
	// The folders are rescanned before the patches; "leads" moves from row 2 to row 3 and stays
	// selected because it is found by path.
	browser ().refresh_folders ();
	browser ().refresh_patches ();
	EXPECT_THAT (folder_rows (), ElementsAre ("Factory", "Alpha", "Keys", "leads", "Vol.2"));
	EXPECT_EQ (browser ().use_folder_list ().getSelectedRow (0), 3);
	EXPECT_EQ (browser ().get_selected_patch (), user ("leads/UPPER.CVP"));

	// "acid" hides UPPER, so the selection is dropped, and clearing the search afterwards does not
	// restore it.
	type_search ("acid");
	EXPECT_EQ (browser ().get_selected_patch (), juce::File ());
	type_search ("");
	EXPECT_EQ (browser ().get_selected_patch (), juce::File ());

	// Once the selected folder is gone, the rescan leaves no folder row selected.
	user ("leads").deleteRecursively ();
	browser ().refresh_folders ();
	EXPECT_EQ (browser ().use_folder_list ().getNumSelectedRows (), 0);
}

TEST_F (BrowserFixture, FolderDescriptionsAndThumbnailsComeFromTheSideFiles)
{
	click_bank ("User");
	FolderSideFiles &side = browser ().use_side_files ();
	const juce::TextEditor &bank_info = browser ().use_bank_info_editor ();

	// Keys has no description file, so a fixed sentence naming the missing file is shown in a
	// read-only editor.
	select_folder ("Keys");
	EXPECT_EQ (bank_info.getText (), "No Keys.txt file provided.");
	EXPECT_TRUE (bank_info.isVisible ());
	EXPECT_TRUE (bank_info.isReadOnly ());
	const juce::Image builtin = ResourceTable::get_picture (ResourceIds::_folder_thumbnail);
	// A folder without a picture gets the built-in folder thumbnail; only the sizes are compared.
	EXPECT_EQ (side.get_thumbnail (user ("Keys")).getBounds (), builtin.getBounds ());

	select_folder ("leads");
	// The description text is compared as UTF-8 bytes.
	EXPECT_EQ (bank_info.getText (), juce::String::fromUTF8 ("L\xc3\xab"
	                                                         "ads \xe2\x80\x94 bright"));
	EXPECT_FALSE (side.get_thumbnail (user ("leads")).isValid ());

	// The extension replaces what follows the folder name's last dot.
	select_folder ("Vol.2");
	EXPECT_EQ (bank_info.getText (), "Volume two");
	EXPECT_EQ (side.get_thumbnail (user ("Vol.2")).getBounds (), juce::Rectangle<int> (0, 0, 40, 30));
	// One pixel checks that the picture was really decoded and not merely sized.
	EXPECT_EQ (side.get_thumbnail (user ("Vol.2")).getPixelAt (5, 5), juce::Colour (0xff3060c0));

	// A row of its own draws the folder picture; the details show the text.
	select_patch ("Vol Pad");
	// With a patch selected the folder text is hidden and the patch info editor takes its place.
	EXPECT_FALSE (bank_info.isVisible ());
	EXPECT_TRUE (browser ().use_info_editor ().isVisible ());
}

// A pipe as a folder's picture or description would block the host's
// message thread as soon as the browser paints; a link to a device that
// never ends would read until memory runs out. Neither is opened.
TEST_F (BrowserFixture, SideFilesThatArePipesOrDevicesNeverBlockTheEditor)
{
	// The patch files make the folders Bass and Zero exist beside their side files.
	TempRoots::put (user ("Bass/Low.cvp"));
	TempRoots::put (user ("Zero/Nil.cvp"));
	const juce::File pipe_arr[] = { user ("Bass.png"), user ("Bass.txt") };
	for (const juce::File &pipe : pipe_arr)
	{
		// Named pipes under the side file names of Bass; opening one for reading would block until
		// a writer appears.
		ASSERT_EQ (::mkfifo (pipe.getFullPathName ().toRawUTF8 (), 0644), 0) << pipe.getFullPathName ();
	}
	for (const char *name : { "Zero.txt", "Zero.png" })
	{
		// Links to /dev/zero under the side file names of Zero, a source that never reaches end of
		// file.
		ASSERT_TRUE (juce::File ("/dev/zero").createSymbolicLink (user (name), false)) << name;
	}
	const juce::TextEditor &bank_info = browser ().use_bank_info_editor ();
	FolderSideFiles &side = browser ().use_side_files ();

	// Started before any step that could open the pipes, so a blocked open gets freed and the test
	// fails instead of hanging.
	PipeWatchdog watchdog ({ std::begin (pipe_arr), std::end (pipe_arr) });
	click_bank ("User");
	browser ().setVisible (true);
	select_folder ("Bass");
	// The snapshot forces a paint, the point at which the folder picture is needed.
	browser ().createComponentSnapshot (browser ().getLocalBounds ());
	// Checked first: if the watchdog had to fire, a pipe was opened and the remaining checks would
	// mean little.
	ASSERT_FALSE (watchdog.finish ()) << "a pipe beside a folder blocked the browser";
	// The description stays empty here, not the fallback sentence for a missing file.
	EXPECT_EQ (bank_info.getText (), "");
	EXPECT_FALSE (side.get_thumbnail (user ("Bass")).isValid ());

	select_folder ("Zero");
	browser ().createComponentSnapshot (browser ().getLocalBounds ());
	EXPECT_EQ (bank_info.getText (), "");
	EXPECT_FALSE (side.get_thumbnail (user ("Zero")).isValid ());
}

TEST_F (BrowserFixture, SelectingAPatchShowsItsInfoAndAuthorReadOnlyForFactoryPatches)
{
	const juce::TextEditor &info = browser ().use_info_editor ();
	select_patch ("Deep");
	EXPECT_EQ (info.getText (), "deep and round");
	EXPECT_EQ (browser ().get_author (), "Ann");
	// Factory patches show their info read-only; User patches below can be edited.
	EXPECT_TRUE (info.isReadOnly ());

	click_bank ("User");
	select_patch ("Acid");
	EXPECT_EQ (info.getText (), "squelch");
	EXPECT_EQ (browser ().get_author (), "Fay");
	EXPECT_FALSE (info.isReadOnly ());

	// A malformed file leaves the details as they were.
	select_patch ("broken");
	EXPECT_EQ (info.getText (), "squelch");
	EXPECT_EQ (browser ().get_author (), "Fay");
}

TEST_F (BrowserFixture, LoadAndDoubleClickLoadThePatchAndTellTheListener)
{
	Listened listened;
	browser ().set_patch_selected_listener (&listened);
	click_bank ("User");
	select_patch ("UPPER");
	click (browser ().use_load_button ());
	EXPECT_EQ (dsp ().get_patch_name (), "UPPER");
	EXPECT_EQ (dsp ().get_patch_info ("folder_name"), "leads");
	EXPECT_EQ (dsp ().get_patch_info ("author"), "Gus");
	// The cutoff value comes from the loaded file's settings.
	EXPECT_DOUBLE_EQ (engine_value (_cutoff), 1200.0);
	ASSERT_EQ (listened._file_list.size (), 1u);
	EXPECT_EQ (listened._file_list.back (), user ("leads/UPPER.CVP"));

	select_patch ("Acid");
	// Row 3 of the User bank's full list is Acid; the click count of 2 makes the event a
	// double-click.
	browser ().use_patch_model ().listBoxItemDoubleClicked (3, make_mouse_event (browser (), {}, {}, {}, 2));
	EXPECT_EQ (dsp ().get_patch_name (), "Acid");
	EXPECT_EQ (listened._file_list.size (), 2u);

	// Double-clicks on a folder load nothing.
	browser ().use_folder_model ().listBoxItemDoubleClicked (0, make_mouse_event (browser (), {}, {}, {}, 2));
	EXPECT_EQ (listened._file_list.size (), 2u);
	// Hands the listener back to the selector, so the browser is not left pointing at the local
	// listened.
	browser ().set_patch_selected_listener (&selector ());
}

// A malformed file, an array and a missing file change nothing.
TEST_F (BrowserFixture, APatchThatIsNotAJsonObjectIsNotLoaded)
{
	// Valid JSON, but an array and not an object.
	TempRoots::put (user ("leads/list.cvp"), "[1, 2]");
	// Acid is loaded first so that each failed load below can be checked against a known name and
	// folder.
	ASSERT_TRUE (browser ().load_patch (user ("leads/Acid.cvp")));
	for (const char *rel_path : { "leads/broken.cvp", "leads/list.cvp", "leads/missing.cvp" })
	{
		EXPECT_FALSE (browser ().load_patch (user (rel_path))) << rel_path;
		EXPECT_EQ (dsp ().get_patch_name (), "Acid") << rel_path;
		EXPECT_EQ (dsp ().get_patch_info ("folder_name"), "leads") << rel_path;
	}
}

TEST_F (BrowserFixture, SaveOnAFactoryPatchOpensTheDialogAndLeavesTheFileAlone)
{
	const juce::File deep = root ().getChildFile ("Factory/Bass/Deep.cvp");
	// The file's bytes before the attempt, to show the save wrote nothing.
	const std::string before = TempRoots::bytes (deep);
	select_patch ("Deep");
	click (browser ().use_load_button ());
	click (browser ().use_save_button ());
	EXPECT_TRUE (save_dialog ().isVisible ());
	EXPECT_EQ (save_dialog ().use_name_editor ().getText (), "Deep");
	EXPECT_EQ (TempRoots::bytes (deep), before);

	// Nothing selected: the dialog too.
	save_dialog ().setVisible (false);
	browser ().use_patch_list ().deselectAllRows ();
	// With no row selected, save_current_patch returns false and opens the dialog as well.
	EXPECT_FALSE (browser ().save_current_patch ());
	EXPECT_TRUE (save_dialog ().isVisible ());
}

TEST_F (BrowserFixture, SaveOnAUserPatchRewritesItWithCrlfAndReloadsIt)
{
	click_bank ("User");
	select_patch ("Acid");
	click (browser ().use_load_button ());
	// The value is changed in the engine directly, so the saved file must show it.
	dsp ().use_value_map ().at (_cutoff)->set_val (2222.0);
	click (browser ().use_save_button ());

	EXPECT_FALSE (save_dialog ().isVisible ());
	const std::string text = TempRoots::bytes (user ("leads/Acid.cvp"));
	EXPECT_NE (text.find ("\r\n"), std::string::npos);
	// The first newline directly follows a carriage return, so lines end in CRLF.
	EXPECT_EQ (text.find ('\n'), text.find ("\r\n") + 1);
	juce::var doc;
	ASSERT_TRUE (PatchText::read_json_file (user ("leads/Acid.cvp"), doc));
	EXPECT_EQ (doc["author"].toString (), "Fay");
	EXPECT_EQ (doc["info"].toString (), "squelch");
	// Settings are keyed by the parameter id written as a string.
	EXPECT_DOUBLE_EQ (double (doc["settings"][juce::Identifier (juce::String (_cutoff))]), 2222.0);
	EXPECT_EQ (dsp ().get_patch_name (), "Acid");
	EXPECT_EQ (browser ().get_message (), "");
}

// Loading the old file again would throw away the sound the user meant to
// keep.
TEST_F (BrowserFixture, AnOverwriteThatFailsSaysSoAndKeepsTheSound)
{
	click_bank ("User");
	select_patch ("Acid");
	ASSERT_TRUE (browser ().load_patch (user ("leads/Acid.cvp")));
	dsp ().use_value_map ().at (_cutoff)->set_val (3333.0);
	const std::string before = TempRoots::bytes (user ("leads/Acid.cvp"));
	{
		// The folder is made read-only for the scope of these braces only.
		ReadOnlyFolder read_only (user ("leads"));
		// Some systems, for instance when running with full privileges, let writes through anyway;
		// the test then has nothing to prove.
		if (! read_only.is_effective ())
		{
			GTEST_SKIP () << "this system lets every write through";
		}
		click (browser ().use_save_button ());
	}
	// The failed save left the file as it was, reported the failure and kept the engine's value
	// rather than reloading the file.
	EXPECT_EQ (TempRoots::bytes (user ("leads/Acid.cvp")), before);
	EXPECT_EQ (browser ().get_message (), "The patch could not be written.");
	EXPECT_DOUBLE_EQ (engine_value (_cutoff), 3333.0);
	EXPECT_FALSE (save_dialog ().isVisible ());
}

TEST_F (BrowserFixture, AnInfoEditLandsInTheFileItBeganOn)
{
	click_bank ("User");
	const std::string bass_before = TempRoots::bytes (user ("leads/bass Lead.cvp"));
	juce::TextEditor &info = browser ().use_info_editor ();

	// The new row is selected before the editor hears that it lost focus,
	// as a click on another row does it; and the other way round.
	for (const bool selection_first : { true, false })
	{
		select_patch ("Acid");
		const juce::String text = selection_first ? "edited first" : "edited second";
		info.setText (text, true);
		if (selection_first)
		{
			select_patch ("bass Lead");
			browser ().textEditorFocusLost (info);
		}
		else
		{
			browser ().textEditorFocusLost (info);
			select_patch ("bass Lead");
		}
		juce::var doc;
		ASSERT_TRUE (PatchText::read_json_file (user ("leads/Acid.cvp"), doc));
		EXPECT_EQ (doc["info"].toString (), text);
		EXPECT_EQ (TempRoots::bytes (user ("leads/bass Lead.cvp")), bass_before);
		// After both steps the editor shows bass Lead's own info.
		EXPECT_EQ (info.getText (), "low lead");
	}
}

TEST_F (BrowserFixture, AnInfoTextIsWrittenOnlyWhenChangedAndNeverIntoAFactoryPatch)
{
	click_bank ("User");
	select_patch ("Acid");
	const juce::File acid = user ("leads/Acid.cvp");
	// A fixed old time shows whether the file was rewritten.
	const juce::Time stamp (2001, 1, 1, 0, 0);
	acid.setLastModificationTime (stamp);
	browser ().textEditorFocusLost (browser ().use_info_editor ());
	select_patch ("bass Lead");
	// Losing focus with unchanged text writes nothing.
	EXPECT_EQ (acid.getLastModificationTime (), stamp);

	click_bank ("Factory");
	select_patch ("Deep");
	const juce::File deep = root ().getChildFile ("Factory/Bass/Deep.cvp");
	const std::string before = TempRoots::bytes (deep);
	// A Factory patch keeps its bytes even after its info text changes.
	browser ().use_info_editor ().setText ("not mine", true);
	browser ().textEditorFocusLost (browser ().use_info_editor ());
	select_patch ("Air");
	EXPECT_EQ (TempRoots::bytes (deep), before);
}

TEST_F (BrowserFixture, NextAndPreviousWrapThroughTheFilteredList)
{
	click_bank ("User");
	type_search ("a");
	ASSERT_THAT (patch_rows (), ElementsAre ("Bass;Sub", "Acid", "bass Lead", "Vol Pad"));
	PatchBrowser &b = browser ();
	// With nothing selected, "previous" takes the first row; called again it wraps to the last
	// row.
	b.select_previous_patch ();
	EXPECT_EQ (b.get_selected_patch (), user ("Keys/Bass;Sub.cvp"));
	b.select_previous_patch ();
	EXPECT_EQ (b.get_selected_patch (), user ("Vol.2/Vol Pad.cvp"));
	// "next" from the last row wraps to the first.
	b.select_next_patch ();
	EXPECT_EQ (b.get_selected_patch (), user ("Keys/Bass;Sub.cvp"));
	b.select_next_patch ();
	EXPECT_EQ (b.get_selected_patch (), user ("leads/Acid.cvp"));

	// With no selection, "next" also takes the first row.
	b.use_patch_list ().deselectAllRows ();
	b.select_next_patch ();
	EXPECT_EQ (b.get_selected_patch (), user ("Keys/Bass;Sub.cvp"));

	// An empty filtered list leaves no patch selected.
	type_search ("nothing like it");
	b.select_next_patch ();
	EXPECT_EQ (b.get_selected_patch (), juce::File ());
}

TEST_F (BrowserFixture, KeysTypedIntoTheSearchGoNoFurther)
{
	// The window goes onto the desktop so the search editor can really hold the keyboard focus.
	_window_uptr->addToDesktop (0);
	_window_uptr->setVisible (true);
	PatchBrowser &b = browser ();
	b.setVisible (true);
	ASSERT_TRUE (b.use_search_editor ().hasKeyboardFocus (true));
	// While the search editor has focus, key presses and key-down changes are consumed and key-up
	// is not.
	EXPECT_TRUE (b.keyPressed (juce::KeyPress ('a'), &b));
	EXPECT_TRUE (b.keyStateChanged (true, &b));
	EXPECT_FALSE (b.keyStateChanged (false, &b));

	b.use_patch_list ().grabKeyboardFocus ();
	// With focus on the patch list, the same keys pass on.
	EXPECT_FALSE (b.keyPressed (juce::KeyPress ('a'), &b));
	EXPECT_FALSE (b.keyStateChanged (true, &b));
	_window_uptr->removeFromDesktop ();
}

TEST_F (BrowserFixture, TheDeleteKeyInAListAsksAboutThatRow)
{
	click_bank ("User");
	select_folder ("Keys");
	// The delete key in the folder list asks about the selected folder.
	browser ().use_folder_list ().keyPressed (juce::KeyPress (juce::KeyPress::deleteKey));
	EXPECT_TRUE (delete_dialog ().isVisible ());
	EXPECT_EQ (delete_dialog ().get_file (), user ("Keys"));
	delete_dialog ().setVisible (false);

	select_patch ("Hit,tom");
	// Backspace in the patch list asks about the selected patch file.
	browser ().use_patch_list ().keyPressed (juce::KeyPress (juce::KeyPress::backspaceKey));
	EXPECT_TRUE (delete_dialog ().isVisible ());
	EXPECT_EQ (delete_dialog ().get_file (), user ("Keys/Hit,tom.cvp"));
	delete_dialog ().setVisible (false);

	// "DELETE" asks about the selected patch only.
	click (browser ().use_delete_button ());
	EXPECT_EQ (delete_dialog ().get_file (), user ("Keys/Hit,tom.cvp"));
	EXPECT_TRUE (delete_dialog ().isVisible ());
}

TEST_F (BrowserFixture, TheCloseButtonAndNewButtonDoWhatTheySay)
{
	browser ().setVisible (true);
	click (browser ().use_new_button ());
	EXPECT_TRUE (save_dialog ().isVisible ());
	save_dialog ().setVisible (false);
	click (browser ().use_close_button ());
	EXPECT_FALSE (browser ().isVisible ());
}

TEST_F (BrowserFixture, AnInfoEditInProgressIsKeptWhenTheEditorCloses)
{
	click_bank ("User");
	select_patch ("Acid");
	browser ().use_info_editor ().setText ("closing edit", true);
	// The engine's pointer to the GUI is cleared before the window is destroyed.
	dsp ()._gui_ptr = nullptr;
	// Destroying the window must write the edit still in the info editor into Acid.
	_window_uptr.reset ();
	juce::var doc;
	ASSERT_TRUE (PatchText::read_json_file (user ("leads/Acid.cvp"), doc));
	EXPECT_EQ (doc["info"].toString (), "closing edit");
}
