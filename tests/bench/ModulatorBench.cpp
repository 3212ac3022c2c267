/*
 * Times the modulation stage alone: a host object owning one event generator and one
 * PluginModulator per modulator slot, answering every modulator's host calls with the same
 * description, state set and event generator. Each run feeds a 256-frame sine buffer to the event
 * generator first, then to every modulator in order. The constructor sets every modulator's
 * waveform through events in one first run; timed runs carry no events. The benchmark argument
 * picks the waveform, and the counter reports the real-time factor.
 */
#include "engine/desc/LfoModuleDesc.h"
#include "engine/desc/ParamIds.h"
#include "engine/graph/Output.h"
#include "engine/mod/EventGenerator.h"
#include "engine/mod/ModulatorHostInterface.h"
#include "engine/mod/PluginModulator.h"
#include "engine/module/ParamEvent.h"
#include "engine/module/ProcInfo.h"
#include "engine/param/ParamStateSet.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{

// The modulation stage without the engine: the event generator and eight
// modulators on one shared state set, at 48 kHz in blocks of 256.
class ModStage : public ModulatorHostInterface
{
public:
	explicit ModStage (int waveform)
	{
		for (int m = 0; m < ParamIds::_nbr_mod; ++m)
		{
			// Each modulator is built with this object as its host and its slot index m.
			_mods.push_back (std::make_unique<PluginModulator> (*this, m));
		}
		int latency = 0;
		_evtgen.reset (48000, 256, latency);
		for (auto &mod : _mods)
		{
			mod->reset (48000, 256, latency);
		}
		for (int m = 0; m < ParamIds::_nbr_mod; ++m)
		{
			// Modulator m's waveform id is m times the per-modulator parameter count plus the
			// waveform offset; the shared description is indexed by that id at the next steps.
			const int index = m * ParamIds::_mod_nbr_param + LfoModuleDesc::Param_WAVEFORM;
			ParamEvent evt;
			evt.type = ParamEvent::Type_SET_PARAM;
			evt.index = index;
			evt.val = float (_desc.use_desc_set ().use_desc (0, index).conv_nat_to_nrm (waveform));
			_evt_arr.push_back (evt);
		}
		// Pointers are taken only after _evt_arr is complete, since a later push_back could move
		// its elements.
		for (const auto &e : _evt_arr)
		{
			_evt_ptr_arr.push_back (&e);
		}
		_buf.resize (256);
		for (std::size_t i = 0; i < _buf.size (); ++i)
		{
			_buf[i] = float (std::sin (double (i) * 0.1) * 0.5);
		}
		// The first run delivers the waveform events, so timed runs start from the chosen shape.
		run (true);
	}

	// Clearing in the body destroys the modulators before any member, while the host objects they
	// were built with still exist.
	~ModStage () override { _mods.clear (); }

	void run (bool evt_flag = false) noexcept
	{
		const float *src_arr[1] = { _buf.data () };
		ProcInfo proc;
		proc.src_arr = src_arr;
		proc.nbr_chn_in = 1;
		proc.nbr_spl = int (_buf.size ());
		_evtgen.process_block (proc);
		// Events are attached only after the generator has run, so they reach the modulators
		// alone.
		if (evt_flag)
		{
			proc.evt_arr = _evt_ptr_arr.data ();
			proc.nbr_evt = int (_evt_ptr_arr.size ());
		}
		for (auto &mod : _mods)
		{
			mod->process_block (proc);
		}
	}

	double out () const noexcept { return _mods[0]->get_output (0)->read (); }

protected:
	const LfoModuleDesc &do_use_modulator_desc () const noexcept override { return _desc; }
	ParamStateSet &do_use_modulator_state_set () noexcept override { return _state_set; }
	EventGenerator &do_use_event_generator () noexcept override { return _evtgen; }
	void do_register_monitor_output (int, const Output &) override {}
	void do_register_mod_source (int, const Output &) override {}

private:
	LfoModuleDesc _desc;
	ParamStateSet _state_set;
	EventGenerator _evtgen;
	std::vector<std::unique_ptr<PluginModulator>> _mods;
	std::vector<ParamEvent> _evt_arr;
	std::vector<const ParamEvent *> _evt_ptr_arr;
	std::vector<float> _buf;
};

void ModulationStage (benchmark::State &state)
{
	ModStage stage (int (state.range (0)));
	for (auto _ : state)
	{
		stage.run ();
		benchmark::DoNotOptimize (stage.out ());
	}
	// Real-time factor: frames processed per second over 48000.
	state.counters["x_realtime"] = benchmark::Counter (256.0 / 48000.0, benchmark::Counter::kIsIterationInvariantRate);
}

} // namespace

// Each argument is a natural waveform value, converted to normalised form at construction.
BENCHMARK (ModulationStage)->Arg (0)->Arg (8)->Arg (10)->Arg (11)->Arg (12);
