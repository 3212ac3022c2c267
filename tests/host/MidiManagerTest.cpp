/*
 * Exercises MidiManager's MIDI learn. It covers controller values mapped into a destination's
 * range, learns armed and completed by a controller, and the midi_learn entry of the settings file
 * that the host worker writes. SetUp puts a settings file (with dsp_version and window_size) and
 * one factory patch under TempRoots. Each test builds its own TestDsp, which loads midi_learn from
 * that file when it is constructed. File checks run only after flush_host_worker, because the
 * worker does the writing.
 */
#include "HostFixture.h"
#include "host/TempRoots.h"

#include "host/MidiManager.h"
#include "host/patches/PatchDocument.h"

#include "engine/graph/Value.h"

#include <gtest/gtest.h>

#include <mutex>
#include <utility>
#include <vector>

namespace
{

constexpr int dry_id = 1; // 0 ... 8

class MidiManagerFixture : public testing::Test
{
protected:
	void SetUp () override
	{
		// window_size is included so later checks can confirm that writing midi_learn leaves other
		// keys in place.
		TempRoots::put (_roots.settings (), R"({ "dsp_version": "1.0.0", "window_size": 1.5 })");
		TempRoots::put (_roots.shared ().getChildFile ("Factory/f/p.cvp"));
	}

	double value_of (TestDsp &dsp, int id) { return dsp.use_engine ().find_value (id)->get_val (); }

	// The file is read again on each call, so the result shows whatever the worker last wrote.
	juce::var read_midi_learn ()
	{
		juce::var settings;
		PatchText::read_json_file (_roots.settings (), settings);
		return settings["midi_learn"];
	}

	void write_midi_learn (const char *json_0)
	{
		// This replaces the whole settings file, dropping the window_size that SetUp wrote.
		TempRoots::put (_roots.settings (),
		                juce::String (R"({ "dsp_version": "1.0.0", "midi_learn": )") + json_0 + " }");
	}

	TempRoots _roots;
};

} // namespace

TEST_F (MidiManagerFixture, LearnedControllerMapsItsValueIntoTheRange)
{
	TestDsp dsp;
	// Controller 7 maps to dry_id over the range 0 ... 4.
	dsp.use_midi_manager ().set_assignments ({ { 7, { { dry_id, { 0.0, 4.0 } } } } });
	const struct
	{
		int cc_val;
		double expected;
	} case_arr[] = { { 127, 4.0 }, { 0, 0.0 }, { 64, 64.0 / 127.0 * 4.0 } };
	for (const auto &c : case_arr)
	{
		dsp.use_midi_manager ().handle_message (juce::MidiMessage::controllerEvent (1, 7, c.cc_val));
		EXPECT_NEAR (value_of (dsp, dry_id), c.expected, 1e-6) << c.cc_val;
	}
	// Other controllers move nothing.
	dsp.use_midi_manager ().handle_message (juce::MidiMessage::controllerEvent (1, 8, 127));
	// The value is still the one from the last controller-7 message, 64.
	EXPECT_NEAR (value_of (dsp, dry_id), 64.0 / 127.0 * 4.0, 1e-6);
}

TEST_F (MidiManagerFixture, ArmedLearnAssignsSavesAndMovesInOneEvent)
{
	TestDsp dsp;
	MidiManager &mgr = dsp.use_midi_manager ();
	// Controllers 0 and 32 are sent before arming. The checks after the learn show the bank and
	// folder indices are still -1.
	mgr.handle_message (juce::MidiMessage::controllerEvent (1, 0, 2));
	mgr.handle_message (juce::MidiMessage::controllerEvent (1, 32, 3));
	dsp.learn_midi (dry_id, 0.0, 2.0);
	EXPECT_EQ (mgr.get_bank_index (), -1);
	EXPECT_EQ (mgr.get_folder_index (), -1);

	// The first controller after arming assigns controller 10 to dry_id, disarms the learn and
	// moves the value, all from this one message. 127 gives the top of 0 ... 2.
	mgr.handle_message (juce::MidiMessage::controllerEvent (1, 10, 127));
	EXPECT_TRUE (dsp.has_midi_assignment (dry_id));
	EXPECT_FALSE (mgr.is_learn_armed ());
	EXPECT_NEAR (value_of (dsp, dry_id), 2.0, 1e-6);

	// The file is the host worker's to write.
	ASSERT_TRUE (dsp.flush_host_worker (10000));
	const juce::var midi_learn = read_midi_learn ();
	ASSERT_EQ (midi_learn.size (), 1);
	EXPECT_EQ (int (midi_learn[0]["source"]), 10);
	EXPECT_EQ (midi_learn[0]["destinations"][0]["destination"].toString (), "1");
	// The destination is written as the text of the id, "1", while the source and range are
	// written as numbers.
	EXPECT_EQ (double (midi_learn[0]["destinations"][0]["max_range"]), 2.0);

	// The rest of the file stays.
	juce::var settings;
	PatchText::read_json_file (_roots.settings (), settings);
	EXPECT_EQ (settings["dsp_version"].toString (), "1.0.0");
	EXPECT_EQ (double (settings["window_size"]), 1.5);
}

TEST_F (MidiManagerFixture, DestinationAsTextOrNumberLoadsTheSame)
{
	MidiManager::Table table_arr[2];
	const char *json_arr[2] = {
		R"([ { "source": 5, "destinations": [ { "destination": "15", "min_range": 0.5, "max_range": 2 } ] } ])",
		R"([ { "source": 5, "destinations": [ { "destination": 15, "min_range": 0.5, "max_range": 2 } ] } ])"
	};
	for (int k = 0; k < 2; ++k)
	{
		write_midi_learn (json_arr[k]);
		TestDsp dsp;
		// The table is indexed by controller and then by destination id; each entry holds the
		// range, for example min_val.
		table_arr[k] = dsp.use_midi_manager ().copy_assignments ();
	}
	ASSERT_EQ (table_arr[0].size (), 1u);
	ASSERT_EQ (table_arr[0][5].count (15), 1u);
	EXPECT_EQ (table_arr[0][5][15].min_val, 0.5);
	// The second table must give the same JSON as the first, so a destination written as "15" and
	// one written as 15 load identically.
	EXPECT_EQ (juce::JSON::toString (MidiLearnSettings::to_json (table_arr[1])),
	           juce::JSON::toString (MidiLearnSettings::to_json (table_arr[0])));
}

TEST_F (MidiManagerFixture, ClearingTheOnlyDestinationKeepsTheControllerWithNone)
{
	write_midi_learn (
	    R"([ { "source": 5, "destinations": [ { "destination": "15", "min_range": 0, "max_range": 1 } ] } ])");
	TestDsp dsp;
	ASSERT_TRUE (dsp.has_midi_assignment (15));
	dsp.clear_midi_assignment (15);
	EXPECT_FALSE (dsp.has_midi_assignment (15));
	ASSERT_TRUE (dsp.flush_host_worker (10000));
	const juce::var midi_learn = read_midi_learn ();
	ASSERT_EQ (midi_learn.size (), 1);
	EXPECT_EQ (int (midi_learn[0]["source"]), 5);
	ASSERT_TRUE (midi_learn[0]["destinations"].isArray ());
	// The controller entry stays, with destinations as an empty array rather than the entry being
	// removed.
	EXPECT_EQ (midi_learn[0]["destinations"].size (), 0);
}

// A learn completes on the audio thread and reaches the table through the
// host worker. A clear made before the worker entered it keeps the id clear,
// in whichever order the worker takes the two; a learn after the clear
// stands.
TEST_F (MidiManagerFixture, AClearBeforeTheWorkerEntersTheLearnStays)
{
	// A worker that only keeps what it is given, for the test to hand over.
	class HeldRequests : public HostWorker::Handler
	{
	public:
		// The mutex guards the list between the worker's calls and take on the test thread.
		void handle_request (const HostWorker::Request &req) override
		{
			const std::lock_guard<std::mutex> guard (_mutex);
			_req_list.push_back (req);
		}
		void notify_host_of_value (int, double) override {}
		std::vector<HostWorker::Request> take ()
		{
			const std::lock_guard<std::mutex> guard (_mutex);
			// exchange empties the list under the same lock, so each request is handed out only
			// once.
			return std::exchange (_req_list, {});
		}

	private:
		std::mutex _mutex;
		std::vector<HostWorker::Request> _req_list;
	};

	TestDsp dsp;
	HeldRequests held;
	HostWorker worker (held);
	juce::MidiKeyboardState keyboard;
	MidiManager mgr (dsp, keyboard, dsp, worker);
	const auto has_in_file = [this]
	{
		const juce::var midi_learn = read_midi_learn ();
		for (int i = 0; i < midi_learn.size (); ++i)
		{
			const juce::var &dest = midi_learn[i]["destinations"];
			for (int j = 0; j < dest.size (); ++j)
			{
				if (dest[j]["destination"].toString () == juce::String (dry_id))
				{
					return true;
				}
			}
		}
		return false;
	};

	// Each pass completes a learn on controller 10 and then clears it, before any worker request
	// is handled. The two requests are then handled in either order.
	for (const bool clear_first : { false, true })
	{
		mgr.arm_learn (dry_id, 0.0, 2.0);
		mgr.handle_cc (10, 127);
		ASSERT_TRUE (mgr.has_assignment (dry_id));
		mgr.clear_assignment (dry_id);
		EXPECT_FALSE (mgr.has_assignment (dry_id));
		ASSERT_TRUE (worker.flush (10000));
		std::vector<HostWorker::Request> req_list = held.take ();
		// One request comes from the learn and one from the clear.
		ASSERT_EQ (req_list.size (), 2u);
		if (clear_first)
		{
			// After the swap, the clear's request is handled first.
			std::swap (req_list[0], req_list[1]);
		}
		for (const HostWorker::Request &req : req_list)
		{
			mgr.handle_worker_request (req);
		}
		// In both orders, the id ends up unassigned both in the table and in the file.
		EXPECT_FALSE (mgr.has_assignment (dry_id)) << "clear first: " << clear_first;
		EXPECT_FALSE (has_in_file ()) << "clear first: " << clear_first;
	}

	// A learn with no clear after it is kept, so the earlier clears do not block later learns of
	// the same id.
	mgr.arm_learn (dry_id, 0.0, 2.0);
	mgr.handle_cc (11, 64);
	ASSERT_TRUE (worker.flush (10000));
	for (const HostWorker::Request &req : held.take ())
	{
		mgr.handle_worker_request (req);
	}
	EXPECT_TRUE (mgr.has_assignment (dry_id));
	EXPECT_TRUE (has_in_file ());
}

TEST_F (MidiManagerFixture, UnregisteredIdsAreIgnored)
{
	// Both destinations, 11 and 9999, are expected to be dropped on load, leaving the table empty.
	write_midi_learn (R"([ { "source": 5, "destinations": [ { "destination": "11", "min_range": 0, "max_range": 1 },
	                                                           { "destination": 9999, "min_range": 0, "max_range": 1 } ] } ])");
	TestDsp dsp;
	EXPECT_TRUE (dsp.use_midi_manager ().copy_assignments ().empty ());
	dsp.learn_midi (11, 0, 1);
	// Arming a learn for id 11 is refused as well.
	EXPECT_FALSE (dsp.use_midi_manager ().is_learn_armed ());
}
