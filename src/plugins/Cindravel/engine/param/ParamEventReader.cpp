/*
 * Takes the pending requests into the block, applies the events in posting order, then settles the
 * state set when a clean was requested.
 */
#include "engine/param/ParamEventReader.h"

#include "engine/module/ParamEvent.h"
#include "engine/module/ProcInfo.h"
#include "engine/param/ParamStateSet.h"

void ParamEventReader::init (ParamStateSet &state_set) noexcept
{
	_state_set_ptr = &state_set;
	_clean_flag = false;
	_clear_flag = false;
	_clean_pending_flag = false;
	_clear_pending_flag = false;
}

void ParamEventReader::read_events_and_requests (const ProcInfo &proc) noexcept
{
	// Pending requests move into this block and are cleared, so a request made between blocks acts
	// once.
	_clean_flag = _clean_pending_flag;
	_clear_flag = _clear_pending_flag;
	_clean_pending_flag = false;
	_clear_pending_flag = false;

	if (proc.evt_arr != nullptr)
	{
		for (int evt_idx = 0; evt_idx < proc.nbr_evt; ++evt_idx)
		{
			const ParamEvent *evt_ptr = proc.evt_arr[evt_idx];
			if (evt_ptr == nullptr)
			{
				continue;
			}
			if (evt_ptr->type == ParamEvent::Type_SET_PARAM)
			{
				if (_state_set_ptr != nullptr)
				{
					_state_set_ptr->set_nrm (evt_ptr->index, evt_ptr->val);
				}
			}
			else if (evt_ptr->type == ParamEvent::Type_REQUEST)
			{
				// Requests combine with OR, so an event carrying 0 cannot cancel an earlier or
				// pending request.
				_clean_flag = _clean_flag || (evt_ptr->clean != 0);
				_clear_flag = _clear_flag || (evt_ptr->clear != 0);
			}
		}
	}

	// Runs after every event, so the set settles on the block's final targets.
	if (_clean_flag && _state_set_ptr != nullptr)
	{
		_state_set_ptr->apply_clean_request ();
	}
}

void ParamEventReader::request_clean_and_clear () noexcept
{
	_clean_pending_flag = true;
	_clear_pending_flag = true;
}
