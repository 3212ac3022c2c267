#include "nuk/sys/TimerReliable.h"

#include "nuk/sys/Clock.h"

namespace nuk::sys
{

TimerReliable::TimerReliable () noexcept
: _start_ms (time_get_time ())
{
}

double TimerReliable::get_time_s () const noexcept
{
	// Unsigned 32-bit subtraction is exact modulo 2^32.
	const std::uint32_t elapsed_ms = time_get_time () - _start_ms;
	return double (elapsed_ms) / 1000.0;
}

} // namespace nuk::sys
