#pragma once

#include "engine/desc/LfoModuleDesc.h"
#include "engine/desc/ParamIds.h"
#include "engine/graph/Output.h"
#include "engine/mod/EventGenerator.h"
#include "engine/mod/ModulatorHostInterface.h"
#include "engine/mod/PluginModulator.h"
#include "engine/module/ParamEvent.h"
#include "engine/module/ProcInfo.h"
#include "engine/param/ParamStateSet.h"

#include <map>
#include <memory>
#include <vector>

// Stands in for the engine: the shared description and states, the event
// generator and the two output maps, with the modulators built on them.
class ModTestHost : public ModulatorHostInterface
{
public:
	explicit ModTestHost (int nbr_mod = ParamIds::_nbr_mod)
	{
		for (int m = 0; m < nbr_mod; ++m)
		{
			mods.push_back (std::make_unique<PluginModulator> (*this, m));
		}
		evt_ptr_arr.reserve (1024);
		evt_arr.reserve (1024);
	}

	~ModTestHost () override { mods.clear (); }

	// After a reset the envelopes' clean request re-notifies every
	// parameter in the first block, so the second block applies them all
	// again (the LFO restarts at its phase offset there). settle runs
	// these two blocks.
	void prepare (double fs, int max_blk = 256)
	{
		int latency = 0;
		evtgen.reset (fs, max_blk, latency);
		for (auto &mod : mods)
		{
			mod->reset (fs, max_blk, latency);
		}
		clear_events ();
	}

	void settle ()
	{
		const float zero[2] = { 0, 0 };
		process (zero, 1);
		process (zero, 1);
	}

	// Posts a native value for parameter k of modulator m.
	void post (int m, int k, double nat)
	{
		const int index = m * ParamIds::_mod_nbr_param + k;
		const double nrm = desc.use_desc_set ().use_desc (0, index).conv_nat_to_nrm (nat);
		post_nrm (index, float (nrm));
	}

	void post_nrm (int index, float nrm)
	{
		ParamEvent evt;
		evt.type = ParamEvent::Type_SET_PARAM;
		evt.index = index;
		evt.val = nrm;
		evt_arr.push_back (evt);
		evt_ptr_arr.clear ();
		for (const auto &e : evt_arr)
		{
			evt_ptr_arr.push_back (&e);
		}
	}

	void clear_events () noexcept
	{
		evt_arr.clear ();
		evt_ptr_arr.clear ();
	}

	// One sub-block of the modulation stage: the event generator on src,
	// then every modulator with src as its input. Events are consumed.
	void process (const float *src, int nbr_spl) noexcept
	{
		const float *src_arr[1] = { src };
		ProcInfo evt_proc;
		evt_proc.src_arr = src_arr;
		evt_proc.nbr_chn_in = 1;
		evt_proc.nbr_spl = nbr_spl;
		if (evtgen_flag)
		{
			evtgen.process_block (evt_proc);
		}

		ProcInfo proc;
		proc.src_arr = src_arr;
		proc.nbr_chn_in = 1;
		proc.nbr_spl = nbr_spl;
		proc.evt_arr = evt_ptr_arr.empty () ? nullptr : evt_ptr_arr.data ();
		proc.nbr_evt = int (evt_ptr_arr.size ());
		for (auto &mod : mods)
		{
			mod->process_block (proc);
		}
		clear_events ();
	}

	double out (int m, int index) const noexcept { return mods[std::size_t (m)]->get_output (index)->read (); }

	// Off: the test plays the event generator's part by calling the
	// envelopes' on_trigger itself.
	bool evtgen_flag = true;

	LfoModuleDesc desc;
	ParamStateSet state_set;
	EventGenerator evtgen;
	std::map<int, const Output *> monitor_map;
	std::map<int, const Output *> mod_source_map;
	std::vector<std::unique_ptr<PluginModulator>> mods;
	std::vector<ParamEvent> evt_arr;
	std::vector<const ParamEvent *> evt_ptr_arr;

protected:
	const LfoModuleDesc &do_use_modulator_desc () const noexcept override { return desc; }
	ParamStateSet &do_use_modulator_state_set () noexcept override { return state_set; }
	EventGenerator &do_use_event_generator () noexcept override { return evtgen; }
	void do_register_monitor_output (int id, const Output &output) override { monitor_map[id] = &output; }
	void do_register_mod_source (int id, const Output &output) override { mod_source_map[id] = &output; }
};
