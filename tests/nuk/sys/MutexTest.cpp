#include "nuk/sys/Mutex.h"
#include "nuk/sys/CritSec.h"
#include "nuk/sys/SysTexts.h"

#include "nuk/ndbg/LogCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>

namespace
{

using nuk::sys::Mutex;
namespace msg = nuk::sys::msg;

// Runs fnc, expecting std::runtime_error with exactly the given text.
template <class F>
void expect_runtime_error (F fnc, const char expected_0[])
{
	try
	{
		fnc ();
		ADD_FAILURE () << "no exception, expected: " << expected_0;
	}
	catch (const std::runtime_error &e)
	{
		EXPECT_STREQ (e.what (), expected_0);
	}
}

// True when a thread other than the caller can take and release the mutex.
bool other_thread_can_lock (Mutex &m)
{
	std::atomic<bool> ok_flag{ false };
	std::thread t (
	    [&]
	    {
		    m.lock ();
		    m.unlock ();
		    ok_flag = true;
	    });
	t.join ();
	return ok_flag;
}

TEST (MutexThreaded, RelockByHolderLogsOnceThrowsAndKeepsTheLock)
{
	nuk_test::LogCapture capture;
	Mutex m;
	m.lock ();
	expect_runtime_error ([&] { m.lock (); }, msg::mutex_lock_exc);

	const auto lines = capture.get_lines ();
	ASSERT_EQ (lines.size (), 1u);
	EXPECT_EQ (lines[0]._level, nuk::ndbg::LogLevel_ERROR);
	EXPECT_EQ (lines[0]._txt, msg::mutex_lock_log);

	// Still held exactly once by this thread: one unlock frees it.
	m.unlock ();
	EXPECT_TRUE (other_thread_can_lock (m));
	expect_runtime_error ([&] { m.unlock (); }, msg::mutex_unlock_exc);
}

TEST (MutexThreaded, UnlockOfFreeMutexLogsOnceThrowsAndLeavesItFree)
{
	nuk_test::LogCapture capture;
	Mutex m;
	expect_runtime_error ([&] { m.unlock (); }, msg::mutex_unlock_exc);

	const auto lines = capture.get_lines ();
	ASSERT_EQ (lines.size (), 1u);
	EXPECT_EQ (lines[0]._level, nuk::ndbg::LogLevel_ERROR);
	EXPECT_EQ (lines[0]._txt, msg::mutex_unlock_log);
	EXPECT_TRUE (other_thread_can_lock (m));
}

TEST (MutexThreaded, UnlockByNonHolderThrowsAndLeavesHolderInPlace)
{
	nuk_test::LogCapture capture;
	Mutex m;
	m.lock ();
	std::thread t ([&] { expect_runtime_error ([&] { m.unlock (); }, msg::mutex_unlock_exc); });
	t.join ();
	EXPECT_EQ (capture.get_lines ().size (), 1u);
	m.unlock ();
	EXPECT_TRUE (other_thread_can_lock (m));
}

TEST (CritSec, DeferredLockTouchesNothingUntilLockAndUnlocksOnce)
{
	nuk_test::LogCapture capture;
	Mutex m;
	{
		nuk::sys::CritSec cs (m, false);
		// Not taken yet: this thread can take and release it itself.
		m.lock ();
		m.unlock ();
		cs.lock ();
		cs.lock (); // already holding: no second lock
	}
	// The scope released it exactly once.
	m.lock ();
	m.unlock ();
	EXPECT_TRUE (capture.get_lines ().empty ());
}

} // namespace
