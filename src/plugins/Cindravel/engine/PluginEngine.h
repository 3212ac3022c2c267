#pragma once

#include "engine/HostBuffer.h"
#include "engine/ParamRouter.h"
#include "engine/PluginModule.h"
#include "engine/desc/LfoModuleDesc.h"
#include "engine/filter/CindraveDsp.h"
#include "engine/mod/EventGenerator.h"
#include "engine/mod/ModulatorHostInterface.h"
#include "engine/mod/PluginModulator.h"
#include "engine/module/ProcInfo.h"
#include "engine/param/ParamStateSet.h"

#include "nuk/mem/AlignedBlocks.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class ParamDescInterface;
struct ParamEvent;

// The whole sound engine: the registry of every parameter, the filter
// module, the event generator and the eight modulators with their shared
// parameter states.
//
// Calling order: prepare (while no sub-block runs), then per
// sub-block of at most the prepared maximum block: process_values,
// apply_macros, process_modulation, process_dsp, as render_block does for a
// whole host block. Values posted between sub-blocks reach
// the modules in the next one, before that sub-block's connection events.
// Everything after prepare is audio-thread work that neither allocates nor
// locks; the maps of the registry may be read from any thread, the levels
// too.
class PluginEngine
: public PluginModule
, public ModulatorHostInterface
{
public:
	static constexpr int _nbr_modulators = ParamIds::_nbr_mod;
	static constexpr int _max_block_size = Output::_max_block_size;

	enum Dir
	{
		Dir_IN = 0,
		Dir_OUT
	};

	PluginEngine ();
	~PluginEngine () override;

	// nbr_in and nbr_out: 1 or 2 channels; max_block_size: at most
	// _max_block_size frames (more is taken as that). Resets every module
	// and the levels; allocates. latency is always set to 0.
	void prepare (int nbr_in, int nbr_out, double sample_freq, int max_block_size, int &latency);

	// The host's transport position, once per host block while it plays.
	void set_position (std::uint32_t pos) noexcept;

	// Stage 1: the macro connections.
	void apply_macros () noexcept;

	// Stage 2: copies the input (channels of chn_arr at frame pos), runs the
	// event generator, the modulations onto modulator parameters, the eight
	// modulators, then the modulations onto filter parameters. nbr_chn: the
	// channels chn_arr holds; only the prepared inputs are read.
	void process_modulation (const float *const chn_arr[], int nbr_chn, int nbr_spl, int pos) noexcept;

	// Stage 3: measures the input (the copy stage 2 made of the same slice,
	// or a new one), runs the filter, empties the event lists, writes the
	// output into buf at frame pos and measures it. nbr_chn as
	// for process_modulation; only the prepared channels are touched.
	void process_dsp (HostBuffer &buf, int nbr_chn, int nbr_spl, int pos) noexcept;

	// The block road: a whole host block in sub-blocks of at most the
	// prepared maximum (256 frames before prepare). Per sub-block the values
	// are processed, then sub_fnc (pos, len) runs (the host binding hands
	// that slice's MIDI on there), then the three stages. nbr_chn as for
	// process_modulation.
	template <class F>
	void render_block (HostBuffer &buf, int nbr_chn, int nbr_spl, F &&sub_fnc) noexcept (noexcept (sub_fnc (0, 0)))
	{
		const int sub_len = (_max_block > 0) ? _max_block : _max_block_size;
		for (int pos = 0; pos < nbr_spl; pos += sub_len)
		{
			const int len = std::min (sub_len, nbr_spl - pos);
			process_values ();
			sub_fnc (pos, len);
			apply_macros ();
			run_stages (buf, nbr_chn, len, pos);
		}
	}

	// The same road with nothing between the values and the stages, over
	// every prepared channel the buffer holds.
	void render_block (HostBuffer &buf, int nbr_spl) noexcept;

	// Post a native value for the owning module (see ParamRouter).
	void post_dsp_param (int id, double nat) noexcept { _router.post_dsp_param (id, nat); }
	void post_evtgen_param (int id, double nat) noexcept { _router.post_evtgen_param (id, nat); }
	void post_modulator_param (int id, double nat) noexcept { _router.post_modulator_param (id, nat); }

	// Posts to whichever module owns the id; ids no module owns (the macros,
	// their curves, the tempo, unregistered ids) are ignored.
	void post_param (int id, double nat) noexcept { _router.post_param (id, nat); }

	// RMS of the last sub-block; dir: Dir_IN or Dir_OUT, chn 0 or 1. 0 for
	// channels that are not prepared. Any thread.
	float get_level (int dir, int chn) const noexcept;

	void clear_event_lists () noexcept { _router.clear_event_lists (); }

	const CindraveDesc &use_dsp_desc () const noexcept { return _dsp.use_desc (); }
	ParamStateSet &use_dsp_state_set () noexcept { return _dsp.use_state_set (); }
	CindraveDsp &use_dsp () noexcept { return _dsp; }
	int get_nbr_modulators () const noexcept { return int (_mod_list.size ()); }
	PluginModulator &use_modulator (int m) noexcept { return *_mod_list[m]; }
	const ParamRouter &use_router () const noexcept { return _router; }

protected:
	// PluginModule
	void do_setup_params () override;

	// ModulatorHostInterface
	const LfoModuleDesc &do_use_modulator_desc () const noexcept override { return _mod_desc; }
	ParamStateSet &do_use_modulator_state_set () noexcept override { return _mod_state_set; }
	EventGenerator &do_use_event_generator () noexcept override { return _evtgen; }
	void do_register_monitor_output (int id, const Output &output) override;
	void do_register_mod_source (int id, const Output &output) override;

private:
	static constexpr int _max_nbr_buf = 4;

	void run_stages (HostBuffer &buf, int nbr_chn, int nbr_spl, int pos) noexcept;
	// Copies the prepared inputs of the slice; returns how many it copied.
	int copy_input (const float *const chn_arr[], int nbr_chn, int nbr_spl, int pos) noexcept;
	// The stages after the copy; nbr_spl within the prepared maximum,
	// nbr_copied: the channels copy_input copied of this slice.
	void run_modulation (int nbr_spl) noexcept;
	void run_dsp (HostBuffer &buf, int nbr_chn, int nbr_spl, int pos, int nbr_copied) noexcept;
	bool apply_modulator_events (const ProcInfo &proc) noexcept;
	bool is_neutral_repeat (const ParamEvent &evt, int m, int k) const noexcept;
	void set_level (int dir, int chn, float val) noexcept;
	void measure_input (HostBuffer &buf, int nbr_in, int nbr_copied, int nbr_spl, int pos) noexcept;
	static float copy_and_measure (float dst_ptr[], const float src_ptr[], int nbr_spl, bool measure_flag) noexcept;
	static float measure (const float src_ptr[], int nbr_spl) noexcept;
	// Two channels in one pass, each level as copy_and_measure and measure
	// give it; nbr_spl at least 1.
	static void copy_and_measure_pair (float *const dst_arr[2], const float *const src_arr[2], int nbr_spl,
	                                   float level_arr[2]) noexcept;
	static void measure_pair (const float *const src_arr[2], int nbr_spl, float level_arr[2]) noexcept;

	const LfoModuleDesc _mod_desc;
	ParamStateSet _mod_state_set;
	CindraveDsp _dsp;
	EventGenerator _evtgen;
	ParamRouter _router;
	std::vector<std::shared_ptr<ParamDescInterface>> _own_desc_list; // tempo, macro values and curves

	std::array<std::atomic<float>, 4> _level_arr{};

	// Some modulator's waveform may have changed since the onset detector
	// was last switched for them.
	bool _waveform_changed_flag = true;

	// By shared-set index: the sub-block's event that apply_modulator_events
	// left out as a repeat (at most one event of its modulator, so one per
	// index), for the notices after the modulators ran.
	std::vector<std::uint8_t> _repeat_flag_arr;

	int _nbr_in = 0;
	int _nbr_out = 0;
	int _max_block = 0;
	nuk::mem::AlignedBlocks _buf_blocks;
	std::array<float *, _max_nbr_buf> _in_ptr_arr{};
	std::array<float *, _max_nbr_buf> _out_ptr_arr{};
	// The slice process_modulation last copied into the inputs: process_dsp
	// of the same slice only measures it. Forgotten once used.
	const void *_in_copy_src = nullptr;
	int _in_copy_pos = 0;
	int _in_copy_len = 0;
	int _in_copy_nbr_chn = 0;
	std::array<float *, 1> _mod_buf_ptr_arr{};
	// The modulators' ProcInfo without the events, for a sub-block whose
	// events were applied for them; set up by prepare.
	ProcInfo _quiet_mod_proc;

	// Last, so the modulators go first: the shared states and the event
	// generator keep pointers into them.
	std::vector<std::unique_ptr<PluginModulator>> _mod_list;
};
