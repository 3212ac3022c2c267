/*
 * Tests the POSIX ThreadMgr: the processor count against the affinity mask, kernel thread ids,
 * priority setting with its error log, name truncation and sleep rounding. Affinity, priority and
 * name changes are made in fresh std::threads, so the test's main thread keeps its own settings.
 * Failing calls are checked through LogCapture, which expects exactly one ERROR line with a fixed
 * head.
 */
#include "nuk/sys/ThreadMgr.h"
#include "nuk/sys/SysTexts.h"

#include "nuk/ndbg/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include <pthread.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace
{

using nuk::sys::ThreadMgr;

std::string get_own_thread_name ()
{
	// Zeroed, so a failed name read returns an empty string.
	char name[64] = {};
	::pthread_getname_np (::pthread_self (), name, sizeof (name));
	return name;
}

TEST (ThreadMgrThreaded, CountsTheProcessorsOfTheAffinityMask)
{
	cpu_set_t own{};
	ASSERT_EQ (::sched_getaffinity (0, sizeof (own), &own), 0);
	// CPU_COUNT counts the processors set in this thread's mask.
	EXPECT_EQ (ThreadMgr::count_nbr_logical_proc (), CPU_COUNT (&own));

	// Mask 0x0F, where the machine has those four processors to give.
	if (CPU_ISSET (0, &own) && CPU_ISSET (1, &own) && CPU_ISSET (2, &own) && CPU_ISSET (3, &own))
	{
		int nbr = 0;
		std::thread t (
		    [&nbr]
		    {
			    cpu_set_t four;
			    CPU_ZERO (&four);
			    for (int cpu = 0; cpu < 4; ++cpu)
			    {
				    CPU_SET (cpu, &four);
			    }
			    // nbr is set only if the narrowing succeeds; otherwise it stays 0.
			    if (::sched_setaffinity (0, sizeof (four), &four) == 0)
			    {
				    nbr = ThreadMgr::count_nbr_logical_proc ();
			    }
		    });
		t.join ();
		EXPECT_EQ (nbr, 4);
	}
}

TEST (ThreadMgrThreaded, ThreadIdIsTheKernelIdOfTheCaller)
{
	const long main_id = ThreadMgr::get_cur_thread_id ();
	// SYS_gettid gives the kernel's id for the calling thread.
	EXPECT_EQ (main_id, long (::syscall (SYS_gettid)));
	long other_id = main_id;
	std::thread t ([&other_id] { other_id = ThreadMgr::get_cur_thread_id (); });
	t.join ();
	EXPECT_NE (other_id, main_id);
}

TEST (ThreadMgrThreaded, PrioritySucceedsOrLogsOneErrorWithTheFailureCode)
{
	// In threads of their own: a lowered priority may not be raised again
	// without rights.
	for (int prio : { -1, 0, 1 })
	{
		nuk_test::LogCapture capture;
		int ret = 1;
		std::thread t ([&ret, prio] { ret = ThreadMgr::set_priority (prio); });
		t.join ();
		const auto lines = capture.get_lines ();
		if (ret == 0)
		{
			EXPECT_TRUE (lines.empty ()) << prio;
		}
		else
		{
			EXPECT_EQ (ret, ThreadMgr::err_thread) << prio;
			ASSERT_EQ (lines.size (), 1u) << prio;
			EXPECT_EQ (lines[0]._level, nuk::ndbg::LogLevel_ERROR);
			// A starts-with test; the failure code follows later in the same line.
			EXPECT_EQ (lines[0]._txt.rfind ("set_priority(): failed on handle 0x", 0), 0u);
			EXPECT_NE (lines[0]._txt.find (". Returned Windows error code 0x000000"), std::string::npos)
			    << lines[0]._txt;
		}
	}
	// Normal priority on a normal thread is always allowed.
	std::thread t ([] { EXPECT_EQ (ThreadMgr::set_priority (0), 0); });
	t.join ();
}

TEST (ThreadMgrThreaded, ThreadNameIsCutTo15BytesOnACharacterBoundary)
{
	struct Case
	{
		const char *name;
		const char *expected;
	};
	// Linux thread names hold 15 bytes plus the terminator. Fourteen bytes plus the two-byte
	// e-acute makes 16, so that character is dropped whole. Twelve bytes plus the three-byte euro
	// makes exactly 15, which fits.
	const Case cases[] = {
		{ "audio", "audio" },
		{ "0123456789abcdefgh", "0123456789abcde" },
		{ "0123456789abcd\xC3\xA9", "0123456789abcd" },             // e-acute would straddle the cut
		{ "012345678901\xE2\x82\xAC", "012345678901\xE2\x82\xAC" }, // euro ends at byte 15
		{ "", "" },
	};
	for (const Case &c : cases)
	{
		std::string seen;
		std::thread t (
		    [&seen, &c]
		    {
			    ThreadMgr::set_thread_name (c.name);
			    seen = get_own_thread_name ();
		    });
		t.join ();
		EXPECT_EQ (seen, c.expected) << c.name;
	}
}

TEST (ThreadMgr, SleepRoundsUpToWholeMilliseconds)
{
	// Seconds round up to whole milliseconds: 0.4 ms becomes 1 and 1000.1 ms becomes 1001, while
	// zero stays zero.
	EXPECT_EQ (ThreadMgr::conv_sleep_ms (0.0004), 1.0);
	EXPECT_EQ (ThreadMgr::conv_sleep_ms (0.001), 1.0);
	EXPECT_EQ (ThreadMgr::conv_sleep_ms (1.0001), 1001.0);
	EXPECT_EQ (ThreadMgr::conv_sleep_ms (0.0), 0.0);
	// Each returns; how long they took is the system's business.
	ThreadMgr::sleep (0.0004);
	ThreadMgr::sleep (0.0);
	// A negative duration must still return.
	ThreadMgr::sleep (-1.0);
	ThreadMgr::yield ();
}

} // namespace
