/*
 * Runs the display readers on a second thread against a live engine and checks that every reading
 * stays in range while audio renders. Before that thread starts, the test binds three scopes to
 * parameter values, four meters (two dir values by two channels), and one viewer per modulator to
 * its value and phase monitors. The main thread then renders noise through the heavy patch with
 * macros while the reader thread loops over every reader, and an atomic flag stops it.
 */
#include "engine/engine/EngineRig.h"

#include "gui/displays/readers/MeterReader.h"
#include "gui/displays/readers/ScopeReader.h"
#include "gui/displays/readers/ViewerReader.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

// The displays tick on the message thread while the audio thread renders:
// the scope reads values and sums, the meters the levels, the viewers the
// modulators' outputs, and none of it may race with the engine.
TEST (DisplayReadersThreaded, ReadersTickWhileTheEngineRenders)
{
	EngineRig rig (2, 2, 48000, 512);
	HeavyPatch patch;
	// true selects the patch's macro variant, as the HEAVY_MACROS engine benchmark does.
	patch.apply (rig._engine, true);
	const PluginEngine &e = rig._engine;

	std::vector<ScopeReader> scope_list (3);
	const int scope_id_arr[3] = { CindraveDesc::Param_CUTOFF, ParamIds::mod_id (1, LfoModuleDesc::Param_PERIOD_S),
		                          ParamIds::mod_id (0, LfoModuleDesc::Param_PERIOD_BEATS) };
	for (int k = 0; k < 3; ++k)
	{
		scope_list[k].set_target (e.find_desc (scope_id_arr[k]), e.find_value (scope_id_arr[k]));
		// ASSERT returns from the test here, before any thread exists, if a target could not be
		// bound.
		ASSERT_TRUE (scope_list[k].can_read ());
	}
	std::vector<MeterReader> meter_list;
	for (int dir = 0; dir < 2; ++dir)
	{
		for (int chn = 0; chn < 2; ++chn)
		{
			meter_list.emplace_back (dir, chn, 0.707f, 4);
		}
	}
	std::vector<ViewerReader> viewer_list;
	for (int m = 0; m < ParamIds::_nbr_mod; ++m)
	{
		const int base = ParamIds::mod_source_id (m);
		const ViewerReader::Scale scale_arr[3] = { ViewerReader::Scale::LFO, ViewerReader::Scale::ADSR,
			                                       ViewerReader::Scale::FOLLOWER };
		// m % 3 cycles through LFO, ADSR and FOLLOWER, so with more than three modulators each
		// scale is read more than once.
		viewer_list.emplace_back (scale_arr[m % 3]);
		viewer_list.back ().set_outputs (e.find_monitor_output (ParamIds::mod_value_monitor_id (base)),
		                                 e.find_monitor_output (ParamIds::mod_phase_monitor_id (base)));
		viewer_list.back ().set_phase_offset (0.25);
		ASSERT_TRUE (viewer_list.back ().can_read ());
	}

	std::atomic<bool> run_flag{ true };
	std::atomic<int> nbr_ticks{ 0 };
	std::thread displays (
	    [&]
	    {
		    // Failures are gathered into one flag and checked once after the loop, so a bad
		    // reading doesn't stop the reader thread mid-tick.
		    bool ok_flag = true;
		    while (run_flag.load ())
		    {
			    for (const auto &scope : scope_list)
			    {
				    const float s = scope.read_sample ();
				    ok_flag = ok_flag && s >= 0 && s <= 1;
			    }
			    for (auto &meter : meter_list)
			    {
				    meter.read (e);
				    ok_flag = ok_flag && meter.get_shown_level () >= 0 && meter.get_shown_level () <= 1;
			    }
			    for (auto &viewer : viewer_list)
			    {
				    float old_marker = 0;
				    viewer.read (old_marker);
				    ok_flag = ok_flag && viewer.get_marker () >= 0 && viewer.get_marker () <= 1;
				    ok_flag = ok_flag && std::isfinite (viewer.get_dot_ratio ());
			    }
			    nbr_ticks.fetch_add (1);
		    }
		    EXPECT_TRUE (ok_flag);
	    });

	NoiseGen noise;
	// Renders at least 200 blocks and keeps going until the reader thread has done 10 ticks, so
	// even a slow reader overlaps with rendering.
	for (int block = 0; block < 200 || nbr_ticks.load () < 10; ++block)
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
	// The thread is stopped and joined before the readers and the rig go out of scope, since its
	// lambda holds references to them.
	run_flag = false;
	displays.join ();
	EXPECT_GE (nbr_ticks.load (), 10);
}
