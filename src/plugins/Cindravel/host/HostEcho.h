#pragma once

#include "engine/desc/ParamIds.h"

#include <array>
#include <atomic>
#include <cstdint>

// What loads told the host of each value, so that a value a VST3 host hands
// back late through its edit controller is known for what it is.
//
// A VST3 host hands a value the plug-in told it off its message thread back
// to the edit controller some time later: the framework's wrapper passes it
// to the host at the end of the next block, and the host sets it on the
// edit controller, which sets it on the processor when it differs (on a
// state read, for one). By then a newer load may have told the host another
// value: the old one must not count as an edit of the new sound.
//
// An echo is a value that an earlier load told the host, handed back within
// a second of the last load that told one of the id, and neither the latest
// load's value nor the latest value the host was told (an edit made in the
// plug-in's editor, say). Only values the edit controller hands over are
// asked about: those that come with a host block (automation, and a VST3
// host's own edits, which it sends with the next block) always count.
//
// Values are the host parameter's normalised floats. Lock-free and
// allocation-free on every thread.
class HostEcho
{
public:
	// Distinct values kept per id of the loads before the latest.
	static constexpr int _nbr_kept = 8;
	// How long after a load a value it replaced may still come back: the
	// system may keep the host's thread waiting for many blocks between its
	// read of its copy and the call.
	static constexpr std::uint32_t _late_ms = 1000;

	HostEcho ();
	HostEcho (const HostEcho &other) = delete;
	HostEcho &operator= (const HostEcho &other) = delete;

	// Before the host hears that id took nrm, and before the engine value
	// changes: a thread that then finds the engine value changed finds this
	// too. by_load: a load of a whole sound tells it. Ids outside the id
	// table are ignored.
	void told (int id, float nrm, bool by_load) noexcept;

	// Whether nrm, which the edit controller hands back for id, is an echo.
	bool is_echo (int id, float nrm) const noexcept;

private:
	static constexpr std::uint32_t _none = 0xFFFFFFFFu; // a NaN, never told

	struct Slot
	{
		std::array<std::atomic<std::uint32_t>, _nbr_kept> kept_arr; // told by loads
		std::atomic<std::uint32_t> next_pos{ 0 };
		std::atomic<std::uint32_t> latest{ _none };
		std::atomic<std::uint32_t> latest_load{ _none };
		std::atomic<std::uint32_t> load_ms{ 0 };
	};

	static bool is_kept (const Slot &slot, std::uint32_t bits) noexcept;

	std::array<Slot, ParamIds::_id_table_size> _slot_arr;
};
