/*
 * Checks ThreadMgr against the Windows API directly: the processor count against the bits of the
 * process affinity mask, the thread id against GetCurrentThreadId, each priority level against
 * GetThreadPriority, and the thread name against GetThreadDescription. Per-thread settings are
 * applied inside a short-lived std::thread and read back before join, so the test runner's own
 * thread keeps its priority and name. The sleep test checks only the seconds-to-milliseconds
 * conversion and that each call returns.
 */
#include "nuk/sys/ThreadMgr.h"

#include "nuk/ndbg/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include <windows.h>

namespace
{

using nuk::sys::ThreadMgr;

// Each pass clears the lowest set bit, so the loop runs once per set bit: 0x0B becomes 0x0A, then
// 0x08, then 0, giving 3.
int count_bits (DWORD_PTR mask)
{
	int nbr = 0;
	for (; mask != 0; mask &= mask - 1)
	{
		++nbr;
	}
	return nbr;
}

TEST (ThreadMgr, CountsTheProcessorsOfTheAffinityMask)
{
	DWORD_PTR proc_mask = 0;
	DWORD_PTR sys_mask = 0;
	const HANDLE process = ::GetCurrentProcess ();
	ASSERT_TRUE (::GetProcessAffinityMask (process, &proc_mask, &sys_mask));
	// The expected count comes from the process mask, not the system mask, so a process restricted
	// to fewer processors must report fewer.
	EXPECT_EQ (ThreadMgr::count_nbr_logical_proc (), count_bits (proc_mask));

	// Mask 0x0F, where the machine has those four processors to give.
	if ((proc_mask & 0x0F) == 0x0F && ::SetProcessAffinityMask (process, 0x0F))
	{
		// The count is read while the narrower mask is in force, and the original mask is restored
		// before the check so later tests run unrestricted.
		const int nbr = ThreadMgr::count_nbr_logical_proc ();
		::SetProcessAffinityMask (process, proc_mask);
		EXPECT_EQ (nbr, 4);
	}
}

TEST (ThreadMgrThreaded, ThreadIdIsTheSystemIdOfTheCaller)
{
	const long main_id = ThreadMgr::get_cur_thread_id ();
	EXPECT_EQ (main_id, long (::GetCurrentThreadId ()));
	// other_id starts equal to main_id, so the check also fails if the thread never writes it.
	long other_id = main_id;
	std::thread t ([&other_id] { other_id = ThreadMgr::get_cur_thread_id (); });
	t.join ();
	EXPECT_NE (other_id, main_id);
}

TEST (ThreadMgrThreaded, PriorityMapsToLowestNormalAndTimeCritical)
{
	struct Case
	{
		int prio;
		int expected;
	};
	// seen starts at the error value, so a failed read cannot pass as a match.
	const Case cases[] = {
		{ -5, THREAD_PRIORITY_LOWEST },
		{ 0, THREAD_PRIORITY_NORMAL },
		{ 1, THREAD_PRIORITY_TIME_CRITICAL },
	};
	for (const Case &c : cases)
	{
		nuk_test::LogCapture capture;
		int ret = 1;
		int seen = THREAD_PRIORITY_ERROR_RETURN;
		std::thread t (
		    [&]
		    {
			    ret = ThreadMgr::set_priority (c.prio);
			    seen = ::GetThreadPriority (::GetCurrentThread ());
		    });
		t.join ();
		EXPECT_EQ (ret, 0) << c.prio;
		EXPECT_EQ (seen, c.expected) << c.prio;
		// Each mapping must succeed without writing any log line during the case.
		EXPECT_TRUE (capture.get_lines ().empty ()) << c.prio;
	}
}

// The name reaches the thread's description in full, characters outside
// the ANSI code page included.
TEST (ThreadMgrThreaded, ThreadNameBecomesTheThreadDescription)
{
	typedef HRESULT (WINAPI * GetDescFnc) (HANDLE, PWSTR *);
	// Looked up at run time so the test still builds and loads where kernel32 lacks the function;
	// the cast goes through a plain function pointer type between the two conversions.
	const auto get_desc_fnc = reinterpret_cast<GetDescFnc> (reinterpret_cast<void (*) ()> (
	    ::GetProcAddress (::GetModuleHandleW (L"kernel32.dll"), "GetThreadDescription")));
	if (get_desc_fnc == nullptr)
	{
		GTEST_SKIP () << "no thread descriptions on this system";
	}
	struct Case
	{
		const char *name;
		const wchar_t *expected;
	};
	const Case cases[] = {
		{ "audio", L"audio" },
		{ "Filter \xCE\xA9 \xE2\x82\xAC", L"Filter \u03A9 \u20AC" },
		{ "", L"" },
	};
	for (const Case &c : cases)
	{
		std::wstring seen = L"unset";
		std::thread t (
		    [&]
		    {
			    ThreadMgr::set_thread_name (c.name);
			    PWSTR desc_ptr = nullptr;
			    if (SUCCEEDED (get_desc_fnc (::GetCurrentThread (), &desc_ptr)))
			    {
				    // The description is copied out, then the system-allocated string is released
				    // with LocalFree.
				    seen = desc_ptr;
				    ::LocalFree (desc_ptr);
			    }
		    });
		t.join ();
		// "unset" remains if the read failed, so a failed read fails the check.
		EXPECT_TRUE (seen == c.expected) << c.name;
	}
}

TEST (ThreadMgr, SleepRoundsUpToWholeMilliseconds)
{
	// Seconds round up to whole milliseconds: 0.0004 s is 0.4 ms and gives 1; 1.0001 s is 1000.1
	// ms and gives 1001.
	EXPECT_EQ (ThreadMgr::conv_sleep_ms (0.0004), 1.0);
	EXPECT_EQ (ThreadMgr::conv_sleep_ms (1.0001), 1001.0);
	// Each returns; how long they took is the system's business.
	ThreadMgr::sleep (0.0004);
	// Zero and negative durations must be accepted and return.
	ThreadMgr::sleep (0.0);
	ThreadMgr::sleep (-1.0);
	ThreadMgr::yield ();
}

} // namespace
