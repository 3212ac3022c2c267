/*
 * Keeps a module's parameter states as heap-held ParamState objects, one per description of a row,
 * plus one bit per state in _changing for the states a tick must still visit. set_nrm and set_nat
 * set a target and mark its bit. tick_changing walks the marked bits in index order and drops each
 * state whose tick reports it has settled. clean and set_sample_freq settle every state and mark
 * them all, so the next tick visits each once; apply_clean_request settles them without touching
 * the bits. init may run again on the same set, and the states keep their addresses.
 */
#include "engine/param/ParamStateSet.h"

#include "engine/param/ParamDescInterface.h"
#include "engine/param/ParamDescSet.h"
#include "nuk/mem/LowestBit.h"

#include <algorithm>

void ParamStateSet::init (int row, const ParamDescSet &desc_set)
{
	_row = row;
	const int nbr_param = desc_set.get_nbr_desc (row);

	if (nbr_param < int (_state_arr.size ()))
	{
		// Shrinking destroys the states past the new count, together with their observer lists.
		// Growing appends new states and leaves the earlier ones where they are.
		_state_arr.resize (nbr_param);
	}
	while (int (_state_arr.size ()) < nbr_param)
	{
		_state_arr.push_back (std::make_unique<ParamState> ());
	}
	_nbr_param = int (_state_arr.size ());

	// Pending deliveries of states still in the set are kept; no bit is left
	// beyond the last state.
	_changing.resize ((size_t (nbr_param) + 63) >> 6, 0);
	if ((nbr_param & 63) != 0)
	{
		// Keeps only the bits below the count in the last word. With 70 states, 70 & 63 is 6, so
		// bits 0 to 5 of word 1 (indexes 64 to 69) stay.
		_changing.back () &= (std::uint64_t (1) << (nbr_param & 63)) - 1;
	}
	// Raised even when no bit survived: a tick that finds none clears it again.
	_any_changing_flag = true;

	for (int index = 0; index < nbr_param; ++index)
	{
		// A state without a description converts nothing, so its native value is its normalised
		// one.
		_state_arr[index]->set_desc (desc_set.has_desc (row, index) ? &desc_set.use_desc (row, index) : nullptr);
	}
}

void ParamStateSet::set_nat (const ParamDescSet &desc_set, int index, double val) noexcept
{
	if (is_valid (index) && desc_set.has_desc (_row, index))
	{
		set_nrm (index, desc_set.use_desc (_row, index).conv_nat_to_nrm (val));
	}
}

void ParamStateSet::tick_changing (int nbr_spl) noexcept
{
	_any_changing_flag = false;
	const int nbr_words = int (_changing.size ());
	for (int w = 0; w < nbr_words; ++w)
	{
		std::uint64_t bits = _changing[w];
		while (bits != 0)
		{
			const int bit = nuk::mem::find_lowest_bit (bits);
			// Word 1, bit 5 is index 64 + 5 = 69.
			const int index = (w << 6) + bit;
			// A state still moving stays marked for the next tick; one that settled is dropped.
			if (_state_arr[index]->tick (nbr_spl))
			{
				_any_changing_flag = true;
			}
			else
			{
				unmark_changing (index);
			}
			// The word is read again: an observer may have marked a later
			// state, which this tick then visits (an earlier one waits for
			// the next tick: marking raises the flag again). Shifting 2 by
			// 63 gives 0, so the last bit leaves nothing.
			bits = _changing[w] & ~((std::uint64_t (2) << bit) - 1);
		}
	}
}

void ParamStateSet::notify (int index) noexcept
{
	if (is_valid (index))
	{
		_state_arr[index]->notify ();
	}
}

double ParamStateSet::get_nat (int index) const noexcept
{
	// There is no range check here: index must lie within the set.
	const ParamState &state = *_state_arr[index];
	return state.conv_nrm_to_nat (state.get_current ());
}

double ParamStateSet::get_nat_target (int index) const noexcept
{
	const ParamState &state = *_state_arr[index];
	return state.conv_nrm_to_nat (state.get_target ());
}

void ParamStateSet::add_observer (int index, nuk::util::ObserverInterface &observer)
{
	if (is_valid (index))
	{
		_state_arr[index]->use_change_flag ().add_observer (observer);
	}
}

void ParamStateSet::clean () noexcept
{
	for (auto &state_uptr : _state_arr)
	{
		state_uptr->jump_to_target ();
	}
	mark_all_changing ();
}

void ParamStateSet::set_sample_freq (double sample_freq) noexcept
{
	for (auto &state_uptr : _state_arr)
	{
		state_uptr->set_sample_freq (sample_freq);
		state_uptr->jump_to_target ();
	}
	mark_all_changing ();
}

void ParamStateSet::apply_clean_request () noexcept
{
	for (auto &state_uptr : _state_arr)
	{
		if (state_uptr->is_changing ())
		{
			state_uptr->notify ();
		}
		state_uptr->jump_to_target ();
	}
}

void ParamStateSet::set_time (int index, double t) noexcept
{
	if (is_valid (index))
	{
		_state_arr[index]->set_time (t);
	}
}

void ParamStateSet::mark_all_changing () noexcept
{
	_any_changing_flag = true;
	std::fill (_changing.begin (), _changing.end (), ~std::uint64_t (0));
	const int nbr_param = int (_state_arr.size ());
	if ((nbr_param & 63) != 0)
	{
		_changing.back () &= (std::uint64_t (1) << (nbr_param & 63)) - 1;
	}
}
