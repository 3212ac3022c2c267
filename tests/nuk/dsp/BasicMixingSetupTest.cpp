/*
 * Checks that the first set-up of the plain and aligned mixing tables, started by eight threads at
 * once, fills both tables and logs each set-up message once. A log callback collects every logged
 * record into a shared list under a mutex, take_lines empties that list, and the test compares
 * what was collected with four expected info lines in order. It then checks that a second set-up
 * logs nothing and leaves a routine pointer unchanged. Because only a first set-up logs, the test
 * skips itself when a table is already ready, and it switches logging back to file output at the
 * end.
 */
#include "nuk/dsp/BasicMixing.h"
#include "nuk/dsp/BasicMixingAlign.h"
#include "nuk/dsp/mix/Sse.h"
#include "nuk/ndbg/LogMgr.h"
#include "nuk/sys/CpuId.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{

using nuk::dsp::BasicMixing;
using nuk::dsp::BasicMixingAlign;
using nuk::ndbg::LogMgr;

// A copy of the record's level, text and no-flush flag, kept so the test can read them after the
// callback returns.
struct Line
{
	int level;
	std::string txt;
	bool no_flush_flag;
};

// Guards lines, since collect runs on whichever set-up thread logs.
std::mutex lines_mutex;
std::vector<Line> lines;

int collect (int op, const LogMgr::LogRecord &rec)
{
	// Only op_log records are kept; any other operation is ignored, and the callback returns 0 in
	// every case.
	if (op == LogMgr::op_log)
	{
		std::lock_guard<std::mutex> lock (lines_mutex);
		lines.push_back ({ rec._level, rec._txt_0, rec._no_flush_flag });
	}
	return 0;
}

std::vector<Line> take_lines ()
{
	std::lock_guard<std::mutex> lock (lines_mutex);
	std::vector<Line> ret;
	// Swapping under the lock hands the caller everything logged so far and leaves the shared list
	// empty for the next check.
	ret.swap (lines);
	return ret;
}

TEST (BasicMixingSetupThreaded, ConcurrentFirstSetupFillsOnceAndLogsOnce)
{
	if (BasicMixing::is_ready () || BasicMixingAlign::is_ready ())
	{
		GTEST_SKIP () << "another test of this process set the tables up first";
	}

	LogMgr::use_callback ("mix", &collect);

	// Half the threads ask for the plain table, half for the aligned one.
	constexpr int nbr_threads = 8;
	std::atomic<bool> go_flag{ false };
	std::atomic<int> nbr_ready_seen{ 0 };
	std::vector<std::thread> threads;
	for (int k = 0; k < nbr_threads; ++k)
	{
		threads.emplace_back (
		    [&, k] ()
		    {
			    // Each thread spins until go_flag is set, so the set-up calls start together once
			    // all threads exist.
			    while (! go_flag.load ())
			    {
				    std::this_thread::yield ();
			    }
			    // Odd k asks for the aligned table, even k for the plain one.
			    if ((k & 1) != 0)
			    {
				    BasicMixingAlign::setup ();
				    // Counted only if, right after this thread's own set-up call returns, the
				    // table reports ready and a routine pointer is filled; a thread that returned
				    // before set-up finished would make the total fall short of 8.
				    nbr_ready_seen += BasicMixingAlign::is_ready () && BasicMixingAlign::copy_2_2_gain != nullptr;
			    }
			    else
			    {
				    BasicMixing::setup ();
				    nbr_ready_seen += BasicMixing::is_ready () && BasicMixing::copy_2_2_gain != nullptr;
			    }
		    });
	}
	go_flag = true;
	for (auto &t : threads)
	{
		t.join ();
	}
	EXPECT_EQ (nbr_ready_seen.load (), nbr_threads);

	bool sse_flag = false;
#if NUK_DSP_MIX_SSE
	sse_flag = nuk::sys::CpuId::get_instance ().has_sse ();
#endif
	// The plain table's lines come before the aligned table's even though the threads race; the
	// aligned message depends on both the build switch and the CPU check.
	const std::vector<std::string> expected = {
		"setup_internal(): Using classic FPU instruction set.",
		"setup_internal(): Mixing routines ready to use.",
		sse_flag ? "setup_internal(): Using SSE instruction set for aligned data."
		         : "setup_internal(): Using default instruction set for aligned data.",
		"setup_internal(): Mixing routines ready to use for aligned data.",
	};
	const std::vector<Line> got = take_lines ();
	ASSERT_EQ (got.size (), expected.size ());
	for (std::size_t i = 0; i < got.size (); ++i)
	{
		EXPECT_EQ (got[i].txt, expected[i]);
		EXPECT_EQ (got[i].level, nuk::ndbg::LogLevel_INFO);
		EXPECT_TRUE (got[i].no_flush_flag) << "set-up lines are only queued";
	}

	// A second set-up logs nothing and changes nothing.
	const auto before = BasicMixingAlign::copy_1_1_gain;
	// The tables are already set up here, so these calls must log nothing.
	BasicMixing::setup ();
	BasicMixingAlign::setup ();
	EXPECT_TRUE (take_lines ().empty ());
	EXPECT_EQ (BasicMixingAlign::copy_1_1_gain, before);

	// Switches logging back to file output, so collect no longer receives records once the test
	// ends.
	LogMgr::use_file ();
}

} // namespace
