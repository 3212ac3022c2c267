/*
 * Times one filter module's process_block on its own. Setup resets the module, switches it to
 * stereo and delivers a batch of parameter events in a single untimed block. The timed loop then
 * reprocesses the same fixed random input with no events, so only steady-state processing is
 * measured. Afterward it reports the real-time factor and the active band count read back from the
 * module's tap stage.
 */
#include "engine/filter/CindraveDsp.h"
#include "engine/module/ParamEvent.h"
#include "engine/module/ProcInfo.h"
#include "engine/param/ParamDescInterface.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace
{

// The filter module alone, 48 kHz stereo, 16 bands with a band delay and
// the saturation after the mix, 256-frame blocks. "rtf" is the real-time
// factor: seconds of audio rendered per second of wall time.
void bm_filter_module (benchmark::State &state)
{
	constexpr double fs = 48000;
	constexpr int blk_len = 256;
	auto dsp_uptr = std::make_unique<CindraveDsp> ();
	CindraveDsp &dsp = *dsp_uptr;
	int latency = 0;
	dsp.reset (fs, blk_len, latency);
	dsp.set_stereo (true, true);

	std::vector<ParamEvent> evt_arr;
	// Events carry normalised values, so each natural value goes through the module's own
	// parameter description first. evt_arr must not grow once pointers into it are taken below, or
	// a reallocation would move the events they point to.
	const auto post = [&] (int index, double nat)
	{
		ParamEvent evt;
		evt.type = ParamEvent::Type_SET_PARAM;
		evt.index = index;
		evt.val = float (dsp.use_desc ().use_param_desc (0, index).conv_nat_to_nrm (nat));
		evt_arr.push_back (evt);
	};
	post (CindraveDesc::Param_BAND_COUNT, 16);
	post (CindraveDesc::Param_CUTOFF, 750);
	post (CindraveDesc::Param_BAND_WIDTH, 2);
	post (CindraveDesc::Param_BAND_DELAY, 10);
	post (CindraveDesc::Param_ROUTING, 1);
	post (CindraveDesc::Param_DISTO_GAIN, 4);
	post (CindraveDesc::Param_RESO, 3);
	std::vector<const ParamEvent *> evt_ptr_arr;
	for (const auto &evt : evt_arr)
	{
		evt_ptr_arr.push_back (&evt);
	}

	// Static keeps the two 256-frame buffers off the stack, and the fixed seed gives identical
	// input on every run.
	alignas (16) static float in[2][blk_len];
	alignas (16) static float out[2][blk_len];
	std::mt19937 rnd (1);
	std::uniform_real_distribution<float> dist (-0.5f, 0.5f);
	for (auto &chn : in)
	{
		for (auto &x : chn)
		{
			x = dist (rnd);
		}
	}

	float *const dst_ptr_arr[2] = { out[0], out[1] };
	const float *const src_ptr_arr[2] = { in[0], in[1] };
	ProcInfo proc;
	proc.dst_arr = dst_ptr_arr;
	proc.src_arr = src_ptr_arr;
	proc.nbr_chn_in = 2;
	proc.nbr_chn_out = 2;
	proc.nbr_spl = blk_len;
	proc.evt_arr = evt_ptr_arr.data ();
	proc.nbr_evt = int (evt_ptr_arr.size ());
	dsp.clean_quick ();
	// This untimed block applies the queued events; clearing the event list afterward keeps the
	// timed blocks from applying them again.
	dsp.process_block (proc);
	proc.evt_arr = nullptr;
	proc.nbr_evt = 0;

	for (auto _ : state)
	{
		dsp.process_block (proc);
		benchmark::DoNotOptimize (out[0][0]);
		benchmark::ClobberMemory ();
	}

	const double nbr_spl = double (state.iterations ()) * blk_len;
	state.counters["rtf"] = benchmark::Counter (nbr_spl / fs, benchmark::Counter::kIsRate);
	state.counters["bands"] = dsp.use_tap_stage ().get_active_count ();
}

} // namespace

BENCHMARK (bm_filter_module);
