#include "engine_rt/RtScope.h"
#include "host/TestPlayHead.h"

#include "host/PluginProcessor.h"

#include "engine/desc/ParamIds.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>
#include <vector>

// The processor's audio road under RealtimeSanitizer: queued value and
// connection changes from a whole patch, a tempo change, and host
// automation arriving on the audio thread itself, some through the edit
// controller, which a host may call there too while many of its other
// threads are on that road.
TEST (ProcessBlockRt, DrainsAndAutomationNeitherAllocateNorLock)
{
	PluginProcessor proc;
	TestPlayHead head;
	head._pos.setIsPlaying (true);
	head._pos.setTimeInSamples (-4800);
	head._pos.setBpm (133);
	proc.setPlayHead (&head);
	proc.prepareToPlay (48000, 600);
	juce::AudioBuffer<float> buf (2, 600);
	juce::MidiBuffer midi;
	buf.clear ();

	// A whole patch waits in the queues.
	for (int m = 0; m < 8; ++m)
	{
		for (int dst = 0; dst <= 10; ++dst)
		{
			proc.set_modulation_connection (ParamIds::mod_id (m, 0), dst, 0.1);
		}
	}
	proc.set_macro_connection (607, 4, 0.5, WavePath{ 2, 0.1, 0.9 });
	for (auto *param_ptr : proc.getParameters ())
	{
		param_ptr->setValue (0.3f);
	}
	proc.getBypassParameter ()->setValue (0.0f);

	// As many as leave the places kept free exactly: one more that added
	// places would allocate.
	constexpr int nbr_roads = 24;
	std::promise<void> roads_left;
	const std::shared_future<void> roads_left_future = roads_left.get_future ().share ();
	std::vector<std::promise<void>> entered_list (nbr_roads);
	std::vector<std::thread> road_list;
	for (auto &entered : entered_list)
	{
		road_list.emplace_back (
		    [&proc, &entered, roads_left_future]
		    {
			    const EditControllerLink::ControllerRoad road (&proc);
			    entered.set_value ();
			    roads_left_future.wait ();
		    });
		entered.get_future ().wait ();
	}

	{
		RtScope rt;
		proc.processBlock (buf, midi);
		head._pos.setBpm (90);
		for (int blk = 0; blk < 8; ++blk)
		{
			proc.find_host_param (4)->setValue (0.1f * float (blk));
			proc.find_host_param (ParamIds::mod_id (1, 2))->setValue (0.5f);
			{
				const EditControllerLink::ControllerRoad road (&proc);
				proc.find_host_param (5)->setValue (0.1f * float (blk));
			}
			proc.processBlock (buf, midi);
		}
	}
	roads_left.set_value ();
	for (auto &t : road_list)
	{
		t.join ();
	}
	SUCCEED ();
}
