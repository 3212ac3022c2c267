#include "PluginUnderTest.h"
#include "StateHelpers.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace TestHost;

namespace
{

void send (juce::AudioPluginInstance &plugin, std::initializer_list<juce::MidiMessage> msg_list)
{
	juce::MidiBuffer midi;
	int pos = 0;
	for (const auto &msg : msg_list)
	{
		midi.addEvent (msg, pos);
		pos += 10;
	}
	auto buf = make_noise (2, 512);
	process (plugin, buf, midi);
}

// A program change loads its patch off the audio thread: within a few
// blocks.
// The worker names the patch after its values: a state taken while it
// loads may show the name with the former values, one taken after the
// name has shown holds the whole patch.
juce::String wait_for_patch_name (juce::AudioPluginInstance &plugin, const juce::String &name)
{
	for (int k = 0; k < 500 && parse_state (get_state_text (plugin))["patch_name"].toString () != name; ++k)
	{
		juce::Thread::sleep (10);
		send (plugin, {});
	}
	return get_state_text (plugin);
}

} // namespace

TEST (PluginMidi, LearnedControllerFromTheSettingsMovesItsParameter)
{
	const juce::String base = read_default_state ();
	FreshHome home;
	home.add_shared_patch ("f", "p0", base);
	load_plugin (); // installs the factory patches and stores "dsp_version"
	const juce::var settings = juce::JSON::parse (home.get_settings_file ());
	ASSERT_NE (settings.getDynamicObject (), nullptr);
	settings.getDynamicObject ()->setProperty ("midi_learn", juce::JSON::parse (R"([
		{ "source": 7, "destinations": [ { "destination": "1", "min_range": 0, "max_range": 4 } ] },
		{ "source": 8, "destinations": [ { "destination": 11, "min_range": 0, "max_range": 1 } ] }
	])"));
	home.get_settings_file ().replaceWithText (juce::JSON::toString (settings));

	auto plugin_uptr = load_plugin ();
	ASSERT_NE (plugin_uptr, nullptr);
	const struct
	{
		int cc_val;
		double expected;
	} case_arr[] = { { 127, 4.0 }, { 0, 0.0 }, { 64, 64.0 / 127.0 * 4.0 } };
	for (const auto &c : case_arr)
	{
		send (*plugin_uptr, { juce::MidiMessage::controllerEvent (1, 7, c.cc_val) });
		// The host hears of the move from the plug-in's worker; a VST3 host
		// that hands the processor's changes back to the controller may bring
		// the previous value back for a block before the new one arrives.
		double val = get_state_value (get_state_text (*plugin_uptr), 1);
		for (int k = 0; k < 200 && std::abs (val - c.expected) > 1e-5; ++k)
		{
			juce::Thread::sleep (5);
			send (*plugin_uptr, {});
			val = get_state_value (get_state_text (*plugin_uptr), 1);
		}
		EXPECT_NEAR (val, c.expected, 1e-5) << c.cc_val;
	}
	// Controller 8 names an id that is no parameter: nothing happens.
	const juce::String before = get_state_text (*plugin_uptr);
	send (*plugin_uptr, { juce::MidiMessage::controllerEvent (1, 8, 100) });
	EXPECT_EQ (get_state_text (*plugin_uptr), before);
}

// In VST3 the framework's hosting hands the controllers over as the plug-in's
// controller parameters and the program change as a MIDI event: both arrive.
TEST (PluginMidi, BankAndFolderSelectThenProgramChangeLoadsThePatch)
{
	const juce::String base = read_default_state ();
	FreshHome home;
	home.add_shared_patch ("f", "factory patch", with_values (base, { { 4, 100 } }));
	for (int k = 0; k < 5; ++k)
	{
		const juce::File file =
		    home.get_patch_root ().getChildFile ("User/first").getChildFile ("p" + juce::String (k) + ".cvp");
		file.getParentDirectory ().createDirectory ();
		file.replaceWithText (with_values (base, { { 4, 200.0 + k } }));
	}
	const juce::File later = home.get_patch_root ().getChildFile ("User/second/q.cvp");
	later.getParentDirectory ().createDirectory ();
	later.replaceWithText (with_values (base, { { 4, 900 } }));

	auto plugin_uptr = load_plugin ();
	ASSERT_NE (plugin_uptr, nullptr);
	send (*plugin_uptr, { juce::MidiMessage::controllerEvent (1, 0, 1), juce::MidiMessage::controllerEvent (1, 32, 0),
	                      juce::MidiMessage::programChange (1, 3) });
	const juce::String state = wait_for_patch_name (*plugin_uptr, "p3");
	EXPECT_EQ (parse_state (state)["patch_name"].toString (), "p3");
	EXPECT_NEAR (get_state_value (state, 4), 203, 0.01);

	// Without bank and folder selections, program 1 of the whole tree.
	auto fresh_uptr = load_plugin ();
	send (*fresh_uptr, { juce::MidiMessage::programChange (1, 1) });
	EXPECT_EQ (parse_state (wait_for_patch_name (*fresh_uptr, "p0"))["patch_name"].toString (), "p0");
}
