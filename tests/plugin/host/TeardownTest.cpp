#include "PluginUnderTest.h"
#include "StateHelpers.h"

#include <gtest/gtest.h>

#include <thread>

using namespace TestHost;

// A host removes the plug-in at once after a block that set its worker
// telling the host of values: the load of a MIDI program change, or the
// moves of a learned controller. A VST3 edit controller terminates while
// that goes on; every cycle ends cleanly, with no call reaching it.
TEST (PluginTeardown, UnloadingWhileTheWorkerTellsTheHostIsSafe)
{
	// The edit controller is VST3's: a VST2 host, whose teardown waits for
	// the worker's host calls alone, gets fewer cycles.
	const int nbr_cycles = is_vst2 () ? 40 : 120;
	const juce::String base = read_default_state ();
	ASSERT_TRUE (base.isNotEmpty ());
	FreshHome home;
	home.add_shared_patch ("f", "p0", with_values (base, { { 4, 200 }, { 6, 0 }, { 9, 4 } }));
	home.add_shared_patch ("f", "p1", with_values (base, { { 4, 900 }, { 6, 1 }, { 9, 12 } }));
	ASSERT_NE (load_plugin (), nullptr); // installs the factory patches
	const juce::var settings = juce::JSON::parse (home.get_settings_file ());
	ASSERT_NE (settings.getDynamicObject (), nullptr);
	settings.getDynamicObject ()->setProperty ("midi_learn", juce::JSON::parse (R"([
		{ "source": 7, "destinations": [ { "destination": "4", "min_range": 100, "max_range": 5000 },
		                                 { "destination": "7", "min_range": 0, "max_range": 1 } ] }
	])"));
	home.get_settings_file ().replaceWithText (juce::JSON::toString (settings));

	for (int cycle = 0; cycle < nbr_cycles; ++cycle)
	{
		auto plugin_uptr = load_plugin ();
		ASSERT_NE (plugin_uptr, nullptr) << cycle;
		std::thread (
		    [&plugin = *plugin_uptr, cycle]
		    {
			    auto buf = make_noise (2, 256);
			    juce::MidiBuffer midi;
			    for (int b = 0; b < 3; ++b)
			    {
				    process (plugin, buf, midi);
			    }
			    if (cycle % 2 == 0)
			    {
				    midi.addEvent (juce::MidiMessage::programChange (1, (cycle / 2) % 2), 0);
			    }
			    else
			    {
				    for (int k = 0; k < 8; ++k)
				    {
					    midi.addEvent (juce::MidiMessage::controllerEvent (1, 7, (cycle + 16 * k) % 128), 30 * k);
				    }
			    }
			    process (plugin, buf, midi);
		    })
		    .join ();
		plugin_uptr.reset ();
	}
}
