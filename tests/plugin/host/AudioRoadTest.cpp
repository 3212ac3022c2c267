/*
 * Host-side tests of the plug-in's audio path. Each test loads fresh instances through the test
 * host, feeds them noise blocks and compares the output buffers bit for bit. load_modulated gives
 * an instance whose output depends on where sub-blocks start. render cuts one input into host
 * blocks of chosen lengths and stitches the processed blocks back at their frames. The tests cover
 * 256-frame sub-blocking, bypass, MIDI pass-through and the host tempo, each holding a FreshHome
 * for its whole run.
 */
#include "PluginUnderTest.h"
#include "StateHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace TestHost;

namespace
{

// Ids as the state uses them; find_param_index turns an id into an index in the host's parameter
// list.
constexpr int cutoff_id = 4;
// The bypass parameter sits right after this one in the host's list, which the bypass test relies
// on.
constexpr int tempo_id = 619;

// Compares bit for bit. Channel count and length must match, then each channel is compared with
// memcmp, so a difference of one ulp already counts.
bool same_audio (const juce::AudioBuffer<float> &a, const juce::AudioBuffer<float> &b)
{
	if (a.getNumChannels () != b.getNumChannels () || a.getNumSamples () != b.getNumSamples ())
	{
		return false;
	}
	for (int c = 0; c < a.getNumChannels (); ++c)
	{
		if (std::memcmp (a.getReadPointer (c), b.getReadPointer (c), sizeof (float) * size_t (a.getNumSamples ())) != 0)
		{
			return false;
		}
	}
	return true;
}

// An empty buffer counts as finite; any NaN or infinity in any channel fails.
bool is_finite (const juce::AudioBuffer<float> &buf)
{
	for (int c = 0; c < buf.getNumChannels (); ++c)
	{
		for (int i = 0; i < buf.getNumSamples (); ++i)
		{
			if (! std::isfinite (buf.getSample (c, i)))
			{
				return false;
			}
		}
	}
	return true;
}

// A plug-in whose first modulator moves the cutoff, so that the output
// depends on where sub-blocks start.
std::unique_ptr<juce::AudioPluginInstance> load_modulated ()
{
	auto plugin_uptr = load_plugin ();
	// A failed load returns null unchanged, and the caller asserts on that.
	if (plugin_uptr != nullptr)
	{
		// The state's "modulations" member becomes a list holding a single modulation onto
		// cutoff_id; the other settings stay as the fresh instance had them.
		const juce::String state = with_settings_member (get_state_text (*plugin_uptr), "modulations",
		                                                 juce::Array<juce::var>{ make_modulation (0, cutoff_id, 0.8) });
		set_state_text (*plugin_uptr, state);
	}
	return plugin_uptr;
}

// The noise, cut into host blocks of the given lengths, through the plug-in.
juce::AudioBuffer<float> render (juce::AudioPluginInstance &plugin, const juce::AudioBuffer<float> &in,
                                 std::initializer_list<int> len_list)
{
	// The block lengths must add up to no more than the input's length, for example 256 + 256 + 88
	// = 600 frames.
	juce::AudioBuffer<float> out (in.getNumChannels (), in.getNumSamples ());
	int pos = 0;
	for (const int len : len_list)
	{
		// Each host block is a fresh buffer processed in place with empty MIDI; pos advances by
		// its length so the result lands at the same frames of out.
		juce::AudioBuffer<float> block (in.getNumChannels (), len);
		for (int c = 0; c < in.getNumChannels (); ++c)
		{
			block.copyFrom (c, 0, in, c, pos, len);
		}
		juce::MidiBuffer midi;
		process (plugin, block, midi);
		for (int c = 0; c < in.getNumChannels (); ++c)
		{
			out.copyFrom (c, pos, block, c, 0, len);
		}
		pos += len;
	}
	return out;
}

} // namespace

// A split of 256 + 256 + 88 cuts at the same frames as the plug-in's own 256-frame sub-blocks of
// one 600-frame block, so its output must match exactly. A split of 300 + 300 cuts at 300, which
// is no multiple of 256, so the modulated cutoff moves at other frames and the output must differ.
TEST (PluginAudioRoad, HostBlockRunsAsSubBlocksOf256Frames)
{
	FreshHome home;
	const auto noise = make_noise (2, 600);
	// Three separate instances, so each render starts from the same state.
	auto a_uptr = load_modulated ();
	auto b_uptr = load_modulated ();
	auto c_uptr = load_modulated ();
	ASSERT_TRUE (a_uptr != nullptr && b_uptr != nullptr && c_uptr != nullptr);

	const auto whole = render (*a_uptr, noise, { 600 });
	const auto split = render (*b_uptr, noise, { 256, 256, 88 });
	const auto other = render (*c_uptr, noise, { 300, 300 });
	EXPECT_TRUE (is_finite (whole));
	EXPECT_TRUE (same_audio (whole, split));
	EXPECT_FALSE (same_audio (whole, other)) << "the output does not show the block structure";
	EXPECT_FALSE (same_audio (whole, noise)) << "the plug-in did not process";
}

TEST (PluginAudioRoad, BypassPassesAudioThroughAndChangesWait)
{
	FreshHome home;
	const auto noise = make_noise (2, 512, 7);
	// Bypass is found by position, one past the tempo parameter; the name check below fails the
	// test if that position is wrong.
	const int bypass_idx = find_param_index (tempo_id) + 1;
	const int cutoff_idx = find_param_index (cutoff_id);

	// a: the cutoff moves while bypassed; b: right after; c: never.
	juce::AudioBuffer<float> out_arr[3];
	for (int k = 0; k < 3; ++k)
	{
		auto plugin_uptr = load_plugin ();
		ASSERT_NE (plugin_uptr, nullptr);
		auto &param_arr = plugin_uptr->getParameters ();
		ASSERT_EQ (param_arr[bypass_idx]->getName (100), "Bypass");

		// setValue takes a normalised 0..1 value, so 1 turns bypass on and 0 turns it off.
		param_arr[bypass_idx]->setValue (1.0f);
		if (k == 0)
		{
			param_arr[cutoff_idx]->setValue (0.2f);
		}
		// The block is processed on a copy, so it can be compared with the untouched input.
		auto passed = noise;
		juce::MidiBuffer midi;
		process (*plugin_uptr, passed, midi);
		EXPECT_TRUE (same_audio (passed, noise)) << "bypassed audio changed";

		param_arr[bypass_idx]->setValue (0.0f);
		if (k == 1)
		{
			param_arr[cutoff_idx]->setValue (0.2f);
		}
		out_arr[k] = make_noise (2, 512, 8);
		process (*plugin_uptr, out_arr[k], midi);
	}
	// A cutoff change made while bypassed must act on the next unbypassed block exactly as one
	// made after it. Output 2 must differ, which shows the change is audible at all.
	EXPECT_TRUE (same_audio (out_arr[0], out_arr[1])) << "a change made while bypassed was lost";
	EXPECT_FALSE (same_audio (out_arr[0], out_arr[2]));
}

TEST (PluginAudioRoad, HostMidiComesOutUnchanged)
{
	FreshHome home;
	auto plugin_uptr = load_plugin ();
	ASSERT_NE (plugin_uptr, nullptr);
	juce::MidiBuffer midi_in;
	midi_in.addEvent (juce::MidiMessage::noteOn (1, 60, juce::uint8 (100)), 10);
	midi_in.addEvent (juce::MidiMessage::controllerEvent (1, 7, 90), 100);
	midi_in.addEvent (juce::MidiMessage::noteOff (1, 60, juce::uint8 (0)), 300);
	midi_in.addEvent (juce::MidiMessage::noteOn (3, 72, juce::uint8 (64)), 555);

	auto buf = make_noise (2, 600);
	juce::MidiBuffer midi = midi_in;
	process (*plugin_uptr, buf, midi);

	// JUCE's VST3 host and client carry controllers as parameter changes,
	// which come back at the start of the block: their positions are the
	// framework's, not the plug-in's.
	const auto list = [] (const juce::MidiBuffer &buf)
	{
		std::vector<std::pair<int, juce::String>> arr;
		for (const auto meta : buf)
		{
			const juce::MidiMessage msg = meta.getMessage ();
			// Under VST3, controllers get position -1, so only their value is compared, not where
			// they come back; every other event keeps its sample position.
			const int pos = (! is_vst2 () && msg.isController ()) ? -1 : meta.samplePosition;
			arr.emplace_back (pos, msg.getDescription ());
		}
		// Sorting by position and then description makes the comparison ignore the order in which
		// events come back.
		std::sort (arr.begin (), arr.end ());
		return arr;
	};
	EXPECT_EQ (list (midi), list (midi_in));
}

TEST (PluginAudioRoad, HostTempoFollowsIntoTheTempoParameter)
{
	FreshHome home;
	auto plugin_uptr = load_plugin ();
	ASSERT_NE (plugin_uptr, nullptr);
	TestPlayHead head;
	// The play head reports 133.5 BPM while playing; after one block, the state's tempo parameter
	// must hold that value.
	head._pos.setBpm (133.5);
	head._pos.setIsPlaying (true);
	head._pos.setTimeInSamples (48000);
	plugin_uptr->setPlayHead (&head);
	auto buf = make_noise (2, 512);
	juce::MidiBuffer midi;
	process (*plugin_uptr, buf, midi);
	EXPECT_DOUBLE_EQ (get_state_value (get_state_text (*plugin_uptr), tempo_id), 133.5);

	// A tempo that is no tempo leaves the last good one.
	head._pos.setBpm (0.0);
	process (*plugin_uptr, buf, midi);
	EXPECT_DOUBLE_EQ (get_state_value (get_state_text (*plugin_uptr), tempo_id), 133.5);
	// The play head is a local, so the plug-in is detached from it before it goes out of scope.
	plugin_uptr->setPlayHead (nullptr);
}
