#include "engine_rt/RtScope.h"
#include "host/TempRoots.h"

#include "host/PluginProcessor.h"

#include "engine/desc/ParamIds.h"
#include "engine/graph/Value.h"

#include <gtest/gtest.h>

namespace
{

juce::String patch_text (double cutoff)
{
	return "{\"dsp_version\": \"1.0.0\", \"settings\": {\"4\": " + juce::String (cutoff) + "}}";
}

} // namespace

// A MIDI learn that completes and a MIDI program change, inside the audio
// road under RealtimeSanitizer: the audio thread hands the patch load and
// the settings rewrite to the host worker and touches no file itself. The
// patch and the learn still arrive within a few blocks.
TEST (ProcessBlockRt, MidiLearnAndProgramChangeTouchNoFile)
{
	TempRoots roots;
	TempRoots::put (roots.settings (), R"({ "dsp_version": "1.0.0" })");
	TempRoots::put (roots.shared ().getChildFile ("Factory/f/p.cvp"));
	for (int k = 0; k < 3; ++k)
	{
		TempRoots::put (roots.root ().getChildFile ("User/f/p" + juce::String (k) + ".cvp"), patch_text (200 + k));
	}

	PluginProcessor proc;
	proc.prepareToPlay (48000, 512);
	juce::AudioBuffer<float> buf (2, 512);
	buf.clear ();
	juce::MidiBuffer midi;
	midi.ensureSize (4096);
	proc.processBlock (buf, midi); // makes this thread the audio thread

	const int learned_id = 1; // the dry gain, which a patch load leaves alone
	proc.learn_midi (learned_id, 0.0, 4.0);
	midi.addEvent (juce::MidiMessage::controllerEvent (1, 21, 127), 10);
	midi.addEvent (juce::MidiMessage::controllerEvent (1, 21, 64), 300);
	midi.addEvent (juce::MidiMessage::programChange (1, 2), 400);
	juce::MidiBuffer empty;
	empty.ensureSize (4096);
	{
		RtScope rt;
		proc.processBlock (buf, midi);
		for (int blk = 0; blk < 4; ++blk)
		{
			proc.processBlock (buf, empty);
		}
	}
	EXPECT_NEAR (proc.use_engine ().find_value (learned_id)->get_val (), 64.0 / 127.0 * 4.0, 1e-5)
	    << "the learned controller moved its parameter in the same block";

	ASSERT_TRUE (proc.flush_host_worker (10000));
	{
		RtScope rt;
		proc.processBlock (buf, empty);
	}
	EXPECT_EQ (proc.get_patch_name (), "p2");
	EXPECT_NEAR (proc.use_engine ().find_value (4)->get_val (), 202.0, 0.01);
	EXPECT_TRUE (proc.has_midi_assignment (learned_id));
	EXPECT_TRUE (roots.settings ().loadFileAsString ().contains ("\"source\": 21"));
}
