/*
 * Exercises factory-bank installation, user-patch upgrades and patch file writes inside throwaway
 * roots. fill_source lays out the shared factory source in one of three states. fill_user_tree
 * puts an old bank and user patches under the patch root, and list_relative and list_leftovers
 * read back what an installation left. BootstrapMatrix crosses every settings state with every
 * source state and derives the expected install and upgrade from two flags. Later tests cover
 * interrupted installs, resets under a held lock, read-only folders run as nobody, symbolic links
 * and 255-byte names.
 */
#include "host/patches/FactoryInstaller.h"
#include "host/HeldInstallLock.h"
#include "host/HostFixture.h"
#include "host/TempRoots.h"
#include "host/Unprivileged.h"
#include "host/patches/PatchDocument.h"
#include "host/patches/PatchTree.h"
#include "host/settings/SettingsFile.h"
#include "nuk/ndbg/LogCapture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace
{

// An older patch that an upgrade must rewrite; its settings value shows whether the rewrite kept
// the number.
const char old_patch[] = "{\"dsp_version\": \"0.5\", \"patch_name\": \"Mine\", \"settings\": {\"4\": 2500.5}}";
// Already current, with a CRLF inside: comparing its bytes proves that an untouched file was not
// rewritten.
const char current_patch[] = "{ \"dsp_version\":\"1.0.0\",\r\n\"patch_name\": \"Current\" }";

// patches: the source has patch folders. empty: Factory exists with only a loose text file and an
// empty folder. absent: the shared folder itself is removed.
enum class Source
{
	patches,
	empty,
	absent
};

void fill_source (const TempRoots &tmp, Source source)
{
	if (source == Source::absent)
	{
		tmp.shared ().deleteRecursively ();
		return;
	}
	const juce::File factory = tmp.shared ().getChildFile ("Factory");
	TempRoots::put (factory.getChildFile ("Sweeps.txt"), "Filter sweeps");
	factory.getChildFile ("Empty").createDirectory ();
	if (source == Source::patches)
	{
		// At the current version: the upgrade leaves them as they are.
		TempRoots::put (factory.getChildFile ("Sweeps/Slow Sweep.cvp"), current_patch);
		TempRoots::put (factory.getChildFile ("Sweeps/more/Deep Sweep.cvp"), current_patch);
		// Top-level files beside the patch folders; the expected listing after an install shows
		// that they are copied along.
		TempRoots::put (factory.getChildFile ("Sweeps.png"), "png");
	}
}

void fill_user_tree (const TempRoots &tmp)
{
	// The old Factory bank. An install replaces it, so finding Old.txt and Old/Kept.cvp afterwards
	// shows that none happened.
	TempRoots::put (tmp.root ().getChildFile ("Factory/Old/Kept.cvp"), "{\"kept\": true}");
	TempRoots::put (tmp.root ().getChildFile ("Factory/Old.txt"), "old folder");
	// Mine.cvp is older and is upgraded whenever installation is due; Current.cvp is current and
	// must keep its exact bytes.
	TempRoots::put (tmp.root ().getChildFile ("User/Mine/Mine.cvp"), old_patch);
	TempRoots::put (tmp.root ().getChildFile ("User/Mine/Current.cvp"), current_patch);
}

// What installers leave beside the bank: working folders and banks put aside.
juce::StringArray list_leftovers (const juce::File &root)
{
	juce::StringArray result;
	for (const auto &folder : root.findChildFiles (juce::File::findDirectories, false, "*"))
	{
		const juce::String name = folder.getFileName ();
		// Only top-level folders carrying the installer's work or aside prefix count, and a clean
		// run leaves none.
		if (name.startsWith (FactoryInstaller::_work_prefix) || name.startsWith (FactoryInstaller::_aside_prefix))
		{
			result.add (name);
		}
	}
	return result;
}

juce::StringArray list_relative (const juce::File &folder)
{
	juce::StringArray result;
	for (const auto &file : folder.findChildFiles (juce::File::findFiles, true, "*"))
	{
		result.add (file.getRelativePathFrom (folder));
	}
	// Case-sensitive sort (ignoreCase false), so the joined listing has one fixed form.
	result.sort (false);
	return result;
}

} // namespace

TEST (FactoryInstaller, BootstrapMatrix)
{
	struct Settings
	{
		const char *label;
		const char *text;
		bool current;
	};
	// text is the settings file's content, or nullptr for no file. current is set only where the
	// stored dsp_version is valid and current.
	const Settings settings_cases[] = {
		{ "absent", nullptr, false },
		{ "array", "[\"dsp_version\", \"1.0.0\"]", false },
		{ "unparsable", "{\"dsp_version\": \"1.0.0\", ", false },
		{ "older", "{\"dsp_version\": \"0.9.0\", \"midi_learn\": []}", false },
		{ "current", "{\"dsp_version\": \"1.0.0\", \"window_size\": 1.5, \"midi_learn\": []}", true }
	};
	for (const auto &s : settings_cases)
	{
		for (const Source source : { Source::patches, Source::empty, Source::absent })
		{
			TempRoots tmp;
			fill_user_tree (tmp);
			fill_source (tmp, source);
			if (s.text != nullptr)
			{
				TempRoots::put (tmp.settings (), s.text);
			}
			const std::string settings_before = TempRoots::bytes (tmp.settings ());
			// Installation is due unless the settings are current and the source has patches; it
			// installs only when due and patches exist. So current / empty is due but installs
			// nothing, older / patches installs, and current / patches does neither.
			const bool needs = ! (s.current && source == Source::patches);
			const bool installs = needs && source == Source::patches;
			const std::string where = std::string (s.label) + " / " +
			                          (source == Source::patches ? "patches"
			                           : source == Source::empty ? "empty"
			                                                     : "absent");

			// Asked before bootstrap runs, because an install stores the version and would change
			// the answer.
			EXPECT_EQ (FactoryInstaller::needs_factory_install (), needs) << where;
			EXPECT_EQ (FactoryInstaller::bootstrap_patch_folders (), installs)
			    << where << ": installed, so the MIDI-learn table stays unloaded";

			EXPECT_TRUE (tmp.root ().getChildFile ("User").isDirectory ()) << where;
			const juce::File bank = tmp.root ().getChildFile ("Factory");
			if (installs)
			{
				EXPECT_EQ (list_relative (bank).joinIntoString ("|"),
				           "Sweeps.png|Sweeps.txt|Sweeps/Slow Sweep.cvp|Sweeps/more/Deep Sweep.cvp")
				    << where;
				const juce::var json = SettingsFile::read_settings ();
				EXPECT_EQ (json["dsp_version"].toString (), "1.0.0") << where;
				// The version update keeps the older file's other entries, such as midi_learn.
				if (s.text != nullptr && juce::String (s.label) == "older")
				{
					EXPECT_TRUE (json.hasProperty ("midi_learn")) << where;
				}
			}
			else
			{
				// Without an install, the old bank and the settings bytes stay exactly as they
				// were, even when the file is unparsable.
				EXPECT_EQ (list_relative (bank).joinIntoString ("|"), "Old.txt|Old/Kept.cvp") << where;
				EXPECT_EQ (TempRoots::bytes (tmp.settings ()), settings_before) << where << ": settings untouched";
			}

			// An unusable settings file survives beside the new one.
			const juce::File aside (tmp.settings ().getFullPathName () + SettingsFile::_unreadable_suffix);
			// Only array and unparsable content count as unusable. It is moved aside only when an
			// install rewrote the settings, and it keeps its original text.
			const bool unusable = juce::String (s.label) == "unparsable" || juce::String (s.label) == "array";
			EXPECT_EQ (aside.existsAsFile (), installs && unusable) << where;
			if (aside.existsAsFile ())
			{
				EXPECT_EQ (aside.loadFileAsString (), juce::String (s.text)) << where;
			}

			// User patches are upgraded whenever the installation was due.
			const juce::var mine = juce::JSON::parse (tmp.root ().getChildFile ("User/Mine/Mine.cvp"));
			// User patches follow needs, not installs: with an empty or absent source the upgrade
			// still runs.
			EXPECT_EQ (mine["dsp_version"].toString (), needs ? "1.0.0" : "0.5") << where;
			EXPECT_EQ (tmp.root ().getChildFile ("User/Mine/Current.cvp").loadFileAsString (),
			           juce::String (current_patch))
			    << where;

			EXPECT_TRUE (list_leftovers (tmp.root ()).isEmpty ()) << where;
		}
	}
}

// A first start without any source makes the user bank only: no "Factory"
// bank, no settings, whether or not the settings could be stored.
TEST (FactoryInstaller, FirstStartWithoutASourceMakesOnlyTheUserBank)
{
	// false leaves the shared folder uncreated and true creates it empty; both must give the same
	// result.
	for (const bool shared_folder : { false, true })
	{
		TempRoots tmp (shared_folder);
		EXPECT_FALSE (FactoryInstaller::bootstrap_patch_folders ());
		EXPECT_TRUE (tmp.root ().getChildFile ("User").isDirectory ());
		EXPECT_FALSE (tmp.root ().getChildFile ("Factory").exists ()) << shared_folder;
		EXPECT_FALSE (tmp.settings ().exists ()) << shared_folder;
	}
}

TEST (FactoryInstaller, SourceWithoutPatchesInFoldersInstallsNothing)
{
	TempRoots tmp;
	fill_user_tree (tmp);
	// A patch directly in the source folder is not one that gets installed.
	TempRoots::put (tmp.shared ().getChildFile ("Factory/Loose.cvp"));
	EXPECT_FALSE (FactoryInstaller::install_factory_patches ());
	EXPECT_EQ (list_relative (tmp.root ().getChildFile ("Factory")).joinIntoString ("|"), "Old.txt|Old/Kept.cvp");
}

TEST (FactoryInstaller, InstallReplacesTheBankAndRecoversFromAnInterruptedOne)
{
	TempRoots tmp;
	fill_source (tmp, Source::patches);
	// Previous installations died: one after putting the bank aside, one
	// half-way through its copy.
	const juce::String aside = juce::String (FactoryInstaller::_aside_prefix) + "0123456789abcdef";
	const juce::String work = juce::String (FactoryInstaller::_work_prefix) + "fedcba9876543210";
	TempRoots::put (tmp.root ().getChildFile (aside).getChildFile ("Old/Kept.cvp"));
	TempRoots::put (tmp.root ().getChildFile (work).getChildFile ("Half/x.cvp"));

	ASSERT_TRUE (FactoryInstaller::install_factory_patches ());
	EXPECT_EQ (list_relative (tmp.root ().getChildFile ("Factory")).joinIntoString ("|"),
	           "Sweeps.png|Sweeps.txt|Sweeps/Slow Sweep.cvp|Sweeps/more/Deep Sweep.cvp");
	// Hidden entries are not counted; one visible entry means the aside and work folders were
	// removed.
	EXPECT_EQ (tmp.root ().getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles),
	           1)
	    << "only the Factory bank";
	EXPECT_TRUE (list_leftovers (tmp.root ()).isEmpty ());
}

TEST (FactoryInstaller, UpgradeRewritesOnlyOlderPatches)
{
	TempRoots tmp;
	fill_user_tree (tmp);
	// .CVP and .Cvp extensions are still visited, as the upgraded Older.Cvp in another bank shows.
	// The broken file and the array file must stay byte for byte.
	const juce::File unparsable =
	    TempRoots::put (tmp.root ().getChildFile ("User/Mine/Broken.cvp"), "{\"dsp_version\": ");
	const juce::File array =
	    TempRoots::put (tmp.root ().getChildFile ("User/Mine/Array.CVP"), "[{\"dsp_version\": \"0.1\"}]");
	const juce::File other_bank = TempRoots::put (tmp.root ().getChildFile ("Other/F/Older.Cvp"), old_patch);

	FactoryInstaller::upgrade_user_patches ();

	const juce::String text = tmp.root ().getChildFile ("User/Mine/Mine.cvp").loadFileAsString ();
	// The rewritten file ends its lines with LF only.
	EXPECT_FALSE (text.contains ("\r"));
	EXPECT_TRUE (text.contains ("\n"));
	// Reserialised to compare content: only dsp_version changes, while key order and 2500.5 are
	// kept.
	EXPECT_EQ (juce::JSON::toString (juce::JSON::parse (text), true),
	           "{\"dsp_version\": \"1.0.0\", \"patch_name\": \"Mine\", \"settings\": {\"4\": 2500.5}}");
	EXPECT_EQ (juce::JSON::parse (other_bank)["dsp_version"].toString (), "1.0.0");

	EXPECT_EQ (tmp.root ().getChildFile ("User/Mine/Current.cvp").loadFileAsString (), juce::String (current_patch));
	EXPECT_EQ (unparsable.loadFileAsString (), "{\"dsp_version\": ");
	EXPECT_EQ (array.loadFileAsString (), "[{\"dsp_version\": \"0.1\"}]");
}

namespace
{

// True when any captured log line contains the fragment.
bool has_log_line (const nuk_test::LogCapture &capture, const char *part_0)
{
	for (const auto &line : capture.get_lines ())
	{
		if (line._txt.find (part_0) != std::string::npos)
		{
			return true;
		}
	}
	return false;
}

} // namespace

// A settings folder that takes no file: the version cannot be stored, so
// every start finds the installation due. The bank is installed once, the
// log says why the version is missing, and the MIDI-learn table loads.
TEST (FactoryInstaller, ReadOnlySettingsFolderInstallsOnceAndSaysWhy)
{
	std::string why_not;
	// Root ignores a 0555 mode, so the body runs as nobody for the chmod to block writes.
	const bool ran = run_unprivileged (
	    []
	    {
		    TempRoots tmp;
		    fill_source (tmp, Source::patches);
		    TempRoots::put (tmp.settings (), R"({ "midi_learn": [ { "source": 7, "destinations": [
		        { "destination": "1", "min_range": 0, "max_range": 4 } ] } ] })");
		    const juce::File folder = tmp.settings ().getParentDirectory ();
		    // The settings folder stays readable but not writable: the file can be read, but the
		    // version cannot be stored.
		    ASSERT_EQ (::chmod (folder.getFullPathName ().toRawUTF8 (), 0555), 0);
		    const juce::File bank = tmp.root ().getChildFile ("Factory");

		    {
			    nuk_test::LogCapture capture;
			    // Building a TestDsp takes the start-up path: the bank is installed, the log
			    // explains the missing version, and the MIDI-learn table from the file loads.
			    TestDsp dsp;
			    EXPECT_EQ (list_relative (bank).joinIntoString ("|"),
			               "Sweeps.png|Sweeps.txt|Sweeps/Slow Sweep.cvp|Sweeps/more/Deep Sweep.cvp");
			    EXPECT_TRUE (has_log_line (capture, "\"dsp_version\" cannot be stored"));
			    EXPECT_TRUE (dsp.has_midi_assignment (1)) << "the table loads: nothing was stored";
		    }

		    // A mark of the user's in the bank shows whether it was replaced.
		    TempRoots::put (bank.getChildFile ("Sweeps/mine.txt"), "mine");
		    // Two more starts each find installation due again. mine.txt surviving shows the bank
		    // is not replaced, and the log says why.
		    for (int start = 0; start < 2; ++start)
		    {
			    nuk_test::LogCapture capture;
			    TestDsp dsp;
			    EXPECT_TRUE (bank.getChildFile ("Sweeps/mine.txt").existsAsFile ()) << "installed again";
			    EXPECT_TRUE (has_log_line (capture, "not installed again"));
			    EXPECT_TRUE (has_log_line (capture, "cannot")) << "and why";
			    EXPECT_TRUE (dsp.has_midi_assignment (1));
		    }
		    // dsp_version never reached the file; the folder's mode is restored next so TempRoots
		    // can delete it.
		    EXPECT_FALSE (TempRoots::bytes (tmp.settings ()).find ("dsp_version") != std::string::npos);
		    ::chmod (folder.getFullPathName ().toRawUTF8 (), 0755);
	    },
	    why_not);
	// ran false means the body never ran at all, so the test is skipped with the reason.
	if (! ran)
	{
		GTEST_SKIP () << why_not;
	}
}

// The settings menu's reset waits for another installation only as long as
// it is let, and says why it installed nothing.
TEST (FactoryInstaller, AResetSaysWhyItInstalledNothing)
{
	using Outcome = FactoryInstaller::Outcome;
	std::atomic<bool> stop_flag{ false };
	{
		TempRoots tmp;
		fill_user_tree (tmp);
		EXPECT_EQ (FactoryInstaller::reset_factory_patches (stop_flag), Outcome::NO_SOURCE);
		fill_source (tmp, Source::patches);
		const juce::File kept = tmp.root ().getChildFile ("Factory/Old/Kept.cvp");
		{
			// While another holder keeps the install lock, a 300 ms wait gives BUSY and a raised
			// stop flag gives STOPPED. The holder must still hold the lock afterwards.
			HeldInstallLock held;
			ASSERT_TRUE (held.is_locked ());
			EXPECT_EQ (FactoryInstaller::reset_factory_patches (stop_flag, 300), Outcome::BUSY);
			stop_flag = true;
			EXPECT_EQ (FactoryInstaller::reset_factory_patches (stop_flag), Outcome::STOPPED);
			stop_flag = false;
			EXPECT_FALSE (held.gave_up ());
		}
		// Neither refused reset touched the old bank; once the lock is released, the reset
		// installs and Kept.cvp is gone.
		EXPECT_TRUE (kept.existsAsFile ());
		EXPECT_EQ (FactoryInstaller::reset_factory_patches (stop_flag), Outcome::INSTALLED);
		EXPECT_FALSE (kept.exists ());
	}

	std::string why_not;
	const bool ran = run_unprivileged (
	    []
	    {
		    TempRoots tmp;
		    fill_user_tree (tmp);
		    fill_source (tmp, Source::patches);
		    const juce::File root = tmp.root ();
		    // A read-only patch root: the reset must report NOT_WRITABLE and leave the old bank in
		    // place.
		    ASSERT_EQ (::chmod (root.getFullPathName ().toRawUTF8 (), 0555), 0);
		    const std::atomic<bool> no_stop{ false };
		    EXPECT_EQ (FactoryInstaller::reset_factory_patches (no_stop), FactoryInstaller::Outcome::NOT_WRITABLE);
		    EXPECT_TRUE (root.getChildFile ("Factory/Old/Kept.cvp").existsAsFile ());
		    ::chmod (root.getFullPathName ().toRawUTF8 (), 0755);
	    },
	    why_not);
	if (! ran)
	{
		GTEST_SKIP () << why_not;
	}
}

// Every patch file is visited, whatever the order in which the file system
// lists a bank; a linked patch is upgraded at its target and stays a link.
TEST (FactoryInstaller, UpgradeVisitsEveryPatchAndWritesThroughLinks)
{
	TempRoots tmp;
	// The first file a walk of "Deep" meets may lie deeper than a folder.
	const juce::File deep_a = TempRoots::put (tmp.root ().getChildFile ("Deep/a/b/c/Nested.cvp"), old_patch);
	const juce::File deep_b = TempRoots::put (tmp.root ().getChildFile ("Deep/z/Plain.cvp"), old_patch);
	const juce::File loose = TempRoots::put (tmp.root ().getChildFile ("Deep/Loose.cvp"), old_patch);

	// shared.cvp lies outside the patch root and is reached only through two links. The upgrade
	// writes the target, and both links must stay links to it.
	const juce::File shared = TempRoots::put (tmp.root ().getSiblingFile ("MyPatches/shared.cvp"), old_patch);
	const juce::File link = tmp.root ().getChildFile ("User/Mine/Shared.cvp");
	link.getParentDirectory ().createDirectory ();
	ASSERT_TRUE (shared.createSymbolicLink (link, true));
	const juce::File second_link = tmp.root ().getChildFile ("User/Other/Again.cvp");
	second_link.getParentDirectory ().createDirectory ();
	ASSERT_TRUE (shared.createSymbolicLink (second_link, true));
	// A link to a missing file must be left as a link.
	const juce::File dangling = tmp.root ().getChildFile ("User/Mine/Gone.cvp");
	ASSERT_TRUE (tmp.root ().getSiblingFile ("nowhere.cvp").createSymbolicLink (dangling, true));

	nuk_test::LogCapture capture;
	FactoryInstaller::upgrade_user_patches ();

	for (const auto &file : { deep_a, deep_b, loose, shared })
	{
		EXPECT_EQ (juce::JSON::parse (file)["dsp_version"].toString (), "1.0.0") << file.getFullPathName ();
	}
	EXPECT_TRUE (link.isSymbolicLink ());
	EXPECT_TRUE (second_link.isSymbolicLink ());
	EXPECT_EQ (link.getLinkedTarget (), shared);
	EXPECT_TRUE (dangling.isSymbolicLink ());
	EXPECT_TRUE (has_log_line (capture, "through the link"));
	EXPECT_TRUE (tmp.root ().getSiblingFile ("MyPatches").getNumberOfChildFiles (juce::File::findFiles) == 1)
	    << "no temporary file left beside the target";
}

// A patch whose file name takes the file system's whole 255 bytes can be
// upgraded and saved over: the temporary file beside it has a short name.
TEST (FactoryInstaller, PatchNamedAtTheNameLimitIsUpgradedAndSavedOver)
{
	TempRoots tmp;
	// "Pad é " takes 7 bytes in UTF-8 (é takes two); 7 + 244 x's + ".cvp" gives 255 bytes.
	const juce::String name = juce::String::fromUTF8 ("Pad \xc3\xa9 ") + juce::String::repeatedString ("x", 244);
	const juce::File patch = tmp.root ().getChildFile ("User/Long/" + name + ".cvp");
	ASSERT_EQ (patch.getFileName ().getNumBytesAsUTF8 (), 255u);
	ASSERT_TRUE (patch.getParentDirectory ().createDirectory ().wasOk ());
	{
		// Written in place: the framework's own replacing makes a long
		// temporary name.
		juce::FileOutputStream out (patch);
		ASSERT_TRUE (out.openedOk ()) << "the file system takes 255-byte names";
		out.writeText (old_patch, false, false, nullptr);
	}

	FactoryInstaller::upgrade_user_patches ();
	EXPECT_EQ (juce::JSON::parse (patch)["dsp_version"].toString (), "1.0.0");

	juce::String err;
	// Both writers must also handle the maximum name length and leave no sibling file behind.
	EXPECT_TRUE (PatchText::replace_file_text (patch, current_patch, &err)) << err;
	EXPECT_EQ (patch.loadFileAsString (), juce::String (current_patch));
	EXPECT_TRUE (PatchText::write_patch_info (patch, "saved over"));
	EXPECT_EQ (juce::JSON::parse (patch)["info"].toString (), "saved over");
	EXPECT_EQ (patch.getParentDirectory ().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1)
	    << "no temporary file left beside it";
}

TEST (PatchDocumentFile, WritePatchInfoWithAShorterTextLeavesAFileThatParses)
{
	TempRoots tmp;
	// info holds 2000 characters. After a short text is written, the file must end at its closing
	// brace and parse, with author kept after info.
	const juce::File patch =
	    TempRoots::put (tmp.root ().getChildFile ("User/F/P.cvp"),
	                    "{\"dsp_version\": \"1.0.0\", \"info\": \"" + juce::String::repeatedString ("long text ", 200) +
	                        "\", \"author\": \"Me\"}");

	ASSERT_TRUE (PatchText::write_patch_info (patch, "short"));
	const juce::String text = patch.loadFileAsString ();
	EXPECT_TRUE (text.trimEnd ().endsWithChar ('}'));
	juce::var doc;
	ASSERT_TRUE (PatchText::parse_json (text, doc));
	EXPECT_EQ (juce::JSON::toString (doc, true),
	           "{\"dsp_version\": \"1.0.0\", \"info\": \"short\", \"author\": \"Me\"}");

	const juce::File no_info = TempRoots::put (tmp.root ().getChildFile ("User/F/Q.cvp"), "{\"a\": 1}");
	// A patch without info gains it as the last key.
	ASSERT_TRUE (PatchText::write_patch_info (no_info, "new"));
	EXPECT_EQ (juce::JSON::toString (juce::JSON::parse (no_info), true), "{\"a\": 1, \"info\": \"new\"}");

	const juce::File broken = TempRoots::put (tmp.root ().getChildFile ("User/F/R.cvp"), "{\"a\": ");
	// On unparsable text, write_patch_info fails and leaves the bytes as they were.
	EXPECT_FALSE (PatchText::write_patch_info (broken, "x"));
	EXPECT_EQ (broken.loadFileAsString (), "{\"a\": ");
}
