/*
 * Lock-free slots that any thread fills with the post calls and that deliver empties into a
 * Receiver on the message thread. _any_flag lets deliver skip the scan when nothing was posted.
 * Each post stamps its slot from _next_order, so deliver can drop values stamped before the latest
 * refresh. open and close both clear everything through forget.
 */
#include "host/EditorMailbox.h"

void EditorMailbox::open () noexcept
{
	// Forgets before raising the flag, so posts that arrive after opening are not wiped.
	forget ();
	_open_flag.store (true, std::memory_order_release);
}

void EditorMailbox::close () noexcept
{
	// Lowers the flag first, so posts that check is_open from now on are refused before the slots
	// are cleared.
	_open_flag.store (false, std::memory_order_release);
	forget ();
}

void EditorMailbox::post_value (int id, double val, Action action) noexcept
{
	if (! is_open () || id < 0 || id >= ParamIds::_id_table_size)
	{
		return;
	}
	const auto pos = std::size_t (id);
	_val_arr[pos].store (val, std::memory_order_relaxed);
	_order_arr[pos].store (_next_order.fetch_add (1, std::memory_order_relaxed), std::memory_order_relaxed);
	// fetch_or merges actions: a SHOW and then a NOTIFY of one id before a deliver yield both,
	// with the newest value.
	_action_arr[pos].fetch_or (std::uint8_t (action), std::memory_order_release);
	_any_flag.store (true, std::memory_order_release);
}

void EditorMailbox::post_refresh () noexcept
{
	if (! is_open ())
	{
		return;
	}
	_refresh_order.store (_next_order.fetch_add (1, std::memory_order_relaxed), std::memory_order_relaxed);
	_refresh_flag.store (true, std::memory_order_release);
	_any_flag.store (true, std::memory_order_release);
}

void EditorMailbox::post_patch_modified (bool flag) noexcept
{
	if (! is_open ())
	{
		return;
	}
	_modified.store (flag ? Modified_SET : Modified_CLEAR, std::memory_order_release);
	_any_flag.store (true, std::memory_order_release);
}

void EditorMailbox::deliver (Receiver &receiver)
{
	if (! _any_flag.exchange (false, std::memory_order_acquire))
	{
		return;
	}
	std::uint64_t refresh_order = 0;
	if (_refresh_flag.exchange (false, std::memory_order_acquire))
	{
		refresh_order = _refresh_order.load (std::memory_order_relaxed);
		receiver.mailbox_refresh ();
	}
	for (std::size_t pos = 0; pos < _action_arr.size (); ++pos)
	{
		const std::uint8_t action = _action_arr[pos].exchange (0, std::memory_order_acquire);
		// Example: a value stamped 5 and a refresh stamped 7 means the value is skipped, since the
		// refresh just reread every value.
		if (action == 0 || _order_arr[pos].load (std::memory_order_relaxed) < refresh_order)
		{
			continue;
		}
		const double val = _val_arr[pos].load (std::memory_order_relaxed);
		if ((action & Action_SHOW) != 0)
		{
			receiver.mailbox_show_value (int (pos), val);
		}
		if ((action & Action_NOTIFY) != 0)
		{
			receiver.mailbox_notify_control_changed (int (pos), val);
		}
	}
	const int modified = _modified.exchange (Modified_NONE, std::memory_order_acquire);
	if (modified != Modified_NONE)
	{
		receiver.mailbox_set_patch_modified (modified == Modified_SET);
	}
}

void EditorMailbox::forget () noexcept
{
	_any_flag.store (false, std::memory_order_relaxed);
	_refresh_flag.store (false, std::memory_order_relaxed);
	_modified.store (Modified_NONE, std::memory_order_relaxed);
	for (auto &action : _action_arr)
	{
		action.store (0, std::memory_order_relaxed);
	}
}
