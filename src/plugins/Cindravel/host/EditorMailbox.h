#pragma once

#include "engine/desc/ParamIds.h"

#include <array>
#include <atomic>
#include <cstdint>

// What threads other than the message thread leave for the open editor,
// where posting a framework message is not allowed (the audio thread: it
// would allocate and lock) or where the editor must not be looked up (it may
// be closing on the message thread meanwhile).
//
// Fixed and allocated with the engine bridge, so it outlives every editor:
// one slot per parameter id holding the newest value and what to do with it,
// a "refresh all" flag and the newest patch-modified mark. Writers never
// block and never allocate; a later write of an id replaces the earlier
// value. The open editor empties it on the message thread at its timer tick.
// While no editor is open nothing is kept, and opening forgets what was left.
//
// Every post takes a number from one count, so that a refresh, which reads
// every value afresh from the engine, drops the values posted before it: the
// engine may hold a newer one by then (a program change after a learned
// controller's move).
class EditorMailbox
{
public:
	// What the editor does with a parameter's value.
	enum Action : std::uint8_t
	{
		Action_SHOW = 1 << 0,   // the controls of the id show it
		Action_NOTIFY = 1 << 1, // the control-changed fan-out hears of it
	};

	// The editor's side, called on the message thread by deliver ().
	class Receiver
	{
	public:
		virtual ~Receiver () = default;
		virtual void mailbox_refresh () = 0;
		virtual void mailbox_show_value (int id, double val) = 0;
		virtual void mailbox_notify_control_changed (int id, double val) = 0;
		virtual void mailbox_set_patch_modified (bool flag) = 0;
	};

	EditorMailbox () = default;
	EditorMailbox (const EditorMailbox &other) = delete;
	EditorMailbox &operator= (const EditorMailbox &other) = delete;

	// Message thread: an editor opens or closes.
	void open () noexcept;
	void close () noexcept;
	bool is_open () const noexcept { return _open_flag.load (std::memory_order_acquire); }

	// Any thread. Ids outside the id table are dropped.
	void post_value (int id, double val, Action action) noexcept;
	void post_refresh () noexcept;
	void post_patch_modified (bool flag) noexcept;

	// Message thread: the refresh first (when asked), then every id's newest
	// value posted after the refresh, then the modified mark.
	void deliver (Receiver &receiver);

private:
	enum Modified : int
	{
		Modified_NONE = 0,
		Modified_CLEAR,
		Modified_SET
	};

	void forget () noexcept;

	std::atomic<bool> _open_flag{ false };
	std::atomic<bool> _any_flag{ false };
	std::atomic<bool> _refresh_flag{ false };
	std::atomic<std::uint64_t> _next_order{ 1 };
	std::atomic<std::uint64_t> _refresh_order{ 0 };
	std::atomic<int> _modified{ Modified_NONE };
	std::array<std::atomic<double>, ParamIds::_id_table_size> _val_arr{};
	std::array<std::atomic<std::uint8_t>, ParamIds::_id_table_size> _action_arr{};
	std::array<std::atomic<std::uint64_t>, ParamIds::_id_table_size> _order_arr{};
};
