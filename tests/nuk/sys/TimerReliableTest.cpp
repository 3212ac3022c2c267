/*
 * Tests the replaceable process clock and TimerReliable with a millisecond source set by hand. The
 * fixture installs the fake in SetUp and clears it in TearDown, so later tests read the system
 * clock again. Each timer is created at one fake time; then the fake moves and the elapsed seconds
 * are checked, including across the 32-bit wrap.
 */
#include "nuk/sys/TimerReliable.h"
#include "nuk/sys/Clock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace
{

// The value the installed source returns: tests write it, the clock reads it.
std::atomic<std::uint32_t> fake_ms{ 0 };

std::uint32_t read_fake_clock () noexcept
{
	return fake_ms.load ();
}

// Drives the process clock by hand for the test's lifetime.
class FakeClock : public ::testing::Test
{
protected:
	void SetUp () override { nuk::sys::set_time_source (&read_fake_clock); }
	void TearDown () override { nuk::sys::set_time_source (nullptr); }
};

TEST_F (FakeClock, InstalledSourceReplacesAndNullRestoresSystemClock)
{
	// A fake half the clock's range away from the system clock.
	fake_ms = nuk::sys::time_get_time_system () + 0x80000000u;
	EXPECT_EQ (nuk::sys::time_get_time (), fake_ms.load ());
	nuk::sys::set_time_source (nullptr);
	// The system clock again: read between two readings of it.
	const std::uint32_t before_ms = nuk::sys::time_get_time_system ();
	const std::uint32_t read_ms = nuk::sys::time_get_time ();
	const std::uint32_t after_ms = nuk::sys::time_get_time_system ();
	// Unsigned differences keep the bound valid across a wrap: before 0xFFFFFFFE and after 1 give
	// a span of 3.
	EXPECT_LE (std::uint32_t (read_ms - before_ms), std::uint32_t (after_ms - before_ms));
}

TEST_F (FakeClock, TimerCountsSecondsFromItsCreationAcrossTheWrap)
{
	struct Case
	{
		std::uint32_t start_ms;
		std::uint32_t later_ms;
		double expected_s;
	};
	// Elapsed time is the modular difference. 0xFFFFFFFF to 0 is one millisecond, and 0 to
	// 0xFFFFFFFF is the longest span, 4294967.295 s.
	const Case cases[] = {
		{ 1000u, 1000u, 0.0 },
		{ 1000u, 2500u, 1.5 },
		{ 0xFFFFFF00u, 0xFFFFFF00u + 1500u, 1.5 }, // wraps past 2^32
		{ 0xFFFFFFFFu, 0u, 0.001 },
		{ 0u, 0xFFFFFFFFu, 4294967.295 },
	};
	for (const Case &c : cases)
	{
		fake_ms = c.start_ms;
		const nuk::sys::TimerReliable timer;
		// The fake has not moved since creation, so the result is exactly zero.
		EXPECT_EQ (timer.get_time_s (), 0.0);
		fake_ms = c.later_ms;
		EXPECT_DOUBLE_EQ (timer.get_time_s (), c.expected_s) << c.start_ms << " -> " << c.later_ms;
	}
}

TEST (TimerReliableThreaded, EveryThreadGetsTheSameInstance)
{
	// Each thread writes only its own slot, and all threads are joined before the slots are read.
	std::vector<const nuk::sys::TimerReliable *> seen (8, nullptr);
	std::vector<std::thread> threads;
	for (auto &ptr : seen)
	{
		threads.emplace_back ([&ptr] { ptr = &nuk::sys::TimerReliable::get_instance (); });
	}
	for (auto &t : threads)
	{
		t.join ();
	}
	for (const auto *ptr : seen)
	{
		EXPECT_EQ (ptr, &nuk::sys::TimerReliable::get_instance ());
	}
}

} // namespace
