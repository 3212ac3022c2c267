#include "PluginUnderTest.h"
#include "StateHelpers.h"

#include "engine/desc/ParamTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <thread>
#include <vector>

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

namespace
{

// The default state with every value at the same place of its range.
juce::String with_every_value_at (const juce::String &base, double nrm)
{
	juce::var doc = parse_state (base);
	juce::DynamicObject &settings = *doc["settings"].getDynamicObject ();
	const ParamTable table;
	for (int i = 0; i < table.get_nbr_entries (); ++i)
	{
		const ParamTable::Entry &entry = table.use_entry (i);
		settings.setProperty (juce::String (entry.id), entry.desc_ptr->conv_nrm_to_nat (nrm));
	}
	return juce::JSON::toString (doc, false, 15);
}

} // namespace

// A host that reads the state on the message thread while MIDI program
// changes come in every few blocks: every state it gets holds one patch
// whole, its name and its values together. Through the VST3 wrapper, the
// values a load reports come back from the host a while later, when the
// next load may have begun.
TEST (PluginMidi, StateReadsDuringProgramChangesHoldOnePatchWhole)
{
	const juce::String base = read_default_state ();
	ASSERT_TRUE (base.isNotEmpty ());
	FreshHome home;
	const juce::File folder = home.get_patch_root ().getChildFile ("User/f");
	folder.createDirectory ();
	const juce::File file_a = folder.getChildFile ("A.cvp");
	const juce::File file_b = folder.getChildFile ("B.cvp");
	file_a.replaceWithText (with_every_value_at (base, 0.25));
	file_b.replaceWithText (with_every_value_at (base, 0.75));
	folder.getChildFile ("end.cvp").replaceWithText (base);

	// Each patch whole, as a plug-in that loaded nothing else shows it.
	std::map<juce::String, juce::var> whole_map;
	for (const int index : { 0, 1 })
	{
		auto plugin_uptr = load_plugin ();
		ASSERT_NE (plugin_uptr, nullptr);
		ASSERT_EQ (plugin_uptr->getNumPrograms (), 3);
		send (*plugin_uptr, { juce::MidiMessage::programChange (1, index) });
		const juce::var state = parse_state (wait_for_patch_name (*plugin_uptr, index == 0 ? "A" : "B"));
		whole_map[state["patch_name"].toString ()] = state["settings"];
	}
	ASSERT_EQ (whole_map.size (), 2u);
	std::vector<juce::Identifier> differ_list;
	for (const auto &prop : whole_map["A"].getDynamicObject ()->getProperties ())
	{
		if (! prop.value.isArray () && whole_map["B"][prop.name] != prop.value)
		{
			differ_list.push_back (prop.name);
		}
	}
	ASSERT_GT (differ_list.size (), 500u);

	auto plugin_uptr = load_plugin ();
	ASSERT_NE (plugin_uptr, nullptr);
	juce::AudioPluginInstance &plugin = *plugin_uptr;
	std::atomic<bool> done_flag{ false };
	std::thread audio_thread (
	    [&]
	    {
		    // 240 changes: fewer than the plug-in's queue holds, so that none
		    // is dropped however far its loads fall behind.
		    auto buf = make_noise (2, 256);
		    for (int b = 0; b < 960; ++b)
		    {
			    juce::MidiBuffer midi;
			    if (b % 4 == 0)
			    {
				    midi.addEvent (juce::MidiMessage::programChange (1, (b / 4) % 2), 0);
			    }
			    process (plugin, buf, midi);
			    std::this_thread::sleep_for (std::chrono::milliseconds (1));
		    }
		    done_flag = true;
	    });
	int nbr_reads = 0;
	int nbr_mixed = 0;
	int max_foreign = 0;
	while (! done_flag.load ())
	{
		// Valgrind runs one thread at a time: the blocks and the loads get
		// their turns.
		std::this_thread::sleep_for (std::chrono::milliseconds (1));
		const juce::var state = parse_state (get_state_text (plugin));
		const auto it = whole_map.find (state["patch_name"].toString ());
		if (it == whole_map.end ())
		{
			continue; // the default sound, before the first load
		}
		++nbr_reads;
		int nbr_foreign = 0;
		for (const juce::Identifier &id : differ_list)
		{
			nbr_foreign += (state["settings"][id] == it->second[id]) ? 0 : 1;
		}
		nbr_mixed += (nbr_foreign > 0) ? 1 : 0;
		max_foreign = std::max (max_foreign, nbr_foreign);
	}
	audio_thread.join ();
	EXPECT_EQ (nbr_mixed, 0) << "of " << nbr_reads << " state reads, with up to " << max_foreign << " foreign values";
	EXPECT_GT (nbr_reads, 0);

	// Where loads are slow (under valgrind) many still wait: they now fail
	// at once, and the last change marks the end. The instance must go with
	// no load under way: one that still tells the host then reaches an edit
	// controller that the framework's wrapper has let go.
	file_a.replaceWithText ("[]");
	file_b.replaceWithText ("[]");
	send (plugin, { juce::MidiMessage::programChange (1, 2) });
	bool end_flag = false;
	for (int k = 0; k < 1200 && ! end_flag; ++k)
	{
		juce::Thread::sleep (50);
		end_flag = (parse_state (get_state_text (plugin))["patch_name"].toString () == "end");
	}
	EXPECT_TRUE (end_flag) << "the loads never ended";
}
