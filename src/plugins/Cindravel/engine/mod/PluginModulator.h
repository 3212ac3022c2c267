#pragma once

#include "engine/desc/LfoModuleDesc.h"
#include "engine/graph/Processor.h"
#include "engine/mod/EnvAdsr.h"
#include "engine/mod/EnvFollower.h"
#include "engine/mod/LfoModule.h"
#include "engine/module/PluginInterface.h"
#include "engine/module/ProcInfo.h"
#include "engine/param/ParamStateSet.h"

#include "nuk/util/NotificationFlag.h"
#include "nuk/util/NotificationFlagCascadeSingle.h"

#include <array>
#include <cstdint>

class ModulatorHostInterface;

// Modulation source m (0...7): an LFO, an ADSR envelope and an envelope
// follower, the waveform parameter choosing which one drives output 0
// (0...1); the LFO runs every block, an envelope while output 0 plays it.
// A block with nothing to take only steps the LFO and the envelope that
// plays. Output 1 is the LFO's phase. The parameters
// live in the shared modulator state set (ParamIds::mod_param_index);
// construction enters the defaults and registers output 0 as monitor and
// modulation source under ParamIds::mod_source_id (m) and output 1 as the
// monitor under the id of the modulator's phase offset. Final, so that the
// engine's calls through its list go straight to the modulator.
class PluginModulator final
: public PluginInterface
, public Processor
{
public:
	PluginModulator (ModulatorHostInterface &host, int mod_index);

	// PluginInterface::process_block, called without the table look-up and
	// with the choice of the path in the caller's loop.
	int process_block (const ProcInfo &proc) noexcept
	{
		const bool quiet_flag = (proc.nbr_evt == 0 && ! _flag_module.get_state () && _state_set_ptr->is_settled ());
		if (_lfo_only_flag && quiet_flag)
		{
			return process_block_lfo (proc);
		}
		if (_envelope_only_flag && quiet_flag)
		{
			return process_block_envelope (proc);
		}
		return process_block_full (proc);
	}

	// process_block for a block without events while the shared set is
	// settled, which it then stays through the modulators' blocks (none of
	// them sets a state, and their ticks find nothing): the engine asks the
	// set once for all eight.
	int process_block_settled (const ProcInfo &proc) noexcept
	{
		if (! _flag_module.get_state ())
		{
			if (_lfo_only_flag)
			{
				return process_block_lfo (proc);
			}
			if (_envelope_only_flag)
			{
				return process_block_envelope (proc);
			}
		}
		return process_block_full (proc);
	}

	// Host transport position in frames; moves the LFO.
	void set_position (std::uint32_t pos) noexcept;

	ParamStateSet &use_state_set () noexcept { return *_state_set_ptr; }
	int get_waveform () const noexcept { return _waveform; }
	// The waveform the next update selects: the one the events applied so
	// far ask for.
	int get_next_waveform () const noexcept;
	// Whether telling the modulator that its parameter k (LfoModuleDesc
	// entry) was set again to the value it holds would change nothing: no
	// update waits beyond k's own group, and that group, read again now and
	// once more at the next block, sets exactly what the modulator holds.
	// The engine then leaves such a repeat out.
	bool accepts_repeat (int k) const noexcept;

	const LfoModule &use_lfo () const noexcept { return _lfo; }
	const EnvAdsr &use_env_adsr () const noexcept { return _env_adsr; }
	const EnvFollower &use_env_follower () const noexcept { return _env_follower; }

protected:
	// PluginInterface
	int do_get_state () const noexcept override { return _state; }
	double do_get_param_val (int index) const noexcept override;
	void do_reset (double sample_freq, int max_block_size, int &latency) override;
	void do_clean_quick () noexcept override {}
	int do_process_block (const ProcInfo &proc) noexcept override;

	// Processor: everything happens in process_block.
	void do_process () noexcept override {}

private:
	enum Group : int
	{
		Group_TIMING = 0, // G0: period, gain
		Group_SHAPING,    // G1: chaos, phase distortion
		Group_PHASE,      // G2: phase offset
		Group_OUTPUT,     // G3: sample and hold, smoothing, sign, polarity
		Group_WAVEFORM,   // G4: waveform and its variations
		Group_STEPS,      // G5: the step sequencer

		Group_NBR_ELT
	};

	static ParamStateSet &init_shared_set (ModulatorHostInterface &host);
	void setup_params ();
	int process_block_lfo (const ProcInfo &proc) noexcept;
	int process_block_envelope (const ProcInfo &proc) noexcept;
	int process_block_full (const ProcInfo &proc) noexcept;
	void write_outputs () noexcept;
	double get_envelope_val () const noexcept;
	void update_params (bool force_flag) noexcept;
	double get_param (int k) const noexcept;
	bool take_group (Group grp, bool force_flag) noexcept;
	// The one group parameter k tells, or -1 (none, or more than one).
	static int group_of (int k) noexcept;
	static constexpr std::array<signed char, LfoModuleDesc::Param_NBR_ELT> make_group_table () noexcept;

	ModulatorHostInterface *_host_ptr = nullptr;
	int _mod_index = 0;
	int _state = 0;
	int _waveform = 0;
	// The shared set is sized before the envelopes enter their defaults.
	const LfoModuleDesc *_desc_ptr = nullptr;
	ParamStateSet *_state_set_ptr = nullptr;
	LfoModule _lfo;
	EnvAdsr _env_adsr;
	EnvFollower _env_follower;
	float _sample_freq = 44100;
	float _inv_fs = 1.f / 44100;
	// Outputs 0 and 1, made at construction and never replaced.
	Output *_out_val_ptr = nullptr;
	Output *_out_phase_ptr = nullptr;
	// The last full block left the envelopes at rest behind an LFO.
	bool _lfo_only_flag = false;
	// The last full block left nothing waiting in the envelopes, one of
	// which plays.
	bool _envelope_only_flag = false;
	nuk::util::NotificationFlag _flag_module;
	nuk::util::NotificationFlagCascadeSingle _flag_aggregate;
	std::array<nuk::util::NotificationFlagCascadeSingle, Group_NBR_ELT> _flag_group_arr;
};
