#pragma once

#include "engine/desc/ParamIds.h"

#include <array>
#include <atomic>
#include <cstdint>

// What the host was told of each value, so that values it hands back late
// are known for what they are.
//
// A VST3 host may hand a value back to the plug-in some time after it was
// told of it: the framework's wrapper passes what the plug-in reports off
// the message thread to the host at the end of the next block, and the host
// sets it on the edit controller later, which sets it on the processor when
// it differs (on a state read, for one). By then a newer load may have told
// the host another value: the old one must not count as an edit of the new
// sound. The host's copy gives way to the newer value at the end of its
// next block. A value is late when a load told the host a newer one of the
// id a short while ago and the host had been told this one before; values
// the host was never told, and the latest one, are always taken. A short
// while is a few host blocks for a value that comes with a block, and about
// a second for one that comes from another thread: the system may keep
// that thread waiting for many blocks between the host's read of its copy
// and the call.
//
// Values are the host parameter's normalised floats. Lock-free and
// allocation-free on every thread.
class HostEcho
{
public:
	// Distinct earlier values kept per id.
	static constexpr int _nbr_kept = 8;
	// How long after a load a value it replaced may still come back.
	static constexpr std::uint32_t _late_blocks = 8;
	static constexpr std::uint32_t _late_ms = 1000;

	HostEcho ();
	HostEcho (const HostEcho &other) = delete;
	HostEcho &operator= (const HostEcho &other) = delete;

	// Before the host hears that id took nrm, and before the engine value
	// changes: a thread that then finds the engine value changed finds this
	// too. by_load: a load of a whole sound tells it. Ids outside the id
	// table are ignored.
	void told (int id, float nrm, bool by_load) noexcept;

	// The host begins a block.
	void count_block () noexcept { _nbr_blocks.fetch_add (1, std::memory_order_relaxed); }

	// Whether nrm, handed back by the host for id, is a value it was told
	// before a load told it a newer one. in_block: it comes with a host
	// block, on the thread that runs it.
	bool is_late (int id, float nrm, bool in_block) const noexcept;

private:
	static constexpr std::uint32_t _none = 0xFFFFFFFFu; // a NaN, never told

	struct Slot
	{
		std::array<std::atomic<std::uint32_t>, _nbr_kept> kept_arr;
		std::atomic<std::uint32_t> next_pos{ 0 };
		std::atomic<std::uint32_t> latest{ _none };
		std::atomic<bool> loaded_flag{ false };
		std::atomic<std::uint32_t> load_block{ 0 };
		std::atomic<std::uint32_t> load_ms{ 0 };
	};

	static bool is_kept (const Slot &slot, std::uint32_t bits) noexcept;

	std::array<Slot, ParamIds::_id_table_size> _slot_arr;
	std::atomic<std::uint32_t> _nbr_blocks{ 0 };
};
