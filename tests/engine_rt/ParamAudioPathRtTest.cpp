/*
 * The first test proves that RtScope catches a real-time violation: a malloc inside the scope
 * kills the process with a report matching "Real-time violation". The second test builds a
 * modulator parameter set whose per-parameter observers feed four group flags that cascade into
 * one module flag. It then reads a block of events, ticks the set and reads values four times
 * inside the scope, and runs descriptor conversions and Value updates there too. The values read
 * are summed so the work has an observable result.
 */
#include "RtScope.h"

#include "engine/desc/LfoModuleDesc.h"
#include "engine/desc/ParamTable.h"
#include "engine/graph/Value.h"
#include "engine/module/ParamEvent.h"
#include "engine/module/ProcInfo.h"
#include "engine/param/ParamEventReader.h"
#include "engine/param/ParamStateSet.h"

#include "nuk/util/NotificationFlagCascadeSingle.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <vector>

TEST (RtScopeDeathTest, CatchesAnAllocation)
{
	EXPECT_DEATH (
	    {
		    // Through a volatile pointer, so the call cannot be elided.
		    void *(*volatile alloc_fnc) (std::size_t) = &std::malloc;
		    RtScope rt;
		    std::free (alloc_fnc (16));
	    },
	    "Real-time violation");
}

TEST (ParamAudioPathRt, EventsTicksAndValuesAllocateNothing)
{
	// A module-like set-up: the shared modulator set with group flags that
	// cascade into a module flag.
	const LfoModuleDesc desc;
	ParamStateSet set;
	set.init (0, desc.use_desc_set ());
	set.init (0, desc.use_desc_set ());
	nuk::util::NotificationFlagCascadeSingle module_flag;
	std::array<nuk::util::NotificationFlagCascadeSingle, 4> group_arr;
	for (auto &g : group_arr)
	{
		// Each group flag notifies the single module flag.
		g.add_observer (module_flag);
	}
	for (int index = 0; index < set.get_nbr_param (); ++index)
	{
		set.set_nat (desc.use_desc_set (), index, LfoModuleDesc::get_default (index % 74));
		// Parameters are spread round-robin over the four groups: index 0 and 4 go to group 0,
		// index 5 goes to group 1.
		set.add_observer (index, group_arr[index % group_arr.size ()]);
	}
	ParamEventReader reader;
	reader.init (set);

	std::vector<ParamEvent> evt_arr;
	for (int i = 0; i < 64; ++i)
	{
		// Parameter indices step by 37 modulo 592, so the 64 events land on scattered indices and
		// the values run from 0 up to 63/64.
		evt_arr.push_back ({ 0, ParamEvent::Type_SET_PARAM, 0, 0, (i * 37) % 592, float (i) / 64 });
	}
	evt_arr.push_back ({ 0, ParamEvent::Type_REQUEST, 1, 1, 0, 0 });
	evt_arr.push_back ({ 0, ParamEvent::Type_SET_PARAM, 0, 0, 9999, 0.5f });
	// The pointers point into evt_arr, so that vector must not grow after this loop.
	std::vector<const ParamEvent *> ptr_arr;
	for (const auto &e : evt_arr)
	{
		ptr_arr.push_back (&e);
	}
	ProcInfo proc;
	proc.evt_arr = ptr_arr.data ();
	proc.nbr_evt = int (ptr_arr.size ());
	proc.nbr_spl = 256;

	const ParamTable table;
	cr::Value val (0.5);
	Value val_ar (0.5, false);
	double sum = 0;

	{
		RtScope rt;

		// Setting the sample rate and cleaning happen inside the scope, so they are checked too.
		set.set_sample_freq (48000);
		set.clean ();
		for (int blk = 0; blk < 4; ++blk)
		{
			reader.read_events (proc);
			set.tick (proc.nbr_spl);
			for (int index = 0; index < set.get_nbr_param (); index += 7)
			{
				sum += set.get_nat (index) + set.get_nat_target (index);
			}
			// The module flag is cleared after each block, so each block starts with the cascade
			// reset.
			module_flag.clear ();
		}
		set.apply_clean_request ();

		// The engine's posting and modulation stages convert and clamp on
		// the audio thread.
		for (int pos = 0; pos < table.get_nbr_entries (); ++pos)
		{
			const ParamDescInterface &d = *table.use_entry (pos).desc_ptr;
			const double nrm = d.conv_nat_to_nrm (table.use_entry (pos).def);
			sum += d.conv_nrm_to_nat (nrm) + d.apply_modulation (d.get_nat_min (), 0.25);
		}

		val.process ();
		val.set_mod (0.25);
		val.set_macro (-0.25);
		val.set_val (0.75);
		val_ar.set_block_size (64);
		val_ar.process ();
		val_ar.set_val (1.5);
		sum += val.get_val () + val.get_mod () + val.get_macro () + val_ar.get_output (0)->read (255);
	}

	// The REQUEST event read inside the scope is expected to leave a clean request in the reader.
	EXPECT_TRUE (reader.has_clean_request ());
	EXPECT_NE (sum, 0);
}
