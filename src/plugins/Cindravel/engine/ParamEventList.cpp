#include "engine/ParamEventList.h"

#include <algorithm>

ParamEventList::ParamEventList (int nbr_index, int capacity)
: _last_pos_arr (std::max (nbr_index, 0), -1)
, _nbr_index (int (_last_pos_arr.size ()))
{
	reserve (capacity);
}

void ParamEventList::reserve (int capacity)
{
	// Room for one event of every index and one more, so compacting always
	// frees a slot.
	capacity = std::max (capacity, int (_last_pos_arr.size ()) + 1);
	if (capacity <= get_capacity ())
	{
		return;
	}
	// Only sets at time 0 are posted, and nothing but post writes a slot:
	// the fields they share are written here once.
	ParamEvent set_evt;
	set_evt.time = 0;
	set_evt.type = ParamEvent::Type_SET_PARAM;
	set_evt.clean = 0;
	set_evt.clear = 0;
	_evt_arr.resize (capacity, set_evt);
	_ptr_arr.resize (capacity);
	_capacity = capacity;
	for (int pos = 0; pos < capacity; ++pos)
	{
		_ptr_arr[pos] = &_evt_arr[pos];
	}
	sync_proc_info ();
}

void ParamEventList::clear () noexcept
{
	_nbr_evt = 0;
	sync_proc_info ();
}

void ParamEventList::compact () noexcept
{
	for (int pos = 0; pos < _nbr_evt; ++pos)
	{
		_last_pos_arr[_evt_arr[pos].index] = pos;
	}
	int dst = 0;
	for (int pos = 0; pos < _nbr_evt; ++pos)
	{
		if (_last_pos_arr[_evt_arr[pos].index] == pos)
		{
			_evt_arr[dst] = _evt_arr[pos];
			++dst;
		}
	}
	_nbr_evt = dst;
}
