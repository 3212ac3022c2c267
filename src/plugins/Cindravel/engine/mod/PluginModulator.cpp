#include "engine/mod/PluginModulator.h"

#include "engine/desc/LfoModuleDesc.h"
#include "engine/desc/ParamIds.h"
#include "engine/graph/Output.h"
#include "engine/mod/ModulatorHostInterface.h"
#include "engine/module/ParamEvent.h"
#include "engine/module/ProcInfo.h"
#include "engine/param/ParamStateSet.h"

#include "nuk/dsp/BasicMixing.h"

#include <cmath>

namespace
{

using Desc = LfoModuleDesc;

constexpr int nbr_outputs = 2;

int round_waveform (double nat) noexcept
{
	return int (std::floor (nat + 0.5));
}

struct ParamDef
{
	int k;
	double val;
	int grp;
};

// The LFO's own entries; the envelopes enter theirs (17...41).
constexpr ParamDef lfo_params[] = {
	{ Desc::Param_LFO_GAIN, 1, 0 },      { Desc::Param_PERIOD_S, 1, 0 },    { Desc::Param_PERIOD_BEATS, 14, 0 },
	{ Desc::Param_PERIOD_SWITCH, 1, 0 }, { Desc::Param_UNUSED, 120, 0 },    { Desc::Param_WAVEFORM, 0, 4 },
	{ Desc::Param_SNH, 0, 3 },           { Desc::Param_SMOOTH, 0, 3 },      { Desc::Param_CHAOS, 0, 1 },
	{ Desc::Param_PH_DIST_AMT, 0.5, 1 }, { Desc::Param_PH_DIST_OFS, 0, 1 }, { Desc::Param_SIGN, 0, 3 },
	{ Desc::Param_POLARITY, 0, 3 },      { Desc::Param_VAR_TIME, 0, 4 },    { Desc::Param_VAR_SHAPE, 0, 4 },
	{ Desc::Param_PHASE_OFS, 0, 2 }, // and G5
	{ Desc::Param_NBR_STEPS, 2, 5 },
};

} // namespace

PluginModulator::PluginModulator (ModulatorHostInterface &host, int mod_index)
: Processor (0, nbr_outputs, true)
, _host_ptr (&host)
, _mod_index (mod_index)
, _desc_ptr (&host.use_modulator_desc ())
, _state_set_ptr (&init_shared_set (host))
, _env_adsr (host, mod_index)
, _env_follower (host, mod_index)
{
	nuk::dsp::BasicMixing::setup ();
	setup_params ();
	// A change to the envelopes' parameters also raises the module flag,
	// which keeps the short paths below from running until the envelopes
	// have taken it; the update then finds no group raised.
	_env_adsr.add_param_observer (_flag_module);
	_env_follower.add_param_observer (_flag_module);
	_out_val_ptr = get_output (0);
	_out_phase_ptr = get_output (1);
	_env_adsr.set_active (_waveform == Desc::Waveform_ADSR);
	_env_follower.set_active (_waveform == Desc::Waveform_ENV_FOLLOWER);

	// Output 0 is the modulation, output 1 the LFO's phase.
	const int id = ParamIds::mod_source_id (mod_index);
	host.register_monitor_output (ParamIds::mod_value_monitor_id (id), *get_output (0));
	host.register_mod_source (id, *get_output (0));
	host.register_monitor_output (ParamIds::mod_phase_monitor_id (id), *get_output (1));
}

void PluginModulator::set_position (std::uint32_t pos) noexcept
{
	_lfo.sync_to_position (pos);
}

int PluginModulator::get_next_waveform () const noexcept
{
	return round_waveform (get_param (Desc::Param_WAVEFORM));
}

bool PluginModulator::accepts_repeat (int k) const noexcept
{
	const int grp = group_of (k);
	if (grp < 0)
	{
		return false;
	}
	// A group raised while the module flag is down is an update put off
	// (the steps wait while an envelope plays): any notice would run it.
	if (! _flag_module.get_state ())
	{
		// Raising a group raises the module flag, and an update leaves at
		// most the steps raised: only they can be waiting.
		if (_flag_group_arr[Group_STEPS].get_state ())
		{
			return false;
		}
	}
	else
	{
		for (int g = 0; g < Group_NBR_ELT; ++g)
		{
			if (_flag_group_arr[std::size_t (g)].get_state () && g != grp)
			{
				return false;
			}
		}
		if (_flag_group_arr[std::size_t (grp)].get_state () && ! _flag_aggregate.get_state ())
		{
			return false;
		}
	}

	switch (grp)
	{
	case Group_TIMING:
		// Setting the same period again restarts the chaos count.
		return _lfo.is_period_repeat_neutral ();
	case Group_SHAPING:
	case Group_OUTPUT:
	case Group_STEPS:
		return true;
	default:
		// The phase offset restarts the phase; the waveform group is left
		// out as seldom repeated.
		return false;
	}
}

constexpr std::array<signed char, LfoModuleDesc::Param_NBR_ELT> PluginModulator::make_group_table () noexcept
{
	std::array<signed char, Desc::Param_NBR_ELT> group_arr{};
	for (auto &grp : group_arr)
	{
		grp = -1; // the envelopes' own
	}
	for (const auto &p : lfo_params)
	{
		group_arr[std::size_t (p.k)] = static_cast<signed char> (p.grp);
	}
	group_arr[Desc::Param_PHASE_OFS] = -1; // the phase and the steps
	for (int i = 0; i < Desc::Param_NBR_STEPS_MAX; ++i)
	{
		group_arr[std::size_t (Desc::Param_STEP_BEG + i)] = Group_STEPS;
	}
	return group_arr;
}

int PluginModulator::group_of (int k) noexcept
{
	// Looked up for every repeat a connection posts.
	static constexpr auto group_arr = make_group_table ();
	return (k >= 0 && k < Desc::Param_NBR_ELT) ? group_arr[std::size_t (k)] : -1;
}

double PluginModulator::do_get_param_val (int index) const noexcept
{
	if (index < 0 || index >= _state_set_ptr->get_nbr_param ())
	{
		return 0;
	}
	return _state_set_ptr->use_state (index).get_target ();
}

void PluginModulator::do_reset (double sample_freq, int max_block_size, int &latency)
{
	latency = 0;
	_lfo_only_flag = false;
	_envelope_only_flag = false;
	_sample_freq = float (sample_freq);
	_inv_fs = float (1 / sample_freq);
	_state_set_ptr->set_sample_freq (sample_freq);
	_state_set_ptr->clean ();
	_lfo.set_sample_freq (sample_freq);
	_env_adsr.reset (sample_freq, max_block_size, latency);
	_env_follower.reset (sample_freq, max_block_size, latency);
	for (auto &flag : _flag_group_arr)
	{
		flag.set ();
	}
	update_params (true);
	_state = 1;
}

// Each path is a function of its own returning the block's result: the
// choice (process_block) saves no registers and ends in a call or a jump,
// and each path saves only the registers it uses.
int PluginModulator::do_process_block (const ProcInfo &proc) noexcept
{
	return process_block (proc);
}

// Nothing to take and the envelopes at rest: of the whole block
// (process_block_full) only the LFO's step is left.
[[gnu::noinline]] int PluginModulator::process_block_lfo (const ProcInfo &proc) noexcept
{
	_env_adsr.drop_onset ();
	double val = 0;
	double phase = 0;
	_lfo.tick_and_read (proc.nbr_spl, val, phase);
	_out_val_ptr->write ((val + 1) * 0.5);
	_out_phase_ptr->write (phase);
	return 0;
}

// Nothing to take, an envelope playing: of the whole block only the LFO
// and the envelope's sound are left. The other envelope rests: the ADSR
// envelope only drops its onset, the follower does nothing.
[[gnu::noinline]] int PluginModulator::process_block_envelope (const ProcInfo &proc) noexcept
{
	const double phase = _lfo.tick_and_get_phase (proc.nbr_spl);
	double val = 0;
	if (_waveform == Desc::Waveform_ADSR)
	{
		_env_adsr.process_calm (proc.nbr_spl);
		val = double (_env_adsr.get_val ()) * 0.5 + 0.5;
	}
	else
	{
		_env_adsr.drop_onset ();
		_env_follower.process_calm (proc);
		val = double (_env_follower.get_val ()) + 0.5;
	}
	_out_val_ptr->write (val);
	_out_phase_ptr->write (phase);
	return 0;
}

[[gnu::noinline]] int PluginModulator::process_block_full (const ProcInfo &proc) noexcept
{
	for (int i = 0; i < proc.nbr_evt; ++i)
	{
		const ParamEvent &evt = *proc.evt_arr[i];
		if (evt.type == ParamEvent::Type_SET_PARAM)
		{
			_state_set_ptr->set_nrm (evt.index, evt.val);
		}
	}
	_state_set_ptr->tick (proc.nbr_spl);
	if (_flag_module.get_state ())
	{
		update_params (false);
	}
	_lfo.tick (proc.nbr_spl);

	// In a block without events or moving parameters, an envelope with
	// nothing waiting has only its sound to make, if it plays.
	const bool calm_flag = (proc.nbr_evt == 0 && _state_set_ptr->is_settled ());
	if (calm_flag && _env_adsr.has_nothing_waiting ())
	{
		_env_adsr.process_calm (proc.nbr_spl);
	}
	else
	{
		_env_adsr.process_block (proc);
	}
	if (calm_flag && _env_follower.has_nothing_waiting ())
	{
		_env_follower.process_calm (proc);
	}
	else
	{
		_env_follower.process_block (proc);
	}
	write_outputs ();

	// Until a change reaches the modulator or its envelopes (the module
	// flag, the block's events), nothing waits in the envelopes, and
	// behind an LFO they rest.
	const bool waiting_flag = ! (_env_adsr.has_nothing_waiting () && _env_follower.has_nothing_waiting ());
	const bool envelope_flag = (_waveform == Desc::Waveform_ADSR || _waveform == Desc::Waveform_ENV_FOLLOWER);
	_lfo_only_flag = ! (waiting_flag || envelope_flag);
	_envelope_only_flag = ! waiting_flag && envelope_flag;
	return 0;
}

// Output 0 while an envelope plays.
double PluginModulator::get_envelope_val () const noexcept
{
	if (_waveform == Desc::Waveform_ADSR)
	{
		return double (_env_adsr.get_val ()) * 0.5 + 0.5;
	}
	// No clamp: a loud input may take the output above 1.
	return double (_env_follower.get_val ()) + 0.5;
}

void PluginModulator::write_outputs () noexcept
{
	double val = 0;
	if (_waveform == Desc::Waveform_ADSR || _waveform == Desc::Waveform_ENV_FOLLOWER)
	{
		val = get_envelope_val ();
	}
	else
	{
		val = (_lfo.get_val () + 1) * 0.5;
	}
	_out_val_ptr->write (val);
	_out_phase_ptr->write (_lfo.get_phase ());
}

ParamStateSet &PluginModulator::init_shared_set (ModulatorHostInterface &host)
{
	ParamStateSet &set = host.use_modulator_state_set ();
	set.init (0, host.use_modulator_desc ().use_desc_set ());
	return set;
}

void PluginModulator::setup_params ()
{
	const ParamDescSet &desc_set = _desc_ptr->use_desc_set ();
	const int base = ParamIds::mod_param_index (_mod_index, 0);
	for (const auto &p : lfo_params)
	{
		_state_set_ptr->set_nat (desc_set, base + p.k, p.val);
		_state_set_ptr->add_observer (base + p.k, _flag_group_arr[std::size_t (p.grp)]);
	}
	// The phase offset also moves the step sequencer's group.
	_state_set_ptr->add_observer (base + Desc::Param_PHASE_OFS, _flag_group_arr[Group_STEPS]);
	for (int i = 0; i < Desc::Param_NBR_STEPS_MAX; ++i)
	{
		const int index = base + Desc::Param_STEP_BEG + i;
		_state_set_ptr->set_nat (desc_set, index, 0);
		_state_set_ptr->add_observer (index, _flag_group_arr[Group_STEPS]);
	}
	for (auto &flag : _flag_group_arr)
	{
		flag.add_observer (_flag_aggregate);
	}
	_flag_aggregate.add_observer (_flag_module);
}

double PluginModulator::get_param (int k) const noexcept
{
	return _state_set_ptr->get_nat_target (ParamIds::mod_param_index (_mod_index, k));
}

bool PluginModulator::take_group (Group grp, bool force_flag) noexcept
{
	auto &flag = _flag_group_arr[std::size_t (grp)];
	const bool set_flag = flag.get_state ();
	if (set_flag)
	{
		flag.clear ();
	}
	return set_flag || force_flag;
}

void PluginModulator::update_params (bool force_flag) noexcept
{
	if (! force_flag)
	{
		if (! _flag_module.get_state ())
		{
			return;
		}
		_flag_module.clear ();
		if (! _flag_aggregate.get_state ())
		{
			return;
		}
		_flag_aggregate.clear ();
	}

	if (take_group (Group_TIMING, force_flag))
	{
		// The beats (k2), their switch (k3) and k4 are not used: the host
		// binding keeps the period in seconds in step with the tempo.
		_lfo.set_period (get_param (Desc::Param_PERIOD_S));
		_lfo.set_gain (get_param (Desc::Param_LFO_GAIN));
	}
	if (take_group (Group_SHAPING, force_flag))
	{
		_lfo.set_chaos (get_param (Desc::Param_CHAOS));
		_lfo.set_phase_dist (get_param (Desc::Param_PH_DIST_AMT));
		_lfo.set_phase_dist_offset (get_param (Desc::Param_PH_DIST_OFS));
	}
	if (take_group (Group_PHASE, force_flag))
	{
		double phase = get_param (Desc::Param_PHASE_OFS);
		if (phase >= 1)
		{
			phase = 0;
		}
		_lfo.set_phase (phase);
	}
	if (take_group (Group_OUTPUT, force_flag))
	{
		_lfo.set_snh (get_param (Desc::Param_SNH));
		_lfo.set_smooth (get_param (Desc::Param_SMOOTH));
		_lfo.set_sign (get_param (Desc::Param_SIGN) >= 0.5);
		_lfo.set_polarity (get_param (Desc::Param_POLARITY) >= 0.5);
	}
	if (take_group (Group_WAVEFORM, force_flag))
	{
		_waveform = round_waveform (get_param (Desc::Param_WAVEFORM));
		// The envelopes run only while output 0 plays them.
		_env_adsr.set_active (_waveform == Desc::Waveform_ADSR);
		_env_follower.set_active (_waveform == Desc::Waveform_ENV_FOLLOWER);
		if (_waveform == Desc::Waveform_ADSR || _waveform == Desc::Waveform_ENV_FOLLOWER)
		{
			// The steps wait until the next update that gets this far.
			return;
		}
		_lfo.select_waveform (_waveform);
		_lfo.set_variation (0, get_param (Desc::Param_VAR_TIME));
		_lfo.set_variation (1, get_param (Desc::Param_VAR_SHAPE));
	}
	if (take_group (Group_STEPS, force_flag))
	{
		OscStepSeq &seq = _lfo.get_step_seq ();
		seq.set_nbr_steps (int (get_param (Desc::Param_NBR_STEPS)));
		for (int i = 0; i < Desc::Param_NBR_STEPS_MAX; ++i)
		{
			seq.set_step (i, float (get_param (Desc::Param_STEP_BEG + i)));
		}
	}
}
