#include "nuk/sys/Clock.h"

#include <time.h>

namespace nuk::sys
{

std::uint32_t time_get_time_system () noexcept
{
	timespec ts{};
	::clock_gettime (CLOCK_MONOTONIC, &ts);
	const std::uint64_t ms = std::uint64_t (ts.tv_sec) * 1000u + std::uint64_t (ts.tv_nsec) / 1000000u;
	return std::uint32_t (ms); // wraps at 2^32 like the multimedia clock it stands for
}

} // namespace nuk::sys
