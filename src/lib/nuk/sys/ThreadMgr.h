#pragma once

#include <cmath>

namespace nuk::sys
{

// Thread helpers, safe from any thread. Failures log one ERROR line and
// return err_thread; nothing throws.
class ThreadMgr
{
public:
	static constexpr int err_thread = -2946;

	// Logical processors this process may run on.
	static int count_nbr_logical_proc () noexcept;

	// The operating system's id of the calling thread.
	static long get_cur_thread_id () noexcept;

	// Calling thread: below 0 lowest, 0 normal, above 0 time-critical.
	static int set_priority (int prio) noexcept;

	// Names the calling thread for debuggers and system tools.
	static void set_thread_name (const char name_0[]) noexcept;

	// Sleeps ceil(duration * 1000) milliseconds.
	static void sleep (double duration_s) noexcept;

	// The milliseconds sleep (duration_s) asks the system for: the duration
	// rounded up to whole milliseconds.
	static double conv_sleep_ms (double duration_s) noexcept { return std::ceil (duration_s * 1000.0); }
	static void yield () noexcept;
};

} // namespace nuk::sys
