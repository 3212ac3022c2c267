#include "host/HostEcho.h"

#include "nuk/sys/Clock.h"

#include <cstring>

namespace
{

std::uint32_t to_bits (float nrm) noexcept
{
	std::uint32_t bits = 0;
	std::memcpy (&bits, &nrm, sizeof (bits));
	return bits;
}

} // namespace

HostEcho::HostEcho ()
{
	for (Slot &slot : _slot_arr)
	{
		for (auto &kept : slot.kept_arr)
		{
			kept.store (_none, std::memory_order_relaxed);
		}
	}
}

void HostEcho::told (int id, float nrm, bool by_load) noexcept
{
	if (id < 0 || id >= int (_slot_arr.size ()))
	{
		return;
	}
	Slot &slot = _slot_arr[std::size_t (id)];
	const std::uint32_t bits = to_bits (nrm);
	if (by_load)
	{
		if (! is_kept (slot, bits))
		{
			const std::uint32_t pos = slot.next_pos.fetch_add (1, std::memory_order_relaxed) % _nbr_kept;
			slot.kept_arr[pos].store (bits, std::memory_order_relaxed);
		}
		slot.latest_load.store (bits, std::memory_order_relaxed);
		slot.load_ms.store (nuk::sys::time_get_time (), std::memory_order_relaxed);
	}
	slot.latest.store (bits, std::memory_order_relaxed);
	// Pairs with the fence in is_echo, through the engine value stored next.
	std::atomic_thread_fence (std::memory_order_release);
}

bool HostEcho::is_echo (int id, float nrm) const noexcept
{
	if (id < 0 || id >= int (_slot_arr.size ()))
	{
		return false;
	}
	// The edit controller hands a value over when it differs from the
	// engine's: a load that stored its value there has told its own already.
	std::atomic_thread_fence (std::memory_order_acquire);
	const Slot &slot = _slot_arr[std::size_t (id)];
	const std::uint32_t bits = to_bits (nrm);
	const std::uint32_t latest_load = slot.latest_load.load (std::memory_order_relaxed);
	if (latest_load == _none || latest_load == bits || slot.latest.load (std::memory_order_relaxed) == bits ||
	    ! is_kept (slot, bits))
	{
		return false;
	}
	return nuk::sys::time_get_time () - slot.load_ms.load (std::memory_order_relaxed) < _late_ms;
}

bool HostEcho::is_kept (const Slot &slot, std::uint32_t bits) noexcept
{
	for (const auto &kept : slot.kept_arr)
	{
		if (kept.load (std::memory_order_relaxed) == bits)
		{
			return true;
		}
	}
	return false;
}
