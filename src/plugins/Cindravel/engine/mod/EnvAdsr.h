#pragma once

#include "engine/mod/AdsrGenerator.h"
#include "engine/mod/EventGenerator.h"
#include "engine/module/PluginInterface.h"
#include "engine/param/ParamEventReader.h"

#include "nuk/util/NotificationFlag.h"
#include "nuk/util/NotificationFlagCascadeSingle.h"

class ModulatorHostInterface;
class ParamStateSet;

// The ADSR envelope of modulator m, started by the event generator's
// onsets. It keeps no parameters of its own: it uses the ADSR entries of the
// modulator's share of the shared state set. A trigger counts only when it
// differs from the previous block's, so a held onset starts one attack.
class EnvAdsr
: public PluginInterface
, public EventGenerator::Listener
{
public:
	EnvAdsr (ModulatorHostInterface &host, int mod_index);

	float get_val () const noexcept;

	// Off, a block takes its parameters but no onset and leaves the
	// envelope where it was; on again, the envelope starts from rest and
	// the next onset starts it.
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
	// set settled: off, only the onset pending is dropped.
	void process_calm (int nbr_spl) noexcept
	{
		if (_active_flag)
		{
			take_trigger ();
			_adsr.process (nbr_spl);
		}
		else
		{
			_trigger_pending_flag = false;
		}
	}
	void drop_onset () noexcept { _trigger_pending_flag = false; }
	const AdsrGenerator &use_generator () const noexcept { return _adsr; }

protected:
	// PluginInterface
	int do_get_state () const noexcept override { return _state; }
	double do_get_param_val (int index) const noexcept override;
	void do_reset (double sample_freq, int max_block_size, int &latency) override;
	void do_clean_quick () noexcept override { _clean_req_flag = true; }
	int do_process_block (const ProcInfo &proc) noexcept override;

	// EventGenerator::Listener: told only of a change.
	void do_on_trigger (float val) noexcept override;

private:
	void change_active (bool flag) noexcept;
	void take_trigger () noexcept;
	void update_params () noexcept;

	int _state = 0;
	ParamStateSet *_state_set_ptr = nullptr;
	int _mod_index = 0;
	ParamEventReader _reader;
	float _sample_freq = 44100;
	float _inv_fs = 1.f / 44100;
	bool _clean_req_flag = false;
	bool _active_flag = true;
	nuk::util::NotificationFlag _flag_module;
	nuk::util::NotificationFlagCascadeSingle _flag_group;
	EventGenerator *_evt_gen_ptr = nullptr;
	AdsrGenerator _adsr;
	float _velo_sens = 0;
	float _gain = 1;
	// A trigger other than the last came (get_last_trigger), not yet taken.
	bool _trigger_pending_flag = false;
};
