// Patch trees a new user may have: named pipes where patches or the
// settings should be, folders that link to each other, deep nesting. No
// start, program load or walk may hang on them.

#include "host/HostFixture.h"
#include "host/TempRoots.h"

#include "host/MidiManager.h"
#include "host/PluginProcessor.h"
#include "host/patches/FactoryInstaller.h"
#include "host/patches/PatchText.h"
#include "host/patches/PatchTree.h"
#include "host/patches/ProgramLoader.h"
#include "host/settings/SettingsFile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace
{

// A named pipe in place of a file. Should anything block on it, the guard
// opens and closes its other end every now and then after a few seconds, so
// that the test ends, and fails, instead of hanging.
class PipeInPlace
{
public:
	explicit PipeInPlace (const juce::File &file)
	: _path (file.getFullPathName ().toStdString ())
	{
		file.getParentDirectory ().createDirectory ();
		_made_flag = (::mkfifo (_path.c_str (), 0600) == 0);
		_thread = std::thread (
		    [this]
		    {
			    const auto start = std::chrono::steady_clock::now ();
			    while (! _done_flag.load ())
			    {
				    std::this_thread::sleep_for (std::chrono::milliseconds (20));
				    if (std::chrono::steady_clock::now () - start > std::chrono::seconds (5))
				    {
					    const int fd = ::open (_path.c_str (), O_RDWR | O_NONBLOCK);
					    if (fd >= 0)
					    {
						    _unblocked_flag = true;
						    ::close (fd);
					    }
				    }
			    }
		    });
	}

	~PipeInPlace ()
	{
		_done_flag = true;
		_thread.join ();
	}

	PipeInPlace (const PipeInPlace &) = delete;
	PipeInPlace &operator= (const PipeInPlace &) = delete;

	bool is_made () const { return _made_flag; }
	bool had_to_unblock () const { return _unblocked_flag.load (); }

private:
	std::string _path;
	bool _made_flag = false;
	std::atomic<bool> _done_flag{ false };
	std::atomic<bool> _unblocked_flag{ false };
	std::thread _thread;
};

juce::String patch_text (double cutoff)
{
	return "{\"dsp_version\": \"1.0.0\", \"settings\": {\"4\": " + juce::String (cutoff) + "}}";
}

} // namespace

// A pipe as the settings file, as a patch the host selects, as a patch the
// MIDI program change could reach, and in the tree the first start upgrades:
// every one is refused at once.
TEST (HostileFiles, PipesAreRefusedWithoutBlocking)
{
	TempRoots tmp;
	TempRoots::put (tmp.shared ().getChildFile ("Factory/f/p.cvp"), patch_text (100));
	TempRoots::put (tmp.root ().getChildFile ("User/f/a real one.cvp"), patch_text (300));
	PipeInPlace settings_pipe (tmp.settings ());
	PipeInPlace patch_pipe (tmp.root ().getChildFile ("User/f/a pipe.cvp"));
	PipeInPlace deep_pipe (tmp.root ().getChildFile ("User/f/deeper/old.cvp"));
	ASSERT_TRUE (settings_pipe.is_made () && patch_pipe.is_made () && deep_pipe.is_made ());

	EXPECT_EQ (SettingsFile::read ().verdict, SettingsFile::Verdict::UNUSABLE);
	{
		// The first start: settings unusable, installation and upgrade due;
		// the version goes to a fresh file, the pipe is kept aside.
		PluginProcessor proc;
		EXPECT_EQ (SettingsFile::read ().verdict, SettingsFile::Verdict::PARSED);
		ASSERT_EQ (proc.getNumPrograms (), 2) << "a pipe is no program";
		EXPECT_EQ (proc.getProgramName (0), "p");
		EXPECT_EQ (proc.getProgramName (1), "a real one");

		juce::var doc;
		EXPECT_FALSE (PatchText::read_json_file (tmp.root ().getChildFile ("User/f/a pipe.cvp"), doc));
		EXPECT_FALSE (ProgramLoader::load_patch_file (tmp.root ().getChildFile ("User/f/a pipe.cvp"), proc));

		proc.prepareToPlay (48000, 512);
		juce::AudioBuffer<float> buf (2, 512);
		buf.clear ();
		juce::MidiBuffer midi;
		midi.addEvent (juce::MidiMessage::controllerEvent (1, 0, 1), 0); // the "User" bank
		midi.addEvent (juce::MidiMessage::programChange (1, 1), 1);
		proc.processBlock (buf, midi);
		ASSERT_TRUE (proc.flush_host_worker (20000));
		EXPECT_EQ (proc.get_patch_name (), "a real one");
	}
	EXPECT_FALSE (settings_pipe.had_to_unblock ());
	EXPECT_FALSE (patch_pipe.had_to_unblock ());
	EXPECT_FALSE (deep_pipe.had_to_unblock ());
}

// Two folders each holding two relative links to the other: every real
// folder is walked once, so the walk stays as short as without the links.
TEST (HostileFiles, CrossedFolderLinksAreWalkedOnce)
{
	TempRoots tmp;
	const juce::File a = tmp.root ().getChildFile ("A");
	const juce::File b = tmp.root ().getChildFile ("B");
	TempRoots::put (a.getChildFile ("f/a.cvp"), patch_text (200));
	TempRoots::put (b.getChildFile ("g/b.cvp"), patch_text (300));
	for (const char *name : { "x1", "x2" })
	{
		ASSERT_EQ (::symlink ("../B", a.getChildFile (name).getFullPathName ().toRawUTF8 ()), 0);
	}
	for (const char *name : { "y1", "y2" })
	{
		ASSERT_EQ (::symlink ("../A", b.getChildFile (name).getFullPathName ().toRawUTF8 ()), 0);
	}
	ASSERT_EQ (::symlink (".", a.getChildFile ("f/self").getFullPathName ().toRawUTF8 ()), 0);

	const juce::Array<juce::File> found = PatchTree::find_patch_files_recursive (tmp.root ());
	ASSERT_EQ (found.size (), 2);
	EXPECT_EQ (PatchTree::count_patch_files (), 2);
	juce::StringArray names;
	for (const auto &file : found)
	{
		names.add (file.getFileName ());
	}
	names.sort (false);
	EXPECT_EQ (names.joinIntoString ("|"), "a.cvp|b.cvp");

	// A whole start over that tree.
	TempRoots::put (tmp.shared ().getChildFile ("Factory/f/p.cvp"), patch_text (100));
	PluginProcessor proc;
	EXPECT_GE (proc.getNumPrograms (), 2);
}

TEST (HostileFiles, WalksStopAtTheirDepthLimit)
{
	TempRoots tmp;
	juce::File folder = tmp.root ().getChildFile ("Deep");
	for (int depth = 0; depth <= PatchTree::_max_walk_depth + 4; ++depth)
	{
		TempRoots::put (folder.getChildFile ("at" + juce::String (depth) + ".cvp"));
		folder = folder.getChildFile ("sub");
	}
	const juce::Array<juce::File> found = PatchTree::find_patch_files_recursive (tmp.root ().getChildFile ("Deep"));
	EXPECT_EQ (found.size (), PatchTree::_max_walk_depth + 1);
}
