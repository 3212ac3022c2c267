/*
 * Runs one ADSR envelope for a modulator, taking its parameters from that modulator's entries in
 * the host's shared state set. The constructor writes defaults into those entries and subscribes a
 * flag group to them, and the group cascades into a module flag. Each block reads parameter events
 * and ticks the state set, then takes a pending onset. It reloads the parameters when both flags
 * are set, applies clear requests and finally advances the envelope.
 */
#include "engine/mod/EnvAdsr.h"

#include "engine/desc/LfoModuleDesc.h"
#include "engine/desc/ParamIds.h"
#include "engine/mod/ModulatorHostInterface.h"
#include "engine/module/ProcInfo.h"
#include "engine/param/ParamStateSet.h"

namespace
{

struct Default
{
	int k;
	double val;
};

// Times in seconds, periods in beats.
constexpr Default adsr_defaults[] = {
	{ LfoModuleDesc::Param_ADSR_GAIN, 1 },       { LfoModuleDesc::Param_ADSR_VELO_SENS, 0 },
	{ LfoModuleDesc::Param_ADSR_ATK_S, 0.01 },   { LfoModuleDesc::Param_ADSR_ATK_BEATS, 8 },
	{ LfoModuleDesc::Param_ADSR_ATK_SWITCH, 1 }, { LfoModuleDesc::Param_ADSR_DCY_S, 0.1 },
	{ LfoModuleDesc::Param_ADSR_DCY_BEATS, 8 },  { LfoModuleDesc::Param_ADSR_DCY_SWITCH, 1 },
	{ LfoModuleDesc::Param_ADSR_SUS_S, 1 },      { LfoModuleDesc::Param_ADSR_SUS_BEATS, 8 },
	{ LfoModuleDesc::Param_ADSR_SUS_SWITCH, 1 }, { LfoModuleDesc::Param_ADSR_SUS_LVL, 0.5 },
	{ LfoModuleDesc::Param_ADSR_RLS_S, 0.25 },   { LfoModuleDesc::Param_ADSR_RLS_BEATS, 8 },
	{ LfoModuleDesc::Param_ADSR_RLS_SWITCH, 1 },
};

} // namespace

EnvAdsr::EnvAdsr (ModulatorHostInterface &host, int mod_index)
: _state_set_ptr (&host.use_modulator_state_set ())
, _mod_index (mod_index)
, _evt_gen_ptr (&host.use_event_generator ())
{
	const ParamDescSet &desc_set = host.use_modulator_desc ().use_desc_set ();
	// Entries of modulator mod_index start at base, and each table offset is added to it.
	const int base = ParamIds::mod_param_index (mod_index, 0);
	_reader.init (*_state_set_ptr);
	for (const auto &d : adsr_defaults)
	{
		// The defaults overwrite whatever the shared set held for these entries.
		_state_set_ptr->set_nat (desc_set, base + d.k, d.val);
		_state_set_ptr->add_observer (base + d.k, _flag_group);
	}
	_flag_group.add_observer (_flag_module);
	set_change_only ();
	_evt_gen_ptr->set_listener (mod_index, *this);
}

float EnvAdsr::get_val () const noexcept
{
	// For example, an envelope at 0.5 with gain 2 gives 1.
	return float (_adsr.get_val ()) * _gain;
}

void EnvAdsr::add_param_observer (nuk::util::ObserverInterface &observer)
{
	const int base = ParamIds::mod_param_index (_mod_index, 0);
	for (const auto &d : adsr_defaults)
	{
		_state_set_ptr->add_observer (base + d.k, observer);
	}
}

double EnvAdsr::do_get_param_val (int index) const noexcept
{
	// index covers the whole shared set, not just this modulator's entries; outside that range the
	// result is 0.
	if (index < 0 || index >= _state_set_ptr->get_nbr_param ())
	{
		return 0;
	}
	return _state_set_ptr->use_state (index).get_target ();
}

void EnvAdsr::do_reset (double sample_freq, int /*max_block_size*/, int &latency)
{
	latency = 0;
	_sample_freq = float (sample_freq);
	_inv_fs = float (1 / sample_freq);
	_state_set_ptr->set_sample_freq (sample_freq);
	_state_set_ptr->clean ();
	_adsr.set_sample_freq (_sample_freq);
	_adsr.clear ();
	_adsr.clear ();
	_reader.request_clean ();
	// _state is what do_get_state reports: 1 once reset has run.
	_state = 1;
}

void EnvAdsr::change_active (bool flag) noexcept
{
	if (flag)
	{
		// Turning on returns the envelope to idle at 0, so it waits for the next onset.
		_adsr.clear ();
	}
	_active_flag = flag;
}

int EnvAdsr::do_process_block (const ProcInfo &proc) noexcept
{
	_reader.read_events (proc);
	_state_set_ptr->tick (proc.nbr_spl);

	if (! _active_flag)
	{
		_trigger_pending_flag = false;
	}
	else
	{
		// The onset is taken before the parameters are reloaded, so an attack started here uses
		// the times from before this block's changes.
		take_trigger ();
	}

	if (_flag_module.get_state ())
	{
		// The module flag is always cleared here, but the group flag is cleared only when it was
		// set.
		_flag_module.clear ();
		if (_flag_group.get_state ())
		{
			_flag_group.clear ();
			update_params ();
		}
	}

	// Clears run after the onset is taken, so a clear in the same block as an onset leaves the
	// envelope idle.
	if (_reader.has_clear_request ())
	{
		_adsr.clear ();
	}
	if (_clean_req_flag)
	{
		_adsr.clear ();
		_clean_req_flag = false;
	}

	// While off, the envelope keeps its value and stage.
	if (_active_flag)
	{
		_adsr.process (proc.nbr_spl);
	}

	return 0;
}

void EnvAdsr::take_trigger () noexcept
{
	if (_trigger_pending_flag)
	{
		_trigger_pending_flag = false;
		const float trigger = get_last_trigger ();
		// Triggers from -0.5 up to 0 neither start nor end anything.
		if (trigger > 0)
		{
			_adsr.start_attack ();
		}
		else if (trigger < -0.5f)
		{
			_adsr.release ();
		}
	}
}

void EnvAdsr::do_on_trigger (float /*val*/) noexcept
{
	// The value is not kept; take_trigger reads get_last_trigger in the next block.
	_trigger_pending_flag = true;
}

void EnvAdsr::update_params () noexcept
{
	// Only the times in seconds are read: the host binding keeps them equal
	// to beats * 60 / tempo while their tempo switch is on.
	const ParamStateSet &set = *_state_set_ptr;
	const int base = ParamIds::mod_param_index (_mod_index, 0);
	// Gain and velocity sensitivity are stored here, while the rest go straight into the
	// generator, which applies them from the next stage it starts.
	_gain = float (set.get_nat (base + LfoModuleDesc::Param_ADSR_GAIN));
	_velo_sens = float (set.get_nat (base + LfoModuleDesc::Param_ADSR_VELO_SENS));
	_adsr.set_attack (float (set.get_nat (base + LfoModuleDesc::Param_ADSR_ATK_S)));
	_adsr.set_decay (float (set.get_nat (base + LfoModuleDesc::Param_ADSR_DCY_S)));
	_adsr.set_sustain_time (float (set.get_nat (base + LfoModuleDesc::Param_ADSR_SUS_S)));
	_adsr.set_sustain_level (float (set.get_nat (base + LfoModuleDesc::Param_ADSR_SUS_LVL)));
	_adsr.set_release (float (set.get_nat (base + LfoModuleDesc::Param_ADSR_RLS_S)));
}
