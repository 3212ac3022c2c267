// The plug-in's audio road under RealtimeSanitizer: processBlock, with the
// host's automation, tempo, transport and MIDI, allocates nothing, takes no
// lock and touches no file.

#include "engine_rt/RtScope.h"
#include "host/TestPlayHead.h"

#include "host/PluginProcessor.h"
#include "host/platform/PlatformFolders.h"

#include "engine/desc/ParamIds.h"

#include <gtest/gtest.h>

namespace
{

// A patch with every kind of work: 16 delayed bands, saturation after the
// mix, eight modulators and four macros connected.
void load_heavy_patch (PluginProcessor &proc)
{
	for (int m = 0; m < 8; ++m)
	{
		proc.set_modulation_connection (ParamIds::mod_id (m, 0), (m < 6) ? m + 3 : ParamIds::mod_id (m - 6, 1), 0.4);
	}
	for (int k = 0; k < 4; ++k)
	{
		proc.set_macro_connection (ParamIds::macro_val_id (k), k + 4, 0.5, WavePath{ k + 1, 0.1, 0.9 });
	}
	proc.set_param_via_host (9, 16);
	proc.set_param_via_host (3, 20);
	proc.set_param_via_host (6, 1);
	proc.set_param_via_host (5, 4);
}

} // namespace

TEST (PluginProcessorRt, AudioRoadAllocatesNothingAndTakesNoLock)
{
	const juce::File base =
	    juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("cindravel_rt", "", false);
	PlatformFolders::Roots roots{ base.getChildFile ("patches"), base.getChildFile ("settings.config"),
		                          base.getChildFile ("shared") };
	PlatformFolders::set_roots (&roots);
	{
		PluginProcessor proc;
		proc.prepareToPlay (48000, 1024);
		load_heavy_patch (proc);
		TestPlayHead head;
		head._pos.setIsPlaying (true);
		proc.setPlayHead (&head);

		juce::AudioBuffer<float> buf (2, 1024);
		juce::MidiBuffer midi;
		midi.ensureSize (4096);
		auto &param_arr = proc.getParameters ();

		// The first block makes its thread the audio thread.
		proc.processBlock (buf, midi);

		const int len_arr[] = { 512, 600, 0, 1, 256, 1024 };
		for (int b = 0; b < 24; ++b)
		{
			const int len = len_arr[b % 6];
			buf.setSize (2, len, false, false, true);
			for (int c = 0; c < 2; ++c)
			{
				for (int i = 0; i < len; ++i)
				{
					buf.setSample (c, i, float ((i * 7 + c * 3 + b) % 19) / 19.0f - 0.5f);
				}
			}
			midi.clear ();
			if (len > 0)
			{
				midi.addEvent (juce::MidiMessage::noteOn (1, 60 + b % 12, juce::uint8 (90)), 0);
				midi.addEvent (juce::MidiMessage::controllerEvent (1, 1 + b % 20, b * 5 % 128), len / 2);
				midi.addEvent (juce::MidiMessage::pitchWheel (1, 8192 + b * 100), len - 1);
			}
			head._pos.setBpm (90.0 + b);
			head._pos.setTimeInSamples (juce::int64 (b - 12) * 4800);

			// Values changed from another thread wait in the queues.
			proc.set_param_from_gui (ParamIds::mod_id (b % 8, 1), 0.2 + 0.01 * b);

			RtScope rt;
			// A host that automates on its audio thread.
			param_arr[4]->setValue (float (b) / 24.0f);
			param_arr[ParamIds::_nbr_registered - 1 - b]->setValue (0.5f);
			proc.processBlock (buf, midi);
		}
		proc.setPlayHead (nullptr);
	}
	PlatformFolders::set_roots (nullptr);
	base.deleteRecursively ();
}
