#include "nuk/sys/Clock.h"

#include <gtest/gtest.h>

#include <cstdint>

// mmsystem.h needs the types of windows.h.
#include <windows.h>

#include <mmsystem.h>

namespace
{

// The process clock is the multimedia clock itself: same origin, same unit.
TEST (Clock, SystemClockIsTheMultimediaClock)
{
	const std::uint32_t before = ::timeGetTime ();
	const std::uint32_t ours = nuk::sys::time_get_time_system ();
	const std::uint32_t after = ::timeGetTime ();
	EXPECT_LE (std::uint32_t (ours - before), std::uint32_t (after - before));
	EXPECT_EQ (nuk::sys::time_get_time () - ours < 1000u, true);
}

} // namespace
