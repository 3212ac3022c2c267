#include "engine_rt/RtScope.h"
#include "host/TempRoots.h"
#include "host/TestPlayHead.h"

#include "gui/frame/CindraveGui.h"
#include "gui/sections/GlobalSection.h"
#include "host/PluginEditor.h"
#include "host/PluginProcessor.h"

#include "engine/desc/LfoModuleDesc.h"
#include "engine/desc/ParamIds.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

// With the editor open, what the audio thread tells it (host automation
// arriving on that thread, a tempo change and the tempo-synced times it
// recomputes) neither allocates nor locks there: it waits in the mailbox
// until the editor's tick on the message thread.
TEST (ProcessBlockRt, AnOpenEditorTakesNothingFromTheAudioThread)
{
	juce::ScopedJuceInitialiser_GUI gui_init;
	TempRoots roots;
	PluginProcessor proc;
	std::unique_ptr<juce::AudioProcessorEditor> editor_uptr (proc.createEditor ());
	auto &editor = dynamic_cast<PluginEditor &> (*editor_uptr);

	TestPlayHead head;
	head._pos.setIsPlaying (true);
	head._pos.setBpm (120);
	proc.setPlayHead (&head);
	proc.prepareToPlay (48000, 512);
	juce::AudioBuffer<float> buf (2, 512);
	juce::MidiBuffer midi;
	buf.clear ();
	const int lfo_switch = ParamIds::mod_id (0, LfoModuleDesc::Param_PERIOD_SWITCH);
	const int lfo_beats = ParamIds::mod_id (0, LfoModuleDesc::Param_PERIOD_BEATS);
	proc.find_host_param (lfo_switch)->setValue (1.0f);
	proc.processBlock (buf, midi);

	{
		RtScope rt;
		head._pos.setBpm (90);
		for (int blk = 0; blk < 8; ++blk)
		{
			proc.find_host_param (ParamIds::dsp_id (4))->setValue (0.1f * float (blk));
			proc.find_host_param (lfo_beats)->setValue (0.05f * float (blk));
			proc.processBlock (buf, midi);
		}
	}
	editor.deliver_pending ();
	EXPECT_EQ (editor.use_gui ().use_global_section ().get_tempo (), 90);
	editor_uptr.reset ();
}
