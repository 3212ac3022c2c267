/*
 * Runs an envelope follower for one modulator whose parameters sit in a shared parameter state
 * set, starting at that modulator's base index. Construction writes default values and observes
 * each parameter through a group flag that passes changes on to a module flag. Each block reads
 * parameter events, advances the set, rereads the follower's times and gain only when both flags
 * were raised, takes any clear request, then feeds the first input channel to the follower. A
 * reset forces the reread and starts the follower from rest.
 */
#include "engine/mod/EnvFollower.h"

#include "engine/desc/LfoModuleDesc.h"
#include "engine/desc/ParamIds.h"
#include "engine/mod/ModulatorHostInterface.h"
#include "engine/module/ProcInfo.h"
#include "engine/param/ParamStateSet.h"

namespace
{

// One default: k is an offset added to the modulator's base index, val the natural value written
// there.
struct Default
{
	int k;
	double val;
};

// Times in seconds, periods in beats.
constexpr Default follower_defaults[] = {
	{ LfoModuleDesc::Param_EF_GAIN, 1 },
	{ LfoModuleDesc::Param_EF_ATK_S, 0.01 },
	{ LfoModuleDesc::Param_EF_ATK_BEATS, 0.015625 },
	{ LfoModuleDesc::Param_EF_ATK_SWITCH, 1 },
	{ LfoModuleDesc::Param_EF_DCY_S, 0.01 },
	{ LfoModuleDesc::Param_EF_DCY_BEATS, 1 },
	{ LfoModuleDesc::Param_EF_DCY_SWITCH, 1 },
	{ LfoModuleDesc::Param_EF_HOLD_S, 0.01 },
	{ LfoModuleDesc::Param_EF_HOLD_BEATS, 1 },
	{ LfoModuleDesc::Param_EF_HOLD_SWITCH, 1 },
};

} // namespace

EnvFollower::EnvFollower (ModulatorHostInterface &host, int mod_index)
: _state_set_ptr (&host.use_modulator_state_set ())
, _mod_index (mod_index)
{
	const ParamDescSet &desc_set = host.use_modulator_desc ().use_desc_set ();
	// Every follower parameter of this modulator sits at base + its descriptor index, in the
	// shared set rather than in one of its own.
	const int base = ParamIds::mod_param_index (mod_index, 0);
	_reader.init (*_state_set_ptr);
	for (const auto &d : follower_defaults)
	{
		_state_set_ptr->set_nat (desc_set, base + d.k, d.val);
		_state_set_ptr->add_observer (base + d.k, _flag_group);
	}
	_flag_group.add_observer (_flag_module);
}

void EnvFollower::add_param_observer (nuk::util::ObserverInterface &observer)
{
	const int base = ParamIds::mod_param_index (_mod_index, 0);
	for (const auto &d : follower_defaults)
	{
		_state_set_ptr->add_observer (base + d.k, observer);
	}
}

double EnvFollower::do_get_param_val (int index) const noexcept
{
	// index is absolute within the shared set; outside it the answer is 0 instead of a read past
	// the end.
	if (index < 0 || index >= _state_set_ptr->get_nbr_param ())
	{
		return 0;
	}
	return _state_set_ptr->use_state (index).get_target ();
}

void EnvFollower::do_reset (double sample_freq, int /*max_block_size*/, int &latency)
{
	latency = 0;
	_inv_fs = float (1 / sample_freq);
	_sample_freq = float (sample_freq);
	_state_set_ptr->set_sample_freq (sample_freq);
	_state_set_ptr->clean ();
	_follower.set_sample_freq (_sample_freq);
	// Forced, so the times and gain are read whatever the flags say; the flags themselves are left
	// raised.
	update_params (true);
	// Cleared after the new settings are in place, so the follower starts from rest under them.
	_follower.clear ();
	_reader.request_clean ();
	_state = 1;
}

void EnvFollower::change_active (bool flag) noexcept
{
	if (flag)
	{
		_follower.clear ();
	}
	_active_flag = flag;
}

int EnvFollower::do_process_block (const ProcInfo &proc) noexcept
{
	_reader.read_events (proc);
	// Ticked before update_params, so the values read are those reached in this block.
	_state_set_ptr->tick (proc.nbr_spl);
	update_params (false);
	if (_reader.has_clear_request ())
	{
		_follower.clear ();
	}
	// do_clean_quick only raises this flag; the clear itself waits for the next block, on the
	// audio path.
	if (_clean_req_flag)
	{
		_follower.clear ();
		_clean_req_flag = false;
	}
	follow (proc);

	return 0;
}

void EnvFollower::follow (const ProcInfo &proc) noexcept
{
	// Only the first input channel is read; when off or without input, _val keeps its last value.
	if (_active_flag && proc.nbr_chn_in > 0 && proc.src_arr != nullptr && proc.src_arr[0] != nullptr)
	{
		_val = _follower.process (proc.src_arr[0], proc.nbr_spl);
	}
}

void EnvFollower::update_params (bool force_flag) noexcept
{
	if (! force_flag)
	{
		// The module flag is checked and cleared first; the group flag then confirms that a
		// follower parameter changed.
		if (! _flag_module.get_state ())
		{
			return;
		}
		_flag_module.clear ();
		if (! _flag_group.get_state ())
		{
			return;
		}
		_flag_group.clear ();
	}

	// Only the times in seconds are read: the host binding keeps them equal
	// to beats * 60 / tempo while their tempo switch is on.
	const ParamStateSet &set = *_state_set_ptr;
	const int base = ParamIds::mod_param_index (_mod_index, 0);
	_follower.set_attack (float (set.get_nat (base + LfoModuleDesc::Param_EF_ATK_S)));
	_follower.set_hold (float (set.get_nat (base + LfoModuleDesc::Param_EF_HOLD_S)));
	_follower.set_release (float (set.get_nat (base + LfoModuleDesc::Param_EF_DCY_S)));
	_gain = float (set.get_nat (base + LfoModuleDesc::Param_EF_GAIN));
}
