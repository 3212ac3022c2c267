/*
 * A heavy patch is applied and rendered once outside any real-time scope. Inside the scope come a
 * burst setting every modulatable or event-generator parameter to its default, two hand-overs of
 * one modulation and one macro connection, and eight renders of 512 samples on two channels of
 * noise. The check on the output level after the scope shows that audio still came through.
 */
#include "RtScope.h"

#include "engine/engine/EngineRig.h"

#include "engine/connect/ConnectionChange.h"

#include <gtest/gtest.h>

// The engine's audio path with every modulator and macro connected: an event
// burst of a whole patch, connection hand-overs and rendering neither
// allocate, lock nor block.
TEST (EngineRenderRt, HeavyPatchBurstAndHandOverStayRealTime)
{
	EngineRig rig (2, 2, 48000, 512);
	HeavyPatch patch;
	patch.apply (rig._engine, true);
	NoiseGen noise;
	auto fill_input = [&]
	{
		for (int c = 0; c < 2; ++c)
		{
			for (int pos = 0; pos < 512; ++pos)
			{
				rig.chn (c)[pos] = noise (0.3f);
			}
		}
	};
	fill_input ();
	// This render runs before the scope opens, so only the blocks that follow are checked.
	rig.render (512);

	PluginEngine &e = rig._engine;
	const auto &m1 = patch._mod_arr[1];
	const auto &c2 = patch._macro_arr[2];
	{
		RtScope rt;
		for (const auto &node : e.use_param_map ())
		{
			const ParamRecord &rec = node.second;
			if (ParamIds::is_modulatable (rec.id) || ParamIds::is_evtgen (rec.id))
			{
				rig.set_param (rec.id, rec.def_val);
			}
		}
		// The amount goes to 0 here and to 0.9 below, so each connection is handed over twice with
		// four rendered blocks after each change.
		e.apply_modulation_change ({ &m1, m1.src_id, m1.dst_id, 0 });
		e.apply_macro_change ({ &c2, c2.src_id, c2.dst_id, 0, {} });
		for (int block = 0; block < 4; ++block)
		{
			fill_input ();
			rig.render (512);
		}
		e.apply_modulation_change ({ &m1, m1.src_id, m1.dst_id, 0.9 });
		e.apply_macro_change ({ &c2, c2.src_id, c2.dst_id, 1, c2.curve });
		for (int block = 0; block < 4; ++block)
		{
			fill_input ();
			rig.render (512);
		}
	}
	// A non-zero level on output channel 1 shows that the checked renders produced sound.
	EXPECT_GT (e.get_level (PluginEngine::Dir_OUT, 1), 0.f);
}
