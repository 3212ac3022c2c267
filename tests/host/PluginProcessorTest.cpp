#include "host/TempRoots.h"
#include "host/TestPlayHead.h"

#include "host/PluginProcessor.h"
#include "host/ValueBridge.h"

#include "engine/graph/Value.h"
#include "engine/param/ParamDescInterface.h"

#include "nuk/ndbg/LogCapture.h"
#include "nuk/sys/Clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace
{

std::atomic<std::uint32_t> fake_time{ 100000 };

std::uint32_t read_fake_time () noexcept
{
	return fake_time.load ();
}

juce::String state_text (PluginProcessor &proc)
{
	juce::MemoryBlock block;
	proc.getStateInformation (block);
	return juce::String::fromUTF8 (static_cast<const char *> (block.getData ()));
}

void set_state_text (PluginProcessor &proc, const juce::String &text)
{
	proc.setStateInformation (text.toRawUTF8 (), int (text.getNumBytesAsUTF8 () + 1));
}

juce::var state_of (PluginProcessor &proc)
{
	return juce::JSON::parse (state_text (proc));
}

// A state document with a cutoff of its own and, optionally, the first
// modulator moving the cutoff.
juce::String make_patch (const juce::String &base, double cutoff, bool modulated = false)
{
	juce::var doc = juce::JSON::parse (base);
	juce::DynamicObject &settings = *doc["settings"].getDynamicObject ();
	settings.setProperty ("4", cutoff);
	if (modulated)
	{
		auto *cnx = new juce::DynamicObject;
		cnx->setProperty ("source", 15);
		cnx->setProperty ("destination", 4);
		cnx->setProperty ("amount", 0.8);
		settings.setProperty ("modulations", juce::Array<juce::var>{ juce::var (cnx) });
	}
	return juce::JSON::toString (doc);
}

class PluginProcessorFixture : public testing::Test
{
protected:
	void SetUp () override
	{
		nuk::sys::set_time_source (&read_fake_time);
		fake_time = 100000;
		TempRoots::put (_roots.settings (), R"({ "dsp_version": "1.0.0" })");
		TempRoots::put (_roots.shared ().getChildFile ("Factory/f/x.cvp"));
		_base = state_text (*std::make_unique<PluginProcessor> ());
	}
	void TearDown () override { nuk::sys::set_time_source (nullptr); }

	juce::File put_user_patch (const juce::String &folder, const juce::String &name, double cutoff)
	{
		return TempRoots::put (_roots.root ().getChildFile ("User").getChildFile (folder).getChildFile (name + ".cvp"),
		                       make_patch (_base, cutoff));
	}

	static void run (PluginProcessor &proc, juce::AudioBuffer<float> &buf)
	{
		juce::MidiBuffer midi;
		proc.processBlock (buf, midi);
	}

	static juce::AudioBuffer<float> make_noise (int nbr_spl)
	{
		juce::Random rnd (11);
		juce::AudioBuffer<float> buf (2, nbr_spl);
		for (int c = 0; c < 2; ++c)
		{
			for (int i = 0; i < nbr_spl; ++i)
			{
				buf.setSample (c, i, rnd.nextFloat () - 0.5f);
			}
		}
		return buf;
	}

	TempRoots _roots;
	juce::String _base;
};

} // namespace

TEST_F (PluginProcessorFixture, ProgramSelectionWaits500msAfterAStateRestore)
{
	put_user_patch ("f", "p0", 200);
	put_user_patch ("f", "p1", 300);
	PluginProcessor proc;
	EXPECT_EQ (proc.getCurrentProgram (), -1) << "no default patch here";

	set_state_text (proc, make_patch (_base, 5000));
	fake_time += 499;
	proc.setCurrentProgram (1);
	EXPECT_EQ (proc.getCurrentProgram (), -1);
	EXPECT_NEAR (double (state_of (proc)["settings"]["4"]), 5000, 0.01);

	fake_time += 1;
	proc.setCurrentProgram (1);
	EXPECT_EQ (proc.getCurrentProgram (), 1);
	EXPECT_EQ (state_of (proc)["patch_name"].toString (), "p1");
	EXPECT_NEAR (double (state_of (proc)["settings"]["4"]), 300, 0.01);
}

TEST_F (PluginProcessorFixture, ConstructionSelectsTheDefaultPatch)
{
	put_user_patch ("f", "a", 200);
	put_user_patch ("f", "b Za dide vezorad", 300);
	PluginProcessor proc;
	EXPECT_EQ (proc.getCurrentProgram (), 1);
	EXPECT_EQ (state_of (proc)["patch_name"].toString (), "b Za dide vezorad");
	EXPECT_EQ (state_of (proc)["folder_name"].toString (), "f");
}

// A program that does not exist has no name: a host that asks past the
// last one must not list the last name again.
TEST_F (PluginProcessorFixture, ProgramNamesOutsideTheListAreEmptyAndRenamesStayInTheirFolder)
{
	put_user_patch ("f", "p0", 200);
	put_user_patch ("f", "p1", 300);
	put_user_patch ("g", "p2", 400);
	PluginProcessor proc;
	ASSERT_EQ (proc.getNumPrograms (), 3);
	EXPECT_EQ (proc.getProgramName (-1), "");
	EXPECT_EQ (proc.getProgramName (0), "p0");
	EXPECT_EQ (proc.getProgramName (2), "p2");
	EXPECT_EQ (proc.getProgramName (3), "");
	EXPECT_EQ (proc.getProgramName (3 + 5), "");

	const juce::File folder = _roots.root ().getChildFile ("User/f");
	const struct
	{
		int index;
		const char *name_0;
	} refused_arr[] = { { 0, "../p9" }, { 0, "sub/p9" }, { 0, "sub\\p9" }, { 0, ".." }, { 0, "." },
		                { 0, "" },      { 0, "p1" },     { -1, "p9" },     { 3, "p9" }, { 99, "p9" } };
	for (const auto &c : refused_arr)
	{
		proc.changeProgramName (c.index, c.name_0);
		EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), 2) << c.name_0;
		EXPECT_TRUE (folder.getChildFile ("p0.cvp").existsAsFile ()) << c.name_0;
		EXPECT_TRUE (folder.getChildFile ("p1.cvp").existsAsFile ()) << c.name_0;
		EXPECT_EQ (proc.getProgramName (0), "p0") << c.name_0;
	}
	EXPECT_FALSE (_roots.root ().getChildFile ("User/p9.cvp").exists ());

	proc.changeProgramName (0, "renamed");
	EXPECT_FALSE (folder.getChildFile ("p0.cvp").exists ());
	EXPECT_TRUE (folder.getChildFile ("renamed.cvp").existsAsFile ());
	EXPECT_EQ (proc.getProgramName (0), "renamed");
	proc.setCurrentProgram (0);
	EXPECT_EQ (state_of (proc)["patch_name"].toString (), "renamed");
	EXPECT_NEAR (double (state_of (proc)["settings"]["4"]), 200, 0.01);
}

// The count the host is told and the names and loads behind the indexes
// come from one enumeration: patches deeper than bank/folder/patch, a patch
// directly in a bank and a folder named like a patch are not programs.
TEST_F (PluginProcessorFixture, ProgramCountNamesAndLoadsAgree)
{
	juce::StringArray names;
	for (int f = 0; f < 3; ++f)
	{
		for (int k = 0; k < 4; ++k)
		{
			const juce::String name = "p" + juce::String (f) + juce::String (k);
			put_user_patch ("f" + juce::String (f), name, 100.0 + 10 * f + k);
			names.add (name);
		}
	}
	for (int k = 0; k < 20; ++k)
	{
		TempRoots::put (_roots.root ().getChildFile ("User/f0/deeper/d" + juce::String (k) + ".cvp"),
		                make_patch (_base, 999));
	}
	TempRoots::put (_roots.root ().getChildFile ("User/loose.cvp"), make_patch (_base, 999));
	_roots.root ().getChildFile ("User/f1/folder.cvp").createDirectory ();

	PluginProcessor proc;
	ASSERT_EQ (proc.getNumPrograms (), names.size ());
	for (int i = 0; i < names.size (); ++i)
	{
		EXPECT_EQ (proc.getProgramName (i), names[i]) << i;
		fake_time += 1000;
		proc.setCurrentProgram (i);
		EXPECT_EQ (proc.getCurrentProgram (), i);
		EXPECT_EQ (state_of (proc)["patch_name"].toString (), names[i]) << i;
	}
}

// A program whose patch cannot be loaded is not reported as current, and
// the previous sound stays.
TEST_F (PluginProcessorFixture, FailedProgramLoadKeepsTheCurrentProgram)
{
	put_user_patch ("f", "good", 200);
	const juce::File big = put_user_patch ("f", "huge", 300);
	const juce::File gone = put_user_patch ("f", "removed", 400);
	const juce::File text = put_user_patch ("f", "text", 500);
	PluginProcessor proc;
	ASSERT_EQ (proc.getNumPrograms (), 4);
	fake_time += 1000;
	proc.setCurrentProgram (0);
	ASSERT_EQ (proc.getCurrentProgram (), 0);

	// Past the size cap, gone, not JSON.
	{
		juce::FileOutputStream out (big);
		out.setPosition (0);
		out.writeRepeatedByte (' ', std::size_t (50) << 20);
	}
	gone.deleteFile ();
	TempRoots::put (text, "not a patch");
	for (const int index : { 1, 2, 3 })
	{
		fake_time += 1000;
		proc.setCurrentProgram (index);
		EXPECT_EQ (proc.getCurrentProgram (), 0) << index;
		EXPECT_EQ (proc.getProgramName (proc.getCurrentProgram ()), "good") << index;
		EXPECT_EQ (state_of (proc)["patch_name"].toString (), "good") << index;
		EXPECT_NEAR (double (state_of (proc)["settings"]["4"]), 200, 0.01) << index;
	}
}

// A VST3 host hands the values a load told it back through its edit
// controller some time later: within a second of a newer load, a value an
// earlier load told it, handed over by the edit controller, is no edit of
// the loaded sound. Everything else the host sets counts: values that come
// with a block (automation, its own edits), every value of a host without
// an edit controller (VST2), the latest load's value, values it was never
// told, and old ones once the second is over.
TEST_F (PluginProcessorFixture, OnlyAnOldLoadsValueTheEditControllerHandsBackIsNoEdit)
{
	put_user_patch ("f", "A", 200);
	put_user_patch ("f", "B", 300);
	PluginProcessor proc;
	proc.prepareToPlay (48000, 512);
	juce::AudioProcessorParameter *cutoff_ptr = nullptr;
	for (auto *param_ptr : proc.getParameters ())
	{
		if (auto *bridge_ptr = dynamic_cast<ValueBridge *> (param_ptr);
		    bridge_ptr != nullptr && bridge_ptr->get_id () == 4)
		{
			cutoff_ptr = bridge_ptr;
		}
	}
	ASSERT_NE (cutoff_ptr, nullptr);
	const auto load = [&] (int index)
	{
		fake_time += 1000;
		proc.setCurrentProgram (index);
	};
	load (0);
	const float nrm_a = cutoff_ptr->getValue ();
	load (1);
	const float nrm_b = cutoff_ptr->getValue ();
	const float nrm_other = cutoff_ptr->getValueForText ("1000");
	auto buf = make_noise (256);

	enum class Road
	{
		CONTROLLER,                 // the edit controller, off the audio thread
		CONTROLLER_ON_AUDIO_THREAD, // the edit controller, on the thread of the blocks
		CONTROLLER_ON_TWO_THREADS,  // the edit controller, on two threads at once
		CONTROLLER_NESTED,          // the edit controller, once more inside itself
		BLOCK,                      // with a host block, on the audio thread
		OTHER_THREAD,               // another thread, no edit controller (VST2)
	};
	const struct
	{
		const char *what;
		float nrm;
		Road road;
		std::uint32_t wait_ms;
		bool edit_first; // the editor moved the value after the loads
		double expected;
	} case_arr[] = {
		{ "A's value through the edit controller", nrm_a, Road::CONTROLLER, 0, false, 300 },
		{ "A's value through the edit controller, 900 ms later", nrm_a, Road::CONTROLLER, 900, false, 300 },
		{ "A's value through the edit controller, 5 s later", nrm_a, Road::CONTROLLER, 5000, false, 200 },
		{ "A's value through the edit controller on the audio thread", nrm_a, Road::CONTROLLER_ON_AUDIO_THREAD, 0,
		  false, 300 },
		{ "A's value through the edit controller on two threads at once", nrm_a, Road::CONTROLLER_ON_TWO_THREADS, 0,
		  false, 300 },
		{ "A's value through the edit controller after a nested call of it", nrm_a, Road::CONTROLLER_NESTED, 0, false,
		  300 },
		{ "A's value with a block", nrm_a, Road::BLOCK, 0, false, 200 },
		{ "A's value from another thread", nrm_a, Road::OTHER_THREAD, 0, false, 200 },
		{ "B's value through the edit controller, after an edit", nrm_b, Road::CONTROLLER, 0, true, 300 },
		{ "a value the host was not told, through the edit controller", nrm_other, Road::CONTROLLER, 0, false, 1000 },
	};
	for (const auto &c : case_arr)
	{
		load (0);
		load (1);
		run (proc, buf);
		ASSERT_NEAR (double (state_of (proc)["settings"]["4"]), 300, 0.01) << c.what;
		if (c.edit_first)
		{
			proc.set_param_via_host (4, 500);
			ASSERT_NEAR (double (state_of (proc)["settings"]["4"]), 500, 0.01) << c.what;
		}
		fake_time += c.wait_ms;
		switch (c.road)
		{
		case Road::CONTROLLER:
			std::thread (
			    [&]
			    {
				    const EditControllerLink::ControllerRoad road (&proc);
				    cutoff_ptr->setValue (c.nrm);
			    })
			    .join ();
			break;
		case Road::CONTROLLER_ON_AUDIO_THREAD:
		{
			const EditControllerLink::ControllerRoad road (&proc);
			cutoff_ptr->setValue (c.nrm);
			break;
		}
		case Road::CONTROLLER_ON_TWO_THREADS:
		{
			// The first thread stays on the road while the second hands the
			// value over, and hands it over itself once the second has left.
			std::promise<void> entered;
			std::promise<void> second_left;
			std::thread first (
			    [&]
			    {
				    const EditControllerLink::ControllerRoad road (&proc);
				    entered.set_value ();
				    second_left.get_future ().wait ();
				    cutoff_ptr->setValue (c.nrm);
			    });
			entered.get_future ().wait ();
			std::thread (
			    [&]
			    {
				    const EditControllerLink::ControllerRoad road (&proc);
				    cutoff_ptr->setValue (c.nrm);
			    })
			    .join ();
			second_left.set_value ();
			first.join ();
			break;
		}
		case Road::CONTROLLER_NESTED:
			std::thread (
			    [&]
			    {
				    const EditControllerLink::ControllerRoad outer (&proc);
				    {
					    const EditControllerLink::ControllerRoad inner (&proc);
				    }
				    cutoff_ptr->setValue (c.nrm);
			    })
			    .join ();
			break;
		case Road::BLOCK:
			cutoff_ptr->setValue (c.nrm);
			run (proc, buf);
			break;
		case Road::OTHER_THREAD:
			std::thread ([&] { cutoff_ptr->setValue (c.nrm); }).join ();
			break;
		}
		EXPECT_NEAR (double (state_of (proc)["settings"]["4"]), c.expected, 0.01) << c.what;
	}
}

namespace
{

// Stands in for a VST3 host's edit controller as the framework's wrapper
// builds it: it listens to the processor, tells it when it attaches and
// terminates, and after terminate holds no processor any more (the
// wrapper's own reads the pointer it cleared). A call from another thread
// than the test's is held at its first arrival until released, or, where
// that thread makes a load, until a load asked for later has begun over it.
class HeldEditController : public juce::AudioProcessorListener
{
public:
	explicit HeldEditController (PluginProcessor &proc)
	: _proc_ptr (&proc)
	, _test_thread (std::this_thread::get_id ())
	{
		proc.edit_controller_attached ();
		proc.addListener (this);
	}

	// The host's teardown of the controller.
	void terminate ()
	{
		PluginProcessor *proc_ptr = _proc_ptr.load ();
		proc_ptr->edit_controller_terminating ();
		proc_ptr->removeListener (this);
		_proc_ptr = nullptr;
	}

	void wait_until_held ()
	{
		std::unique_lock<std::mutex> lock (_mutex);
		_cond.wait (lock, [this] { return _held_flag; });
	}

	// Lets the held call go on; whether the controller had terminated.
	bool release ()
	{
		const bool terminated_flag = (_proc_ptr.load () == nullptr);
		{
			const std::lock_guard<std::mutex> guard (_mutex);
			_released_flag = true;
		}
		_cond.notify_all ();
		return terminated_flag;
	}

	bool is_terminated () const noexcept { return _proc_ptr.load () == nullptr; }
	int get_nbr_after_terminate () const noexcept { return _nbr_after_terminate.load (); }

	void audioProcessorParameterChanged (juce::AudioProcessor *, int, float) override { arrive (); }
	void audioProcessorChanged (juce::AudioProcessor *, const ChangeDetails &) override { arrive (); }
	void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor *, int) override { arrive (); }
	void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor *, int) override { arrive (); }

private:
	bool is_overtaken () const
	{
		const PluginProcessor *proc_ptr = _proc_ptr.load ();
		return proc_ptr != nullptr && ! proc_ptr->is_load_current ();
	}

	void arrive ()
	{
		if (std::this_thread::get_id () != _test_thread)
		{
			std::unique_lock<std::mutex> lock (_mutex);
			if (! _held_flag)
			{
				_held_flag = true;
				_cond.notify_all ();
				// A load that should have overtaken it and did not fails the
				// test rather than hanging it.
				const auto give_up = std::chrono::steady_clock::now () + std::chrono::seconds (20);
				while (! _released_flag && ! is_overtaken ())
				{
					if (std::chrono::steady_clock::now () > give_up)
					{
						ADD_FAILURE () << "a held call was neither released nor overtaken";
						break;
					}
					_cond.wait_for (lock, std::chrono::milliseconds (1));
				}
			}
		}
		// Where the framework's controller would read a null pointer.
		if (_proc_ptr.load () == nullptr)
		{
			++_nbr_after_terminate;
		}
	}

	std::atomic<PluginProcessor *> _proc_ptr;
	const std::thread::id _test_thread;
	std::mutex _mutex;
	std::condition_variable _cond;
	bool _held_flag = false;
	bool _released_flag = false;
	std::atomic<int> _nbr_after_terminate{ 0 };
};

} // namespace

// A host unloads the plug-in (its edit controller terminates, then the
// instance goes) while the plug-in's worker is inside a call that tells the
// host of a value: of a MIDI program change's load, or of a learned
// controller's move. The controller's terminate waits for that call, no
// call reaches the controller after it, and the worker ends before the
// instance does.
TEST_F (PluginProcessorFixture, AnUnloadWaitsForTheWorkersCallToTheHost)
{
	put_user_patch ("f", "A", 200);
	TempRoots::put (_roots.settings (), R"({ "dsp_version": "1.0.0", "midi_learn": [ { "source": 7,
		"destinations": [ { "destination": "1", "min_range": 0, "max_range": 4 } ] } ] })");
	const struct
	{
		const char *what;
		juce::MidiMessage msg;
	} case_arr[] = {
		{ "a program load", juce::MidiMessage::programChange (1, 0) },
		{ "a learned controller's move", juce::MidiMessage::controllerEvent (1, 7, 100) },
	};
	for (const auto &c : case_arr)
	{
		auto proc_uptr = std::make_unique<PluginProcessor> ();
		proc_uptr->prepareToPlay (48000, 512);
		HeldEditController controller (*proc_uptr);
		auto buf = make_noise (256);
		juce::MidiBuffer midi;
		midi.addEvent (c.msg, 0);
		proc_uptr->processBlock (buf, midi);
		controller.wait_until_held ();

		PluginProcessor *proc_ptr = proc_uptr.get ();
		std::thread host_thread (
		    [&]
		    {
			    controller.terminate ();
			    proc_uptr.reset ();
		    });
		// The teardown waits at the gate (or, where nothing waits, ends the
		// controller) before the worker goes on.
		while (! proc_ptr->is_host_gate_closed () && ! controller.is_terminated ())
		{
			std::this_thread::yield ();
		}
		EXPECT_FALSE (controller.release ()) << c.what << ": the controller terminated under the call";
		host_thread.join ();
		EXPECT_EQ (controller.get_nbr_after_terminate (), 0) << c.what;
	}
}

namespace
{

// Runs the newer of two loads to its end on a thread of its own while the
// older one is held (HeldEditController), which goes on once the newer one
// has begun over it; then lets the older one go on, for a newer one that
// applied nothing.
void overlap_loads (HeldEditController &controller, const std::function<void ()> &newer_fnc)
{
	std::thread (newer_fnc).join ();
	controller.release ();
}

} // namespace

// Two program selections at once, on two threads of the host: the one
// asked for last plays whole, and the host's program index and name are
// its own, whichever comes first.
TEST_F (PluginProcessorFixture, TheLaterOfTwoProgramSelectionsPlaysWhole)
{
	TempRoots::put (_roots.root ().getChildFile ("User/f/A.cvp"), make_patch (_base, 200, true));
	put_user_patch ("f", "B", 300);
	for (const int newer : { 0, 1 })
	{
		const int older = 1 - newer;
		PluginProcessor proc;
		proc.setCurrentProgram (newer);
		const juce::var whole = state_of (proc);
		proc.setCurrentProgram (older);

		// The older selection stops at its first value until the newer one
		// has begun.
		HeldEditController controller (proc);
		std::thread older_thread ([&] { proc.setCurrentProgram (older); });
		controller.wait_until_held ();
		overlap_loads (controller, [&] { proc.setCurrentProgram (newer); });
		older_thread.join ();

		EXPECT_EQ (proc.getCurrentProgram (), newer);
		const juce::var state = state_of (proc);
		EXPECT_EQ (state["patch_name"].toString (), proc.getProgramName (newer));
		EXPECT_EQ (juce::JSON::toString (state["settings"]), juce::JSON::toString (whole["settings"])) << newer;
	}
}

// A newer load that turns out to apply nothing (a program whose file went
// after the scan, a state that does not parse) leaves the older one under
// way alone: it plays whole, with its program index and name, and the
// failed program is logged.
TEST_F (PluginProcessorFixture, ANewerLoadThatAppliesNothingLeavesTheOlderWhole)
{
	TempRoots::put (_roots.root ().getChildFile ("User/f/A.cvp"), make_patch (_base, 200, true));
	put_user_patch ("f", "B", 300);
	const juce::File gone = _roots.root ().getChildFile ("User/f/C.cvp");
	const struct
	{
		const char *what;
		std::function<void (PluginProcessor &)> newer_fnc;
		const char *logged_0;
	} case_arr[] = {
		{ "a program whose file is gone", [] (PluginProcessor &proc) { proc.setCurrentProgram (2); },
		  "Loading program 2 failed" },
		{ "a state that does not parse", [] (PluginProcessor &proc) { set_state_text (proc, "{ \"settings\": "); },
		  nullptr },
	};
	for (const auto &c : case_arr)
	{
		TempRoots::put (gone, make_patch (_base, 400));
		PluginProcessor proc;
		ASSERT_EQ (proc.getNumPrograms (), 3);
		gone.deleteFile ();
		fake_time += 1000;
		proc.setCurrentProgram (1);
		const juce::var whole = state_of (proc);
		proc.setCurrentProgram (0);
		ASSERT_EQ (state_of (proc)["settings"]["modulations"].size (), 1) << c.what;

		nuk_test::LogCapture capture;
		HeldEditController controller (proc);
		std::thread older_thread ([&] { proc.setCurrentProgram (1); });
		controller.wait_until_held ();
		overlap_loads (controller, [&] { c.newer_fnc (proc); });
		older_thread.join ();

		EXPECT_EQ (proc.getCurrentProgram (), 1) << c.what;
		EXPECT_EQ (state_of (proc)["patch_name"].toString (), "B") << c.what;
		EXPECT_TRUE (juce::JSON::toString (state_of (proc)) == juce::JSON::toString (whole))
		    << c.what << ": not B whole";
		if (c.logged_0 != nullptr)
		{
			bool logged_flag = false;
			for (const auto &line : capture.get_lines ())
			{
				logged_flag |= (line._txt.rfind (c.logged_0, 0) == 0);
			}
			EXPECT_TRUE (logged_flag) << c.what;
		}
	}
}

// A program selected while a state is restored plays whole, and what only
// a state sets (bypass, the gains, the event generator's sensitivity and
// density) is the state's, as when the two run one after the other. The
// engine plays it too once the host turns bypass off.
TEST_F (PluginProcessorFixture, AProgramThatOvertakesAStateKeepsWhatOnlyAStateSets)
{
	put_user_patch ("f", "A", 200);
	put_user_patch ("f", "B", 300);
	juce::var state_doc = juce::JSON::parse (make_patch (_base, 5000, true));
	state_doc.getDynamicObject ()->setProperty (PluginProcessor::_bypass_state_key, true);
	juce::DynamicObject &settings = *state_doc["settings"].getDynamicObject ();
	settings.setProperty ("2", 0.25); // output gain
	settings.setProperty ("13", 0.3); // event generator density
	const juce::String state_text_s = juce::JSON::toString (state_doc);

	PluginProcessor proc;
	fake_time += 1000;
	proc.setCurrentProgram (0);
	HeldEditController controller (proc);
	std::thread state_thread ([&] { set_state_text (proc, state_text_s); });
	controller.wait_until_held ();
	fake_time += 1000;
	overlap_loads (controller, [&] { proc.setCurrentProgram (1); });
	state_thread.join ();

	PluginProcessor one_after_other;
	set_state_text (one_after_other, state_text_s);
	fake_time += 1000;
	one_after_other.setCurrentProgram (1);

	const juce::var state = state_of (proc);
	EXPECT_EQ (proc.getCurrentProgram (), 1);
	EXPECT_EQ (state["patch_name"].toString (), "B");
	EXPECT_NEAR (double (state["settings"]["4"]), 300, 0.01);
	EXPECT_EQ (state["settings"]["modulations"].size (), 0);
	EXPECT_TRUE (bool (state[PluginProcessor::_bypass_state_key]));
	EXPECT_NEAR (double (state["settings"]["2"]), 0.25, 1e-6);
	EXPECT_NEAR (double (state["settings"]["13"]), 0.3, 1e-6);
	EXPECT_TRUE (juce::JSON::toString (state) == juce::JSON::toString (state_of (one_after_other)))
	    << "not the two loads one after the other";

	// What the engine plays, overlapped or one after the other without a
	// block between, against the same sound restored in one go.
	PluginProcessor in_one_go;
	set_state_text (in_one_go, state_text (proc));
	const auto render = [] (PluginProcessor &p)
	{
		auto buf = make_noise (4096);
		p.getBypassParameter ()->setValueNotifyingHost (0);
		p.prepareToPlay (48000, 4096);
		run (p, buf);
		return buf;
	};
	const auto expected = render (in_one_go);
	for (auto *p : { &proc, &one_after_other })
	{
		const auto buf = render (*p);
		for (int c = 0; c < 2; ++c)
		{
			for (int i = 0; i < buf.getNumSamples (); ++i)
			{
				ASSERT_NEAR (buf.getSample (c, i), expected.getSample (c, i), 1e-6)
				    << (p == &proc ? "overlapped" : "one after the other") << ", " << c << ", " << i;
			}
		}
	}
}

// A host may save its state on one thread while another selects programs:
// every state it gets holds one patch whole, the old one or the new one,
// its name and its values together.
TEST_F (PluginProcessorFixture, AStateReadDuringAProgramChangeHoldsOnePatchWhole)
{
	// Two patches apart in every value and in their connections.
	{
		PluginProcessor proc;
		for (const auto &[name, nrm] : { std::pair{ "A", 0.25 }, std::pair{ "B", 0.75 } })
		{
			juce::var doc = juce::JSON::parse (make_patch (_base, 0, name[0] == 'A'));
			juce::DynamicObject &settings = *doc["settings"].getDynamicObject ();
			for (const auto &node : proc.use_value_map ())
			{
				if (const ParamDescInterface *desc_ptr = proc.use_engine ().find_desc (node.first))
				{
					settings.setProperty (juce::String (node.first), desc_ptr->conv_nrm_to_nat (nrm));
				}
			}
			TempRoots::put (_roots.root ().getChildFile ("User/f").getChildFile (juce::String (name) + ".cvp"),
			                juce::JSON::toString (doc));
		}
	}
	PluginProcessor proc;
	ASSERT_EQ (proc.getNumPrograms (), 2);
	std::map<juce::String, juce::var> whole_map;
	for (const int index : { 0, 1 })
	{
		fake_time += 1000;
		proc.setCurrentProgram (index);
		whole_map[proc.getProgramName (index)] = state_of (proc);
	}
	// What a patch sets: the values that differ between the two, and the
	// connections.
	std::vector<juce::Identifier> differ_list;
	const juce::var &settings_a = whole_map["A"]["settings"];
	const juce::var &settings_b = whole_map["B"]["settings"];
	for (const auto &prop : settings_a.getDynamicObject ()->getProperties ())
	{
		if (! prop.value.isArray () && settings_b[prop.name] != prop.value)
		{
			differ_list.push_back (prop.name);
		}
	}
	ASSERT_GT (differ_list.size (), 500u);
	ASSERT_NE (juce::JSON::toString (settings_a["modulations"]), juce::JSON::toString (settings_b["modulations"]));

	std::atomic<bool> done_flag{ false };
	std::thread host_thread (
	    [&]
	    {
		    for (int k = 0; k < 200; ++k)
		    {
			    proc.setCurrentProgram (k % 2);
		    }
		    done_flag = true;
	    });
	int nbr_reads = 0;
	int nbr_mixed = 0;
	while (! done_flag.load ())
	{
		const juce::var state = state_of (proc);
		const juce::String name = state["patch_name"].toString ();
		++nbr_reads;
		const auto it = whole_map.find (name);
		if (it == whole_map.end ())
		{
			ADD_FAILURE () << "a state named " << name;
			break;
		}
		const juce::var &settings = it->second["settings"];
		bool whole_flag =
		    juce::JSON::toString (state["settings"]["modulations"]) == juce::JSON::toString (settings["modulations"]);
		for (const juce::Identifier &id : differ_list)
		{
			whole_flag = whole_flag && state["settings"][id] == settings[id];
		}
		nbr_mixed += whole_flag ? 0 : 1;
	}
	host_thread.join ();
	EXPECT_EQ (nbr_mixed, 0) << "of " << nbr_reads << " state reads";
	EXPECT_GT (nbr_reads, 0);
}

TEST_F (PluginProcessorFixture, WithoutAnyPatchTheOneProgramIsDefault)
{
	PluginProcessor proc;
	ASSERT_EQ (proc.getNumPrograms (), 1);
	EXPECT_EQ (proc.getProgramName (0), "Default");
	EXPECT_EQ (proc.getProgramName (1), "");
	EXPECT_EQ (proc.getProgramName (-1), "");
	const juce::String before = state_text (proc);
	fake_time += 1000;
	proc.setCurrentProgram (0);
	EXPECT_EQ (proc.getCurrentProgram (), 0);
	EXPECT_EQ (state_text (proc), before);
}

// Bypass lives in the host state only: a state saved bypassed restores
// bypassed, an older state without the key restores unbypassed, and neither
// a patch load nor a patch document touches it.
TEST_F (PluginProcessorFixture, BypassTravelsInTheHostStateOnly)
{
	put_user_patch ("f", "p0", 200);
	PluginProcessor src;
	src.getBypassParameter ()->setValueNotifyingHost (1.0f);
	const juce::String saved = state_text (src);
	EXPECT_TRUE (bool (juce::JSON::parse (saved)["bypass"]));
	EXPECT_FALSE (src.build_patch ("me", "info").hasProperty ("bypass")) << "never in a patch file";

	PluginProcessor dst;
	set_state_text (dst, saved);
	EXPECT_GE (dst.getBypassParameter ()->getValue (), 0.5f);
	fake_time += 1000;
	dst.setCurrentProgram (0);
	EXPECT_EQ (dst.getCurrentProgram (), 0);
	EXPECT_GE (dst.getBypassParameter ()->getValue (), 0.5f) << "a patch load leaves it alone";

	juce::var older = juce::JSON::parse (saved);
	older.getDynamicObject ()->removeProperty ("bypass");
	set_state_text (dst, juce::JSON::toString (older));
	EXPECT_LT (dst.getBypassParameter ()->getValue (), 0.5f);

	// A chunk that is not a state changes nothing, bypass included.
	dst.getBypassParameter ()->setValueNotifyingHost (1.0f);
	set_state_text (dst, "{ \"bypass\": false");
	EXPECT_GE (dst.getBypassParameter ()->getValue (), 0.5f);
}

TEST_F (PluginProcessorFixture, ZeroFrameBlockDrainsTheQueuesButBypassKeepsThem)
{
	PluginProcessor proc;
	proc.prepareToPlay (48000, 512);
	const auto is_live = [&proc]
	{
		const ModulationConnection *cnx_ptr = proc.find_modulation_connection (15, 4);
		return cnx_ptr != nullptr && proc.use_engine ().has_mod_cnx (*cnx_ptr);
	};

	proc.getBypassParameter ()->setValue (1.0f);
	proc.set_modulation_connection (15, 4, 0.5);
	auto noise = make_noise (512);
	auto buf = noise;
	run (proc, buf);
	EXPECT_FALSE (is_live ()) << "drained while bypassed";
	for (int c = 0; c < 2; ++c)
	{
		EXPECT_EQ (std::memcmp (buf.getReadPointer (c), noise.getReadPointer (c), 512 * sizeof (float)), 0);
	}

	proc.getBypassParameter ()->setValue (0.0f);
	juce::AudioBuffer<float> empty (2, 0);
	run (proc, empty);
	EXPECT_TRUE (is_live ());
}

TEST_F (PluginProcessorFixture, BypassedRoadFollowsTempoAndDrainsButLeavesAudio)
{
	PluginProcessor proc;
	proc.prepareToPlay (48000, 512);
	TestPlayHead head;
	head._pos.setBpm (97.0);
	proc.setPlayHead (&head);
	proc.set_modulation_connection (15, 4, 0.5);

	const auto noise = make_noise (300);
	auto buf = noise;
	juce::MidiBuffer midi;
	midi.addEvent (juce::MidiMessage::controllerEvent (1, 0, 1), 0);
	proc.processBlockBypassed (buf, midi);
	for (int c = 0; c < 2; ++c)
	{
		EXPECT_EQ (std::memcmp (buf.getReadPointer (c), noise.getReadPointer (c), 300 * sizeof (float)), 0);
	}
	EXPECT_EQ (proc.use_value_map ().at (619)->get_val (), 97.0);
	const ModulationConnection *cnx_ptr = proc.find_modulation_connection (15, 4);
	ASSERT_NE (cnx_ptr, nullptr);
	EXPECT_TRUE (proc.use_engine ().has_mod_cnx (*cnx_ptr));
	EXPECT_EQ (proc.use_midi_manager ().get_bank_index (), -1) << "host MIDI is not handled";
	proc.setPlayHead (nullptr);
}

// The framework's own wrappers clamp or shift negative positions before the
// processor sees them, hence a play head of the test's own.
TEST_F (PluginProcessorFixture, NegativePlayPositionCountsAsItsMagnitude)
{
	const auto render_at = [this] (juce::int64 pos)
	{
		PluginProcessor proc;
		set_state_text (proc, make_patch (_base, 1000, true));
		proc.prepareToPlay (48000, 512);
		TestPlayHead head;
		head._pos.setIsPlaying (true);
		head._pos.setBpm (120.0);
		head._pos.setTimeInSamples (pos);
		proc.setPlayHead (&head);
		auto buf = make_noise (512);
		run (proc, buf);
		proc.setPlayHead (nullptr);
		return buf;
	};
	const auto same = [] (const juce::AudioBuffer<float> &a, const juce::AudioBuffer<float> &b)
	{ return std::memcmp (a.getReadPointer (0), b.getReadPointer (0), 512 * sizeof (float)) == 0; };
	const auto neg = render_at (-123456);
	EXPECT_TRUE (same (neg, render_at (123456)));
	EXPECT_FALSE (same (neg, render_at (0))) << "the position does not show in the output";
}

namespace
{

// A thread of the host's that stays alive until it goes and runs what it is
// given, one call at a time, each before run returns.
class HostThread
{
public:
	HostThread ()
	: _thread ([this] { loop (); })
	{
	}
	~HostThread ()
	{
		{
			const std::lock_guard<std::mutex> guard (_mutex);
			_quit_flag = true;
		}
		_cond.notify_all ();
		_thread.join ();
	}
	HostThread (const HostThread &other) = delete;
	HostThread &operator= (const HostThread &other) = delete;

	void run (std::function<void ()> fnc)
	{
		std::unique_lock<std::mutex> lock (_mutex);
		_fnc = std::move (fnc);
		_cond.notify_all ();
		_cond.wait (lock, [this] { return _fnc == nullptr; });
	}

private:
	void loop ()
	{
		std::unique_lock<std::mutex> lock (_mutex);
		for (;;)
		{
			_cond.wait (lock, [this] { return _fnc != nullptr || _quit_flag; });
			if (_fnc == nullptr)
			{
				return;
			}
			_fnc ();
			_fnc = nullptr;
			_cond.notify_all ();
		}
	}

	std::mutex _mutex;
	std::condition_variable _cond;
	std::function<void ()> _fnc;
	bool _quit_flag = false;
	std::thread _thread;
};

// Set on a thread whose loads the processor below holds when they are asked
// for or begin: the scheduler may keep such a thread off the processor
// there.
thread_local bool tl_hold_load_flag = false;

// Holds the first thread that reaches its moment there until released, as
// the scheduler may: at LOAD_ASKED and LOAD_BEGUN, only a thread that set
// the flag above.
class MomentHoldingProcessor : public PluginProcessor
{
public:
	using PluginProcessor::Moment;

	explicit MomentHoldingProcessor (Moment moment)
	: _moment (moment)
	{
	}
	~MomentHoldingProcessor () override
	{
		// The worker may be on its way out of the hold.
		release ();
		flush_host_worker (10000);
	}
	MomentHoldingProcessor (const MomentHoldingProcessor &other) = delete;
	MomentHoldingProcessor &operator= (const MomentHoldingProcessor &other) = delete;

	void wait_until_held ()
	{
		std::unique_lock<std::mutex> lock (_mutex);
		_cond.wait (lock, [this] { return _held_flag; });
	}
	void release ()
	{
		{
			const std::lock_guard<std::mutex> guard (_mutex);
			_released_flag = true;
		}
		_cond.notify_all ();
	}

protected:
	void reached (Moment moment, LoadTicket ticket) override
	{
		juce::ignoreUnused (ticket);
		const bool load_flag = (moment == Moment::LOAD_ASKED || moment == Moment::LOAD_BEGUN);
		if (moment != _moment || (load_flag && ! tl_hold_load_flag))
		{
			return;
		}
		std::unique_lock<std::mutex> lock (_mutex);
		if (! _held_flag)
		{
			_held_flag = true;
			_cond.notify_all ();
			_cond.wait (lock, [this] { return _released_flag; });
		}
	}

private:
	const Moment _moment;
	std::mutex _mutex;
	std::condition_variable _cond;
	bool _held_flag = false;
	bool _released_flag = false;
};

// A host state: a cutoff, an output gain (a value only a state sets) and
// bypass of its own.
juce::String make_state (const juce::String &base, double cutoff, double gain, bool bypass)
{
	juce::var doc = juce::JSON::parse (make_patch (base, cutoff));
	doc.getDynamicObject ()->setProperty (PluginProcessor::_bypass_state_key, bypass);
	doc["settings"].getDynamicObject ()->setProperty ("2", gain);
	return juce::JSON::toString (doc);
}

} // namespace

// Two host states wait for a program load under way, and the older one's
// thread is off the processor when the load lets go, so the newer state
// applies first. The older one, overtaken, then changes nothing: the newer
// state stays whole, with its bypass and the values only a state sets.
TEST_F (PluginProcessorFixture, AnOlderStateNeverWritesOverANewerOne)
{
	put_user_patch ("f", "A", 200);
	put_user_patch ("f", "B", 300);
	const juce::String older = make_state (_base, 1000, 0.25, true);
	const juce::String newer = make_state (_base, 2000, 0.75, false);

	MomentHoldingProcessor proc (MomentHoldingProcessor::Moment::LOAD_ASKED);
	fake_time += 1000;
	proc.setCurrentProgram (0);
	HeldEditController controller (proc);
	std::thread program_thread ([&] { proc.setCurrentProgram (1); });
	controller.wait_until_held ();
	std::thread older_thread (
	    [&]
	    {
		    tl_hold_load_flag = true;
		    set_state_text (proc, older);
	    });
	proc.wait_until_held ();
	overlap_loads (controller, [&] { set_state_text (proc, newer); });
	program_thread.join ();
	proc.release ();
	older_thread.join ();

	PluginProcessor alone;
	set_state_text (alone, newer);
	const juce::var state = state_of (proc);
	EXPECT_NEAR (double (state["settings"]["4"]), 2000, 0.01);
	EXPECT_NEAR (double (state["settings"]["2"]), 0.75, 1e-6);
	EXPECT_FALSE (bool (state[PluginProcessor::_bypass_state_key]));
	EXPECT_TRUE (juce::JSON::toString (state) == juce::JSON::toString (state_of (alone)))
	    << "not the newer state whole";
}

// A load that overtakes another counts among the loads under way first: a
// state read while the older one ends, stopped or whole, gives the sound
// from before both, never part of the older one.
TEST_F (PluginProcessorFixture, AStateReadWhileALoadOvertakesAnotherGivesTheSoundBeforeBoth)
{
	TempRoots::put (_roots.root ().getChildFile ("User/f/A.cvp"), make_patch (_base, 200, true));
	put_user_patch ("f", "B", 300);
	const juce::String newer = make_state (_base, 2000, 0.75, false);

	MomentHoldingProcessor proc (MomentHoldingProcessor::Moment::LOAD_BEGUN);
	fake_time += 1000;
	proc.setCurrentProgram (0);
	const juce::String before = juce::JSON::toString (state_of (proc));
	HeldEditController controller (proc);
	std::thread older_thread ([&] { proc.setCurrentProgram (1); });
	controller.wait_until_held ();
	std::thread newer_thread (
	    [&]
	    {
		    tl_hold_load_flag = true;
		    set_state_text (proc, newer);
	    });
	proc.wait_until_held ();
	controller.release ();
	older_thread.join ();
	EXPECT_TRUE (juce::JSON::toString (state_of (proc)) == before) << "not the sound from before both loads";
	proc.release ();
	newer_thread.join ();

	PluginProcessor alone;
	set_state_text (alone, newer);
	EXPECT_TRUE (juce::JSON::toString (state_of (proc)) == juce::JSON::toString (state_of (alone)))
	    << "not the newer state whole";
}

// A MIDI program change is asked for at the block that carries it, however
// late the worker reads its patch: a host's load asked for after that block
// returned ends over it, whole; one that applies nothing (a state that does
// not parse) leaves the program change to load its patch whole.
TEST_F (PluginProcessorFixture, ALoadAskedAfterTheBlockOfAMidiProgramChangeEndsOverIt)
{
	put_user_patch ("f", "A", 200);
	put_user_patch ("f", "B", 300);
	juce::var whole_arr[2];
	juce::String state_b;
	for (const int index : { 0, 1 })
	{
		PluginProcessor reader;
		fake_time += 1000;
		reader.setCurrentProgram (index);
		whole_arr[index] = state_of (reader);
		if (index == 1)
		{
			state_b = state_text (reader);
		}
	}
	const struct
	{
		const char *what;
		std::function<void (PluginProcessor &)> later_fnc;
		int expected; // the program whose patch ends whole
	} case_arr[] = {
		{ "a state restore", [&] (PluginProcessor &proc) { set_state_text (proc, state_b); }, 1 },
		{ "a program selection",
		  [] (PluginProcessor &proc)
		  {
		      fake_time += 1000;
		      proc.setCurrentProgram (1);
		  },
		  1 },
		{ "a state that does not parse", [] (PluginProcessor &proc) { set_state_text (proc, "{ \"settings\": "); }, 0 },
	};
	for (const auto &c : case_arr)
	{
		MomentHoldingProcessor proc (MomentHoldingProcessor::Moment::PROGRAM_CHANGE_READ);
		proc.prepareToPlay (48000, 512);
		HostThread audio_thread;
		audio_thread.run (
		    [&]
		    {
			    auto buf = make_noise (256);
			    juce::MidiBuffer midi;
			    midi.addEvent (juce::MidiMessage::programChange (1, 0), 0);
			    proc.processBlock (buf, midi);
		    });
		// The worker is about to read A's patch; the host's load is asked
		// for and ends meanwhile.
		proc.wait_until_held ();
		c.later_fnc (proc);
		proc.release ();
		ASSERT_TRUE (proc.flush_host_worker (10000)) << c.what;

		const juce::var state = state_of (proc);
		const juce::var &whole = whole_arr[c.expected];
		EXPECT_EQ (state["patch_name"].toString (), whole["patch_name"].toString ()) << c.what;
		EXPECT_TRUE (juce::JSON::toString (state["settings"]) == juce::JSON::toString (whole["settings"]))
		    << c.what << ": not " << whole["patch_name"].toString () << " whole";
	}
}

// The engine plays the value its parameter holds, whichever host threads
// moved it last and whatever load came between: two threads, each alive
// until the next block, move one value; or one thread moves it before a
// program load, and maybe after it too.
TEST_F (PluginProcessorFixture, TheEnginePlaysTheNewestValueOfEachParameter)
{
	put_user_patch ("f", "A", 200);
	put_user_patch ("f", "B", 300);
	const struct
	{
		const char *what;
		int id;
		double first;
		double last; // 0: no second move
		bool load_between;
	} case_arr[] = {
		{ "the output gain from two threads", 2, 0.111, 0.888, false },
		{ "the cutoff from two threads", 4, 150, 5000, false },
		{ "the output gain across a program load", 2, 0.2, 0.7, true },
		{ "the output gain before a program load", 2, 0.2, 0, true },
	};
	for (const auto &c : case_arr)
	{
		PluginProcessor proc;
		proc.prepareToPlay (48000, 512);
		HostThread audio_thread;
		const auto run_block = [&]
		{
			audio_thread.run (
			    [&]
			    {
				    auto buf = make_noise (256);
				    run (proc, buf);
			    });
		};
		fake_time += 1000;
		proc.setCurrentProgram (0);
		run_block ();

		juce::AudioProcessorParameter *param_ptr = proc.find_host_param (c.id);
		const ParamDescInterface &desc = *proc.use_engine ().find_desc (c.id);
		HostThread first_thread;
		HostThread last_thread;
		first_thread.run ([&] { param_ptr->setValue (ValueBridge::to_host_nrm (desc, c.first)); });
		if (c.load_between)
		{
			fake_time += 1000;
			proc.setCurrentProgram (1);
		}
		if (c.last != 0)
		{
			(c.load_between ? first_thread : last_thread)
			    .run ([&] { param_ptr->setValue (ValueBridge::to_host_nrm (desc, c.last)); });
		}
		run_block ();

		const double expected = (c.last != 0) ? c.last : c.first;
		const double held = state_of (proc)["settings"][juce::Identifier (juce::String (c.id))];
		EXPECT_NEAR (held, expected, 1e-4 * expected) << c.what;
		EXPECT_NEAR (proc.use_engine ().use_dsp_state_set ().get_nat (c.id), held, 1e-4 * held) << c.what;
	}
}

// Every block makes its thread the audio thread, a bypassed one too: a host
// may run each block on any thread of a pool, and hands values over on that
// thread (the VST3 wrapper before it calls the processor). Each case runs on
// a thread of its own that lives to the end, so no two share an id, the
// thread of a block before them included.
TEST_F (PluginProcessorFixture, EveryBlockMarksItsThreadAsTheAudioThread)
{
	PluginProcessor proc;
	proc.prepareToPlay (48000, 512);
	juce::MidiBuffer midi;
	std::vector<std::unique_ptr<HostThread>> thread_list;
	thread_list.push_back (std::make_unique<HostThread> ());
	thread_list.back ()->run (
	    [&]
	    {
		    auto buf = make_noise (256);
		    proc.processBlock (buf, midi);
	    });
	const struct
	{
		const char *what;
		bool bypass;
		std::function<void (juce::AudioBuffer<float> &)> fnc;
	} case_arr[] = {
		{ "a bypassed block", true, [&] (juce::AudioBuffer<float> &buf) { proc.processBlock (buf, midi); } },
		{ "a block", false, [&] (juce::AudioBuffer<float> &buf) { proc.processBlock (buf, midi); } },
		{ "a block the host bypasses", false,
		  [&] (juce::AudioBuffer<float> &buf) { proc.processBlockBypassed (buf, midi); } },
		{ "the VST3 wrapper's word of a block, before its values", false,
		  [&] (juce::AudioBuffer<float> &) { proc.audio_block_begins (); } },
	};
	for (const auto &c : case_arr)
	{
		proc.getBypassParameter ()->setValue (c.bypass ? 1.0f : 0.0f);
		bool marked_flag = false;
		thread_list.push_back (std::make_unique<HostThread> ());
		thread_list.back ()->run (
		    [&]
		    {
			    auto buf = make_noise (256);
			    c.fnc (buf);
			    marked_flag = proc.is_audio_thread ();
		    });
		EXPECT_TRUE (marked_flag) << c.what;
	}
}

namespace
{

// A clock that moves a second at each reading: no program selection falls
// within the guard time of a state restore.
std::uint32_t read_moving_time () noexcept
{
	return fake_time.fetch_add (1000);
}

// What only a host state sets, and bypass (the output gain aside, which the
// stress below moves too).
struct HostStatePart
{
	bool bypass = false;
	std::vector<double> val_list;

	static HostStatePart of (const juce::var &state)
	{
		HostStatePart part;
		part.bypass = bool (state[PluginProcessor::_bypass_state_key]);
		for (const char *id_0 : { "0", "1", "12", "13" })
		{
			part.val_list.push_back (double (state["settings"][id_0]));
		}
		return part;
	}

	bool operator== (const HostStatePart &other) const
	{
		if (bypass != other.bypass || val_list.size () != other.val_list.size ())
		{
			return false;
		}
		for (std::size_t i = 0; i < val_list.size (); ++i)
		{
			if (std::abs (val_list[i] - other.val_list[i]) > 1e-6 * std::max (1.0, std::abs (val_list[i])))
			{
				return false;
			}
		}
		return true;
	}
};

// What the calling thread asks to load next: the name of its sound.
thread_local const char *tl_asked_name_0 = nullptr;

// Records each load asked for with its place in the order, named by the
// asking thread.
class AskRecordingProcessor : public PluginProcessor
{
public:
	struct Ask
	{
		LoadTicket ticket;
		juce::String name;
	};

	// The asks recorded since the last call.
	std::vector<Ask> take_asks ()
	{
		const std::lock_guard<std::mutex> guard (_mutex);
		return std::exchange (_ask_list, {});
	}

protected:
	void reached (Moment moment, LoadTicket ticket) override
	{
		if (moment == Moment::LOAD_ASKED)
		{
			const std::lock_guard<std::mutex> guard (_mutex);
			_ask_list.push_back (
			    { ticket, (tl_asked_name_0 != nullptr) ? tl_asked_name_0 : "a load of no test thread" });
		}
	}

private:
	std::mutex _mutex;
	std::vector<Ask> _ask_list;
};

} // namespace

// Three host threads at once select programs, restore states and move the
// output gain, while blocks run and carry MIDI program changes, trial after
// trial. Every end holds whole the patch asked for last, bypass and what
// only a state sets from the state asked for last, and an engine that plays
// the values the state shows.
TEST_F (PluginProcessorFixture, LoadsAndMovesOnThreeThreadsEndAsOneSoundThatTheEnginePlays)
{
	nuk::sys::set_time_source (&read_moving_time);
	// Two programs and two states apart in every value and in their
	// connections, none of which moves a filter value.
	std::map<juce::String, juce::var> whole_map;
	juce::String state_text_arr[2];
	{
		PluginProcessor proc;
		const struct
		{
			const char *name_0;
			double nrm;
			int src_id; // -1: none
		} sound_arr[] = { { "A", 0.2, 15 }, { "B", 0.4, -1 }, { "S1", 0.6, 607 }, { "S2", 0.8, 89 } };
		for (const auto &s : sound_arr)
		{
			juce::var doc = juce::JSON::parse (_base);
			doc.getDynamicObject ()->setProperty ("patch_name", s.name_0);
			juce::DynamicObject &settings = *doc["settings"].getDynamicObject ();
			for (const auto &node : proc.use_value_map ())
			{
				if (const ParamDescInterface *desc_ptr = proc.use_engine ().find_desc (node.first))
				{
					settings.setProperty (juce::String (node.first), desc_ptr->conv_nrm_to_nat (s.nrm));
				}
			}
			if (s.src_id >= 0)
			{
				auto *cnx = new juce::DynamicObject;
				cnx->setProperty ("source", s.src_id);
				cnx->setProperty ("destination", 20);
				cnx->setProperty ("amount", 0.5);
				cnx->setProperty ("curve_max", 1.0);
				settings.setProperty ((s.src_id >= 607) ? "macros" : "modulations",
				                      juce::Array<juce::var>{ juce::var (cnx) });
			}
			const bool state_flag = (s.name_0[0] == 'S');
			if (state_flag)
			{
				doc.getDynamicObject ()->setProperty (PluginProcessor::_bypass_state_key, s.name_0[1] == '1');
				state_text_arr[s.name_0[1] - '1'] = juce::JSON::toString (doc);
				set_state_text (proc, state_text_arr[s.name_0[1] - '1']);
			}
			else
			{
				const juce::File file =
				    _roots.root ().getChildFile ("User/f").getChildFile (juce::String (s.name_0) + ".cvp");
				TempRoots::put (file, juce::JSON::toString (doc));
				PluginProcessor reader;
				reader.setCurrentProgram (s.name_0[0] == 'A' ? 0 : 1);
				whole_map[s.name_0] = state_of (reader);
				continue;
			}
			whole_map[s.name_0] = state_of (proc);
		}
	}
	const HostStatePart state_part_arr[2] = { HostStatePart::of (whole_map["S1"]),
		                                      HostStatePart::of (whole_map["S2"]) };
	std::vector<juce::Identifier> differ_list;
	for (const auto &prop : whole_map["A"]["settings"].getDynamicObject ()->getProperties ())
	{
		const juce::String id = prop.name.toString ();
		if (! prop.value.isArray () && id != "0" && id != "1" && id != "2" && id != "12" && id != "13" &&
		    whole_map["B"]["settings"][prop.name] != prop.value)
		{
			differ_list.push_back (prop.name);
		}
	}
	ASSERT_GT (differ_list.size (), 500u);
	const double moved_arr[] = { 0.05, 0.15, 0.35 };

	AskRecordingProcessor proc;
	ASSERT_EQ (proc.getNumPrograms (), 2);
	proc.prepareToPlay (48000, 256);
	set_state_text (proc, state_text_arr[0]);
	proc.take_asks ();
	juce::String last_asked = "S1";
	int last_state = 0;
	juce::AudioProcessorParameter *gain_ptr = proc.find_host_param (2);
	const ParamDescInterface &gain_desc = *proc.use_engine ().find_desc (2);
	auto buf = make_noise (256);
	const char *const program_name_arr[2] = { "A", "B" };
	const char *const state_name_arr[2] = { "S1", "S2" };
	// A block that carries a program change to program, or none (-1).
	const auto run_block = [&] (int program)
	{
		juce::MidiBuffer midi;
		if (program >= 0)
		{
			midi.addEvent (juce::MidiMessage::programChange (1, program), 0);
			tl_asked_name_0 = program_name_arr[program];
		}
		proc.processBlock (buf, midi);
	};

	constexpr int nbr_trials = 200;
	int nbr_mixed = 0;
	int nbr_foreign_state = 0;
	int nbr_engine_off = 0;
	std::string first_fault;
	const auto fault = [&first_fault] (int &counter, int trial, const std::string &what)
	{
		++counter;
		if (first_fault.empty ())
		{
			first_fault = "trial " + std::to_string (trial) + ": " + what;
		}
	};

	// What each thread does in each trial: a program selection, a state
	// restore or a move, and which one; and the program a block changes to
	// in the trial, or none (-1).
	struct Step
	{
		int op;
		int pick;
	};
	struct Trial
	{
		std::array<Step, 3> step_arr;
		int midi_program;
	};
	std::vector<Trial> plan (nbr_trials);
	std::mt19937 rnd (52);
	for (Trial &trial_plan : plan)
	{
		for (Step &step : trial_plan.step_arr)
		{
			step = { int (rnd () % 3), int (rnd () % 6) };
		}
		trial_plan.midi_program = int (rnd () % 4) - 2;
	}

	// The three host threads live through every trial, as a host's do.
	std::mutex trial_mutex;
	std::condition_variable trial_cond;
	int trial_started = -1;
	int nbr_done = 0;
	std::vector<std::thread> thread_list;
	for (int k = 0; k < 3; ++k)
	{
		thread_list.emplace_back (
		    [&, k]
		    {
			    for (int trial = 0; trial < nbr_trials; ++trial)
			    {
				    {
					    std::unique_lock<std::mutex> lock (trial_mutex);
					    trial_cond.wait (lock, [&] { return trial_started >= trial; });
				    }
				    const Step &step = plan[std::size_t (trial)].step_arr[std::size_t (k)];
				    switch (step.op)
				    {
				    case 0:
					    tl_asked_name_0 = program_name_arr[step.pick % 2];
					    proc.setCurrentProgram (step.pick % 2);
					    break;
				    case 1:
					    tl_asked_name_0 = state_name_arr[step.pick % 2];
					    set_state_text (proc, state_text_arr[step.pick % 2]);
					    break;
				    default:
					    gain_ptr->setValue (ValueBridge::to_host_nrm (gain_desc, moved_arr[step.pick % 3]));
					    break;
				    }
				    const std::lock_guard<std::mutex> guard (trial_mutex);
				    ++nbr_done;
				    trial_cond.notify_all ();
			    }
		    });
	}
	for (int trial = 0; trial < nbr_trials; ++trial)
	{
		// Blocks run meanwhile in every other trial, and drain what they
		// find; in the others everything waits for the block after. A
		// program change comes with the first block, here before the host's
		// calls, there among them; its patch is read whenever the worker
		// comes to it.
		const bool blocks_flag = (trial % 2 == 0);
		int midi_program = plan[std::size_t (trial)].midi_program;
		if (! blocks_flag && midi_program >= 0)
		{
			// Heard whatever bypass the last state set, which it keeps.
			const float bypass = proc.getBypassParameter ()->getValue ();
			proc.getBypassParameter ()->setValue (0.0f);
			run_block (midi_program);
			proc.getBypassParameter ()->setValue (bypass);
			midi_program = -1;
		}
		{
			const std::lock_guard<std::mutex> guard (trial_mutex);
			nbr_done = 0;
			trial_started = trial;
		}
		trial_cond.notify_all ();
		const auto is_done = [&]
		{
			const std::lock_guard<std::mutex> guard (trial_mutex);
			return nbr_done == 3;
		};
		while (! is_done ())
		{
			if (blocks_flag)
			{
				run_block (midi_program);
				midi_program = -1;
			}
			else
			{
				std::this_thread::yield ();
			}
		}
		if (midi_program >= 0)
		{
			run_block (midi_program);
		}
		if (! proc.flush_host_worker (10000))
		{
			fault (nbr_mixed, trial, "the worker did not come to the program change");
		}

		// The load asked for last, and the state asked for last.
		auto ask_list = proc.take_asks ();
		std::sort (ask_list.begin (), ask_list.end (),
		           [] (const AskRecordingProcessor::Ask &a, const AskRecordingProcessor::Ask &b)
		           { return a.ticket < b.ticket; });
		for (const auto &ask : ask_list)
		{
			last_asked = ask.name;
			if (ask.name[0] == 'S')
			{
				last_state = ask.name[1] - '1';
			}
		}

		const juce::var state = state_of (proc);
		const juce::String name = state["patch_name"].toString ();
		if (name != last_asked)
		{
			fault (nbr_mixed, trial,
			       name.toStdString () + " where " + last_asked.toStdString () + " was asked for last");
		}
		const auto it = whole_map.find (name);
		if (it == whole_map.end ())
		{
			fault (nbr_mixed, trial, "a sound named " + name.toStdString ());
			continue;
		}
		const juce::var &whole = it->second["settings"];
		bool whole_flag =
		    juce::JSON::toString (state["settings"]["modulations"]) == juce::JSON::toString (whole["modulations"]) &&
		    juce::JSON::toString (state["settings"]["macros"]) == juce::JSON::toString (whole["macros"]);
		for (const juce::Identifier &id : differ_list)
		{
			whole_flag = whole_flag && state["settings"][id] == whole[id];
		}
		if (! whole_flag)
		{
			fault (nbr_mixed, trial, "not " + name.toStdString () + " whole");
		}
		const HostStatePart part = HostStatePart::of (state);
		if (! (part == state_part_arr[last_state]))
		{
			fault (nbr_foreign_state, trial,
			       "bypass and host-state values not of " + std::string (state_name_arr[last_state]) +
			           ", asked for last, under " + name.toStdString ());
		}

		// What the engine plays once the host lets it; bypass then goes on
		// as the trial left it.
		proc.getBypassParameter ()->setValue (0.0f);
		run (proc, buf);
		proc.getBypassParameter ()->setValue (part.bypass ? 1.0f : 0.0f);
		const juce::var played = state_of (proc);
		for (int id = 0; id <= 10; ++id)
		{
			const double held = played["settings"][juce::Identifier (juce::String (id))];
			const double engine = proc.use_engine ().use_dsp_state_set ().get_nat (id);
			if (std::abs (engine - held) > 1e-4 * std::max (1e-3, std::abs (held)))
			{
				fault (nbr_engine_off, trial,
				       "the engine plays " + std::to_string (engine) + " for id " + std::to_string (id) + ", " +
				           std::to_string (held) + " held");
				break;
			}
		}
	}
	for (auto &t : thread_list)
	{
		t.join ();
	}
	EXPECT_EQ (nbr_mixed, 0) << first_fault;
	EXPECT_EQ (nbr_foreign_state, 0) << first_fault;
	EXPECT_EQ (nbr_engine_off, 0) << first_fault;
}
