#pragma once

#include "engine/module/ProcInfo.h"

class ParamStateSet;

// Applies a block's parameter events to a ParamStateSet and collects the
// clean and clear requests of the block. Audio thread only.
class ParamEventReader
{
public:
	// Binds the reader; no requests.
	void init (ParamStateSet &state_set) noexcept;

	// The pending requests become the block's; type-2 events set their
	// state (indexes outside the set are ignored), type-4 events add their
	// requests, other types are ignored. A clean request then settles the
	// whole set at once.
	void read_events (const ProcInfo &proc) noexcept
	{
		// Most blocks bring neither events nor requests.
		if (proc.nbr_evt > 0 || _clean_pending_flag || _clear_pending_flag)
		{
			read_events_and_requests (proc);
		}
		else
		{
			_clean_flag = false;
			_clear_flag = false;
		}
	}

	bool has_clean_request () const noexcept { return _clean_flag; }
	bool has_pending_requests () const noexcept { return _clean_pending_flag || _clear_pending_flag; }
	bool has_clear_request () const noexcept { return _clear_flag; }

	// For the next block.
	void request_clean () noexcept { _clean_pending_flag = true; }
	void request_clean_and_clear () noexcept;

private:
	void read_events_and_requests (const ProcInfo &proc) noexcept;

	ParamStateSet *_state_set_ptr = nullptr;
	bool _clean_flag = false;
	bool _clear_flag = false;
	bool _clean_pending_flag = false;
	bool _clear_pending_flag = false;
};
