#include "HostFixture.h"
#include "host/TempRoots.h"

#include "host/MidiManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

// The audio thread reads the learn table while the message thread replaces
// it, arms learns and clears assignments.
TEST (MidiManagerThreaded, TableChangesRaceWithControllersSafely)
{
	TempRoots roots (false); // no shared folder: nothing is written
	TestDsp dsp;
	MidiManager &mgr = dsp.use_midi_manager ();
	std::atomic<bool> stop_flag{ false };

	std::thread audio (
	    [&]
	    {
		    int n = 0;
		    while (! stop_flag.load ())
		    {
			    mgr.handle_message (juce::MidiMessage::controllerEvent (1, 7 + n % 3, n % 128));
			    ++n;
		    }
	    });
	for (int k = 0; k < 300; ++k)
	{
		mgr.set_assignments ({ { 7, { { 1, { 0.0, 4.0 } } } }, { 8, { { 2, { 0.0, 1.0 } } } } });
		dsp.learn_midi (3, 0.0, 1.0);
		EXPECT_TRUE (dsp.has_midi_assignment (1) || dsp.has_midi_assignment (3));
		dsp.clear_midi_assignment (1);
	}
	stop_flag = true;
	audio.join ();
	EXPECT_FALSE (dsp.has_midi_assignment (1));
}
