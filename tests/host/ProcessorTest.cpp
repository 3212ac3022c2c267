/*
 * Exercises PluginProcessor through processBlock with a test play head and a stereo sine buffer,
 * prepared at 48 kHz with 600-sample blocks. The tests check that bypass leaves audio untouched
 * and keeps queued parameter changes, which host tempos the engine accepts, and that a parameter
 * set from the processing thread becomes a modulator event instead of a queued change.
 */
#include "host/PluginProcessor.h"
#include "host/TestPlayHead.h"

#include "engine/desc/ParamIds.h"
#include "engine/graph/Value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{

class PluginProcessorRoad : public ::testing::Test
{
protected:
	void SetUp () override
	{
		_proc.setPlayHead (&_head);
		_proc.prepareToPlay (48000, 600);
		for (int chn = 0; chn < 2; ++chn)
		{
			for (int pos = 0; pos < _buf.getNumSamples (); ++pos)
			{
				// A nonzero signal with peak 0.25 means the bypass check compares real samples
				// rather than silence.
				_buf.setSample (chn, pos, 0.25f * float (std::sin (0.03 * pos)));
			}
		}
	}

	void process () { _proc.processBlock (_buf, _midi); }
	double tempo () { return _proc.use_engine ().find_value (ParamIds::_tempo)->get_val (); }

	PluginProcessor _proc;
	TestPlayHead _head;
	juce::AudioBuffer<float> _buf{ 2, 600 };
	juce::MidiBuffer _midi;
};

} // namespace

TEST_F (PluginProcessorRoad, BypassLeavesAudioAndQueuesAloneUntilItIsOff)
{
	_proc.getBypassParameter ()->setValue (1.0f);
	_proc.find_host_param (4)->setValue (0.25f);
	// The host change waits in the pending queue rather than reaching the engine at once.
	ASSERT_EQ (_proc.get_nbr_pending_params (), 1);

	const juce::AudioBuffer<float> before (_buf);
	process ();
	for (int chn = 0; chn < 2; ++chn)
	{
		for (int pos = 0; pos < 600; ++pos)
		{
			ASSERT_EQ (_buf.getSample (chn, pos), before.getSample (chn, pos));
		}
	}
	EXPECT_EQ (_proc.get_nbr_pending_params (), 1);

	_proc.getBypassParameter ()->setValue (0.0f);
	process ();
	EXPECT_EQ (_proc.get_nbr_pending_params (), 0);
	for (int chn = 0; chn < 2; ++chn)
	{
		for (int pos = 0; pos < 600; ++pos)
		{
			ASSERT_TRUE (std::isfinite (_buf.getSample (chn, pos)));
		}
	}
}

TEST_F (PluginProcessorRoad, FollowsAFinitePositiveHostTempoOnly)
{
	struct Case
	{
		double bpm;
		double expected;
	};
	// Order matters: the first case sets 140, and each rejected bpm after it must leave that value
	// in place.
	const Case case_arr[] = { { 140, 140 },
		                      { 0, 140 },
		                      { -90, 140 },
		                      { std::nan (""), 140 },
		                      { std::numeric_limits<double>::infinity (), 140 },
		                      { 93.5, 93.5 } };
	_head._pos.setIsPlaying (true);
	_head._pos.setTimeInSamples (-4800);
	for (const auto &c : case_arr)
	{
		_head._pos.setBpm (c.bpm);
		process ();
		EXPECT_EQ (tempo (), c.expected) << c.bpm;
	}
}

TEST_F (PluginProcessorRoad, AutomationOnTheAudioThreadSkipsTheQueue)
{
	process (); // this thread is the audio thread from now on
	_proc.find_host_param (20)->setValue (0.5f);
	EXPECT_EQ (_proc.get_nbr_pending_params (), 0);
	// The change shows up as one router modulator event instead.
	EXPECT_EQ (_proc.use_engine ().use_router ().use_modulator_list ().get_nbr_evt (), 1);
}
