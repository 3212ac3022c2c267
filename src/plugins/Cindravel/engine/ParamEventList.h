#pragma once

#include "engine/module/ParamEvent.h"
#include "engine/module/ProcInfo.h"

#include <cstddef>
#include <vector>

// The parameter events posted to one module class since its last block, and
// the ProcInfo that hands them over: its event pointers and count always
// describe the list. Storage and pointers are made once, so posting and
// emptying never allocate.
class ParamEventList
{
public:
	// nbr_index: the receiving module's number of parameters.
	ParamEventList (int nbr_index, int capacity);
	ParamEventList (const ParamEventList &other) = delete;
	ParamEventList &operator= (const ParamEventList &other) = delete;

	// May allocate: not on the audio thread. Keeps the posted events.
	void reserve (int capacity);
	int get_capacity () const noexcept { return _capacity; }

	// Appends a set-parameter event at time 0. Indexes outside the module
	// are ignored. A full list first drops the earlier events of every index
	// that was posted again: the module applies events in order, so only the
	// last one of an index ever mattered.
	// Inline: every connection posts at every sub-block.
	void post (int index, float val) noexcept
	{
		// One unsigned comparison covers both ends of the range.
		if (unsigned (index) >= unsigned (_nbr_index))
		{
			return;
		}
		if (_nbr_evt >= _capacity)
		{
			compact ();
		}

		// Every slot holds a plain set at time 0 from the start (see
		// reserve): only the index and the value are new.
		ParamEvent &evt = _evt_arr[std::size_t (_nbr_evt)];
		evt.index = index;
		evt.val = val;
		++_nbr_evt;
		_proc.evt_arr = _ptr_arr.data ();
		_proc.nbr_evt = _nbr_evt;
	}

	void clear () noexcept;

	int get_nbr_evt () const noexcept { return _nbr_evt; }
	const ParamEvent &use_evt (int pos) const noexcept { return _evt_arr[pos]; }

	ProcInfo &use_proc_info () noexcept { return _proc; }
	const ProcInfo &use_proc_info () const noexcept { return _proc; }

private:
	void compact () noexcept;
	void sync_proc_info () noexcept
	{
		_proc.evt_arr = (_nbr_evt > 0) ? _ptr_arr.data () : nullptr;
		_proc.nbr_evt = _nbr_evt;
	}

	std::vector<ParamEvent> _evt_arr;
	std::vector<const ParamEvent *> _ptr_arr;
	std::vector<int> _last_pos_arr; // per index, used while compacting
	// The sizes of the arrays above, kept beside them for the posts.
	int _nbr_index = 0;
	int _capacity = 0;
	int _nbr_evt = 0;
	ProcInfo _proc;
};
