#pragma once

#include "engine/mod/RmsFollower.h"
#include "engine/module/PluginInterface.h"
#include "engine/param/ParamEventReader.h"

#include "nuk/util/NotificationFlag.h"
#include "nuk/util/NotificationFlagCascadeSingle.h"

class ModulatorHostInterface;
class ParamStateSet;

// The envelope follower of modulator m: the RMS of the modulators' input
// with attack, hold and release, times the gain. It uses the follower
// entries of the modulator's share of the shared state set.
class EnvFollower : public PluginInterface
{
public:
	EnvFollower (ModulatorHostInterface &host, int mod_index);

	float get_val () const noexcept { return _val * _gain; }

	// Off, a block takes its parameters but leaves the signal unread (the
	// value stays where it was); on again, the follower starts from rest.
	void set_active (bool flag) noexcept
	{
		if (flag != _active_flag)
		{
			change_active (flag);
		}
	}
	bool is_active () const noexcept { return _active_flag; }

	// observer is told of every change to one of the envelope's parameters,
	// as the envelope itself is.
	void add_param_observer (nuk::util::ObserverInterface &observer);
	// No parameter change, clean or clear request waits to be taken.
	bool has_nothing_waiting () const noexcept
	{
		return ! _flag_module.get_state () && ! _clean_req_flag && ! _reader.has_pending_requests ();
	}
	// What is left of a block with nothing waiting, no event and the shared
	// set settled: off, nothing.
	void process_calm (const ProcInfo &proc) noexcept { follow (proc); }

protected:
	int do_get_state () const noexcept override { return _state; }
	double do_get_param_val (int index) const noexcept override;
	void do_reset (double sample_freq, int max_block_size, int &latency) override;
	void do_clean_quick () noexcept override { _clean_req_flag = true; }
	int do_process_block (const ProcInfo &proc) noexcept override;

private:
	void change_active (bool flag) noexcept;
	void follow (const ProcInfo &proc) noexcept;
	void update_params (bool force_flag) noexcept;

	int _state = 0;
	ParamStateSet *_state_set_ptr = nullptr;
	int _mod_index = 0;
	ParamEventReader _reader;
	float _sample_freq = 44100;
	float _inv_fs = 1.f / 44100;
	float _gain = 1;
	bool _clean_req_flag = false;
	bool _active_flag = true;
	float _val = 0;
	nuk::util::NotificationFlag _flag_module;
	nuk::util::NotificationFlagCascadeSingle _flag_group;
	RmsFollower _follower;
};
