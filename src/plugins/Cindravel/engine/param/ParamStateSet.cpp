#include "engine/param/ParamStateSet.h"

#include "engine/param/ParamDescInterface.h"
#include "engine/param/ParamDescSet.h"

#include <algorithm>

void ParamStateSet::init (int row, const ParamDescSet &desc_set)
{
	_row = row;
	const int      nbr_param = desc_set.get_nbr_desc (row);

	// Resizing clears the bit field: keep what is still to be delivered.
	std::vector <int> pending;
	for (int index = _changing.find_next (0, -1)
	;	index >= 0
	;	index = (index + 1 < _changing.get_nbr_elt ()) ? _changing.find_next (index + 1, -1) : -1)
	{
		if (index < nbr_param)
		{
			pending.push_back (index);
		}
	}

	if (nbr_param < int (_state_arr.size ()))
	{
		_state_arr.resize (nbr_param);
	}
	while (int (_state_arr.size ()) < nbr_param)
	{
		_state_arr.push_back (std::make_unique <ParamState> ());
	}
	if (_changing.get_nbr_elt () != nbr_param)
	{
		_changing.resize (nbr_param);
		for (int index : pending)
		{
			_changing.activate_bit (index);
		}
	}

	for (int index = 0; index < nbr_param; ++index)
	{
		_state_arr [index]->set_desc (
			desc_set.has_desc (row, index) ? &desc_set.use_desc (row, index) : nullptr
		);
	}
}

void ParamStateSet::set_nrm (int index, double val) noexcept
{
	if (is_valid (index))
	{
		_state_arr [index]->set_target (val);
		_changing.activate_bit (index);
	}
}

void ParamStateSet::set_nat (const ParamDescSet &desc_set, int index, double val) noexcept
{
	if (is_valid (index) && desc_set.has_desc (_row, index))
	{
		set_nrm (index, desc_set.use_desc (_row, index).conv_nat_to_nrm (val));
	}
}

void ParamStateSet::tick (int nbr_spl) noexcept
{
	const int      nbr_param = int (_state_arr.size ());
	for (int index = (nbr_param > 0) ? _changing.find_next (0, -1) : -1
	;	index >= 0
	;	index = (index + 1 < nbr_param) ? _changing.find_next (index + 1, -1) : -1)
	{
		ParamState &   state = *_state_arr [index];
		state.tick (nbr_spl);
		if (! state.is_changing ())
		{
			_changing.deactivate_bit (index);
		}
	}
}

double ParamStateSet::get_nat (int index) const noexcept
{
	const ParamState &   state = *_state_arr [index];
	const ParamDescInterface * desc_ptr = state.use_desc ();

	return (desc_ptr != nullptr) ? desc_ptr->conv_nrm_to_nat (state.get_current ()) : state.get_current ();
}

double ParamStateSet::get_nat_target (int index) const noexcept
{
	const ParamState &   state = *_state_arr [index];
	const ParamDescInterface * desc_ptr = state.use_desc ();

	return (desc_ptr != nullptr) ? desc_ptr->conv_nrm_to_nat (state.get_target ()) : state.get_target ();
}

void ParamStateSet::add_observer (int index, nuk::util::ObserverInterface &observer)
{
	if (is_valid (index))
	{
		_state_arr [index]->use_change_flag ().add_observer (observer);
	}
}

void ParamStateSet::clean () noexcept
{
	for (auto &state_uptr : _state_arr)
	{
		state_uptr->jump_to_target ();
	}
	_changing.activate_all ();
}

void ParamStateSet::set_sample_freq (double sample_freq) noexcept
{
	for (auto &state_uptr : _state_arr)
	{
		state_uptr->set_sample_freq (sample_freq);
		state_uptr->jump_to_target ();
	}
	_changing.activate_all ();
}

void ParamStateSet::apply_clean_request () noexcept
{
	for (auto &state_uptr : _state_arr)
	{
		if (state_uptr->is_changing ())
		{
			state_uptr->use_change_flag ().notify_observers ();
		}
		state_uptr->jump_to_target ();
	}
}

void ParamStateSet::set_time (int index, double t) noexcept
{
	if (is_valid (index))
	{
		_state_arr [index]->set_time (t);
	}
}
