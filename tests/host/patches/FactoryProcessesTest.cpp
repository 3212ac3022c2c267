// Two instances in two processes starting at once on a home that holds only
// the factory source: every round ends with the whole bank installed and
// the version stored once.

#include "host/SelfProcess.h"
#include "host/TempRoots.h"

#include "host/patches/FactoryInstaller.h"
#include "host/patches/PatchText.h"
#include "host/platform/PlatformFolders.h"
#include "host/settings/SettingsFile.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace
{

// Many fresh rounds give the race between the two starts many chances to show.
constexpr int nbr_round = 40;

// Child: patch root, settings file, shared folder, start file. Prints
// whether this process installed the bank.
int run_starting_process (const juce::StringArray &args)
{
	// Exit code 2 marks wrong arguments; the parent demands 0.
	if (args.size () != 4)
	{
		return 2;
	}
	// set_roots receives the address of this local, so it is reset to nullptr before the function
	// returns.
	const PlatformFolders::Roots roots{ juce::File (args[0]), juce::File (args[1]), juce::File (args[2]) };
	PlatformFolders::set_roots (&roots);
	const juce::File go (args[3]);
	// Both children are already launched, and they wait up to about 30 seconds for the start file,
	// so their bootstrap calls begin as close together as possible.
	for (int k = 0; k < 30000 && ! go.exists (); ++k)
	{
		juce::Thread::sleep (1);
	}
	const bool installed_flag = FactoryInstaller::bootstrap_patch_folders ();
	// The parent counts "installed=1" in each child's output; the flush puts the line out before
	// exit.
	std::printf ("installed=%d\n", installed_flag ? 1 : 0);
	std::fflush (stdout);
	PlatformFolders::set_roots (nullptr);
	return 0;
}

// Registered during static initialisation, so the mode exists when this binary is started again as
// a child.
const bool start_mode_registered = SelfProcess::register_mode ("start", &run_starting_process);

// Relative path -> size of every file below the folder.
std::map<juce::String, juce::int64> list_sizes (const juce::File &folder)
{
	// Files are compared by relative path and size only, not by content.
	std::map<juce::String, juce::int64> result;
	for (const auto &file : folder.findChildFiles (juce::File::findFiles, true, "*"))
	{
		result[file.getRelativePathFrom (folder)] = file.getSize ();
	}
	return result;
}

} // namespace

TEST (FactoryInstallerProcesses, TwoStartingAtOnceEndWithTheWholeBankAndOneVersionWrite)
{
	ASSERT_TRUE (start_mode_registered);
	TempRoots tmp;
	const juce::File source = tmp.shared ().getChildFile ("Factory");
	// The fixed seed makes pad lengths repeatable: 12 folders of 25 patches, 300 files of
	// differing sizes.
	juce::Random rnd (5);
	for (int f = 0; f < 12; ++f)
	{
		const juce::String folder = "Folder " + juce::String (f);
		TempRoots::put (source.getChildFile (folder + ".txt"), "about " + folder);
		for (int k = 0; k < 25; ++k)
		{
			TempRoots::put (source.getChildFile (folder).getChildFile ("Patch " + juce::String (k) + ".cvp"),
			                "{\"dsp_version\": \"1.0.0\", \"pad\": \"" +
			                    juce::String::repeatedString ("x", rnd.nextInt (4000)) + "\"}");
		}
	}
	const std::map<juce::String, juce::int64> expected = list_sizes (source);

	for (int round = 0; round < nbr_round; ++round)
	{
		// A sibling of the temporary root per round, so each round starts from an empty home.
		const juce::File base = tmp.root ().getSiblingFile ("round" + juce::String (round));
		const juce::File patch_root = base.getChildFile ("Documents/Brassmoor/Cindravel");
		const juce::File settings = base.getChildFile ("config/Brassmoor/Cindravel.config");
		const juce::File go = base.getChildFile ("go");
		base.createDirectory ();

		std::vector<std::unique_ptr<juce::ChildProcess>> child_list;
		for (int p = 0; p < 2; ++p)
		{
			child_list.push_back (
			    SelfProcess::start ("start", { patch_root.getFullPathName (), settings.getFullPathName (),
			                                   tmp.shared ().getFullPathName (), go.getFullPathName () }));
			ASSERT_NE (child_list.back (), nullptr);
		}
		// Creating this file releases both waiting children at once.
		go.create ();
		int nbr_installed = 0;
		for (auto &child_uptr : child_list)
		{
			juce::String output;
			ASSERT_EQ (SelfProcess::wait (*child_uptr, 120000, output), 0) << output;
			nbr_installed += output.contains ("installed=1") ? 1 : 0;
		}

		// Exactly one of the two processes may report having installed the bank.
		EXPECT_EQ (nbr_installed, 1) << "round " << round;
		// The installed copy must match the source in every relative path and size.
		EXPECT_TRUE (list_sizes (patch_root.getChildFile ("Factory")) == expected) << "round " << round;
		juce::var json;
		ASSERT_TRUE (PatchText::read_json_file (settings, json)) << "round " << round;
		EXPECT_EQ (json["dsp_version"].toString (), "1.0.0") << "round " << round;
		// Only Factory and User may remain at the top of the patch root.
		for (const auto &folder : patch_root.findChildFiles (juce::File::findDirectories, false, "*"))
		{
			EXPECT_TRUE (folder.getFileName () == "Factory" || folder.getFileName () == "User")
			    << "round " << round << ": " << folder.getFileName ();
		}
		// Cleared so the next round's home starts from nothing again.
		base.deleteRecursively ();
	}
}
