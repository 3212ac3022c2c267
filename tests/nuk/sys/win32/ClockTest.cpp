#include "nuk/sys/Clock.h"

#include <gtest/gtest.h>

#include <cstdint>

// windows.h first: mmsystem.h uses its types.
#include <windows.h>

#include <mmsystem.h>

namespace
{

// The process clock is the multimedia clock itself: same origin, same unit.
TEST (Clock, SystemClockIsTheMultimediaClock)
{
	const std::uint32_t before = ::timeGetTime ();
	const std::uint32_t ours = nuk::sys::time_get_time_system ();
	const std::uint32_t read = nuk::sys::time_get_time ();
	const std::uint32_t after = ::timeGetTime ();
	// Read in this order, between the two readings of the system's clock.
	EXPECT_LE (std::uint32_t (ours - before), std::uint32_t (read - before));
	EXPECT_LE (std::uint32_t (read - before), std::uint32_t (after - before));
}

} // namespace
