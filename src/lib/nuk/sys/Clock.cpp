/*
 * Routes every read of the millisecond clock through an installed source, falling back to the
 * platform clock when none is set.
 */
#include "nuk/sys/Clock.h"

#include <atomic>

namespace nuk::sys
{

namespace
{
std::atomic<TimeSourceFnc> time_source_fnc{ nullptr };
}

std::uint32_t time_get_time () noexcept
{
	// The acquire load pairs with the release store in set_time_source.
	const TimeSourceFnc fnc = time_source_fnc.load (std::memory_order_acquire);
	return (fnc != nullptr) ? fnc () : time_get_time_system ();
}

void set_time_source (TimeSourceFnc fnc) noexcept
{
	time_source_fnc.store (fnc, std::memory_order_release);
}

} // namespace nuk::sys
