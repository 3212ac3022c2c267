/*
 * Renders 200 blocks of noise through a heavy patch on the main thread while one thread reads
 * levels, values and monitor and modulation outputs and another keeps setting the cutoff and macro
 * values, then checks that every sum read stays finite.
 */
#include "EngineRig.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

// What other threads do while the audio thread renders: the editor reads
// levels, values, sums and monitor outputs; host automation sets values.
TEST (PluginEngineThreaded, RegistryReadsAndValueWritesRaceWithRendering)
{
	EngineRig rig (2, 2, 48000, 512);
	HeavyPatch patch;
	patch.apply (rig._engine, true);
	const PluginEngine &e = rig._engine;
	std::atomic<bool> run_flag{ true };

	std::thread reader (
	    [&]
	    {
		    double acc = 0;
		    while (run_flag.load ())
		    {
			    acc += e.get_level (PluginEngine::Dir_IN, 0) + e.get_level (PluginEngine::Dir_OUT, 1);
			    for (const auto &node : e.use_value_map ())
			    {
				    acc += node.second->get_val () + node.second->get_mod () + node.second->get_macro ();
			    }
			    for (const auto &node : e.use_monitor_map ())
			    {
				    acc += node.second->read (0);
			    }
			    for (const auto &node : e.use_mod_output_map ())
			    {
				    acc += node.second->read (0);
			    }
		    }
		    // A single NaN or infinity from any read during rendering would make the whole sum
		    // non-finite.
		    EXPECT_TRUE (std::isfinite (acc));
	    });
	std::thread automation (
	    [&]
	    {
		    int k = 0;
		    while (run_flag.load ())
		    {
			    // The cutoff steps from 200 to 4950 in steps of 50, and macro_val_id(0) to (3)
			    // take turns being set to 0 to 0.9.
			    rig._engine.find_value (CindraveDesc::Param_CUTOFF)->set_val (200 + (k % 100) * 50);
			    rig._engine.find_value (ParamIds::macro_val_id (k % 4))->set_val ((k % 10) * 0.1);
			    ++k;
		    }
	    });

	NoiseGen noise;
	for (int block = 0; block < 200; ++block)
	{
		for (int c = 0; c < 2; ++c)
		{
			for (int pos = 0; pos < 512; ++pos)
			{
				rig.chn (c)[pos] = noise (0.3f);
			}
		}
		rig.render (512);
	}
	// The threads are joined before the last level read, so that read no longer races with them.
	run_flag = false;
	reader.join ();
	automation.join ();
	EXPECT_TRUE (std::isfinite (e.get_level (PluginEngine::Dir_OUT, 0)));
}
