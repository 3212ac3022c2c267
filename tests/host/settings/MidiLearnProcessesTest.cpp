// Instances in two processes, two in each, learn and clear assignments on
// one settings file at once: every assignment made and not cleared ends in
// the file.

#include "host/HostFixture.h"
#include "host/SelfProcess.h"
#include "host/TempRoots.h"

#include "host/patches/PatchText.h"
#include "host/platform/PlatformFolders.h"
#include "host/settings/MidiLearnSettings.h"
#include "host/settings/SettingsFile.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace
{

// Two processes of two threads each, with 30 learns per thread: 120 distinct destinations in all.
constexpr int nbr_process = 2;
constexpr int nbr_instance = 2;
constexpr int nbr_learn = 30;

// What instance i of process p learns as its k-th assignment; every third
// one is cleared again.
struct Assignment
{
	int controller;
	int dest_id;
	MidiLearnSettings::Range range;
	bool cleared;
};

// Gives each (p, i, k) its own destination id. For p = 1, i = 0, k = 3 the id is _mod_beg + 63,
// the controller is 3 and the range is [id, id + 0.5], and it is cleared since 3 % 3 == 0.
// Controllers repeat every 8 learns, so destinations share controllers.
Assignment make_assignment (int p, int i, int k)
{
	const int dest_id = ParamIds::_mod_beg + (p * nbr_instance + i) * nbr_learn + k;
	return { k % 8, dest_id, { double (dest_id), double (dest_id) + 0.5 }, k % 3 == 0 };
}

// Polls each millisecond for at most 30000 tries, so a child waits at least about 30 seconds for
// the start file.
bool wait_for_file (const juce::File &file)
{
	for (int k = 0; k < 30000 && ! file.exists (); ++k)
	{
		juce::Thread::sleep (1);
	}
	return file.exists ();
}

// Child: patch root, settings file, shared folder, start file, process index.
int run_learning_process (const juce::StringArray &args)
{
	// Exit codes: 2 for wrong arguments, 3 when the start file never appears, 4 when a flush
	// fails, 0 otherwise.
	if (args.size () != 5)
	{
		return 2;
	}
	const PlatformFolders::Roots roots{ juce::File (args[0]), juce::File (args[1]), juce::File (args[2]) };
	// roots lives on this stack frame, so it is unset again before the function returns.
	PlatformFolders::set_roots (&roots);
	const int p = args[4].getIntValue ();
	if (! wait_for_file (juce::File (args[3])))
	{
		return 3;
	}

	std::vector<std::thread> thread_list;
	std::atomic<int> failures{ 0 };
	for (int i = 0; i < nbr_instance; ++i)
	{
		thread_list.emplace_back (
		    [p, i, &failures]
		    {
			    TestDsp dsp;
			    for (int k = 0; k < nbr_learn; ++k)
			    {
				    const Assignment a = make_assignment (p, i, k);
				    dsp.learn_midi (a.dest_id, a.range.min_val, a.range.max_val);
				    // The controller message after learn_midi ties the pending learn to
				    // a.controller, where the parent later looks it up.
				    dsp.use_midi_manager ().handle_message (juce::MidiMessage::controllerEvent (1, a.controller, 64));
				    if (a.cleared)
				    {
					    dsp.clear_midi_assignment (a.dest_id);
				    }
			    }
			    // A false return within 120000 ms counts as a failure, and the child then exits
			    // with 4.
			    if (! dsp.flush_host_worker (120000))
			    {
				    ++failures;
			    }
		    });
	}
	for (auto &t : thread_list)
	{
		t.join ();
	}
	PlatformFolders::set_roots (nullptr);
	return failures.load () == 0 ? 0 : 4;
}

const bool learn_mode_registered = SelfProcess::register_mode ("learn", &run_learning_process);

} // namespace

TEST (MidiLearnSharedFile, TwoProcessesOfTwoInstancesKeepEveryAssignment)
{
	ASSERT_TRUE (learn_mode_registered);
	TempRoots tmp;
	TempRoots::put (tmp.settings (), R"({ "dsp_version": "1.0.0", "window_size": 1.25 })");
	TempRoots::put (tmp.shared ().getChildFile ("Factory/f/p.cvp"));
	// Created only after every child has started, so all of them begin learning at about the same
	// moment.
	const juce::File go = tmp.root ().getSiblingFile ("go");

	std::vector<std::unique_ptr<juce::ChildProcess>> child_list;
	for (int p = 0; p < nbr_process; ++p)
	{
		child_list.push_back (SelfProcess::start (
		    "learn", { tmp.root ().getFullPathName (), tmp.settings ().getFullPathName (),
		               tmp.shared ().getFullPathName (), go.getFullPathName (), juce::String (p) }));
		ASSERT_NE (child_list.back (), nullptr);
	}
	go.create ();
	for (auto &child_uptr : child_list)
	{
		juce::String output;
		EXPECT_EQ (SelfProcess::wait (*child_uptr, 300000, output), 0) << output;
	}

	const juce::var settings = SettingsFile::read_settings ();
	ASSERT_TRUE (PatchText::is_object (settings));
	// A key written before the children ran must survive all their rewrites.
	EXPECT_DOUBLE_EQ (double (settings["window_size"]), 1.25);
	MidiLearnSettings::Table table;
	MidiLearnSettings::merge_json (table, settings["midi_learn"], true);
	int nbr_kept = 0;
	for (int p = 0; p < nbr_process; ++p)
	{
		for (int i = 0; i < nbr_instance; ++i)
		{
			for (int k = 0; k < nbr_learn; ++k)
			{
				const Assignment a = make_assignment (p, i, k);
				// operator[] adds an empty map for a controller absent from the file, so find
				// simply misses.
				const auto &dest_map = table[a.controller];
				const auto it = dest_map.find (a.dest_id);
				if (a.cleared)
				{
					EXPECT_TRUE (it == dest_map.end ()) << "cleared, yet in the file: " << a.dest_id;
					continue;
				}
				++nbr_kept;
				ASSERT_TRUE (it != dest_map.end ()) << "lost: controller " << a.controller << ", id " << a.dest_id;
				EXPECT_DOUBLE_EQ (it->second.min_val, a.range.min_val);
				EXPECT_DOUBLE_EQ (it->second.max_val, a.range.max_val);
			}
		}
	}
	// Every kept assignment was found above, so an equal total means the file holds nothing beyond
	// them.
	std::size_t nbr_in_file = 0;
	for (const auto &node : table)
	{
		nbr_in_file += node.second.size ();
	}
	EXPECT_EQ (nbr_in_file, std::size_t (nbr_kept));
}
