/*
 * Tests LogMgr, the static front end that passes each record to one sink at a time: the LogFile
 * queue (the default file mode), standard output, the debugger channel (standard error outside
 * Windows), a callback, or nothing when disabled. Line layout is checked column by column
 * (context, level, text, source, function, line, tab separated), along with the column switches,
 * indent, source-root skip and length cut. Death tests run fatal logging and the unknown-level
 * name in fresh processes, and threaded tests count lines. TearDown puts file mode and an empty
 * root back, because LogMgr's state carries from test to test.
 */
#include "nuk/ndbg/LogMgr.h"
#include "nuk/ndbg/LogFile.h"
#include "nuk/sys/FileSys.h"
#include "nuk/sys/SysTexts.h"

#include "nuk/ndbg/LogCapture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace
{

using nuk::ndbg::LogMgr;

// Flushes and rewinds first, so buffered output is included.
std::string read_all (std::FILE *file_ptr)
{
	std::fflush (file_ptr);
	std::rewind (file_ptr);
	std::string txt;
	char buf[4096];
	std::size_t len = 0;
	while ((len = std::fread (buf, 1, sizeof (buf), file_ptr)) > 0)
	{
		txt.append (buf, len);
	}
	return txt;
}

// Restores the default mode and layout whatever the test switched to.
class LogMgrTest : public ::testing::Test
{
protected:
	void TearDown () override
	{
		LogMgr::use_file ();
		LogMgr::set_src_root ("");
	}

	// Captures standard output around one log call; callers switch to use_stdout first.
	static std::string log_to_stdout (int level, const char txt_0[], const char src_0[] = "s", int line = 7)
	{
		testing::internal::CaptureStdout ();
		LogMgr::log (level, txt_0, src_0, "", line);
		return testing::internal::GetCapturedStdout ();
	}
};

TEST_F (LogMgrTest, StdoutLineHasEveryColumnTabSeparated)
{
	LogMgr::use_stdout ();
	// The empty function name still keeps its column, and a tab comes before the newline.
	EXPECT_EQ (log_to_stdout (nuk::ndbg::LogLevel_ERROR, "x"), "main\tERROR\tx\ts\t\t7\t\n");
}

TEST_F (LogMgrTest, ColumnSwitchesDropTheirColumnsOnly)
{
	struct Case
	{
		bool context, level, src, fnc, line;
		const char *expected;
	};
	const Case cases[] = {
		{ false, true, true, true, true, "ERROR\tx\ts\tf\t7\t\n" },
		{ true, false, true, true, true, "main\tx\ts\tf\t7\t\n" },
		{ true, true, false, true, true, "main\tERROR\tx\tf\t7\t\n" },
		{ true, true, true, false, true, "main\tERROR\tx\ts\t7\t\n" },
		{ true, true, true, true, false, "main\tERROR\tx\ts\tf\t\n" },
		{ false, false, false, false, false, "x\t\n" },
	};
	for (const Case &c : cases)
	{
		LogMgr::Settings settings;
		settings._context_flag = c.context;
		settings._level_flag = c.level;
		settings._src_flag = c.src;
		settings._fnc_flag = c.fnc;
		settings._line_flag = c.line;
		LogMgr::use_file (); // a switch to the mode in force keeps its settings
		// Going through file mode first makes use_stdout a real switch, so each case's settings
		// take effect.
		LogMgr::use_stdout (settings);
		testing::internal::CaptureStdout ();
		LogMgr::log (nuk::ndbg::LogLevel_ERROR, "x", "s", "f", 7);
		EXPECT_EQ (testing::internal::GetCapturedStdout (), c.expected);
	}
}

#if ! defined(_WIN32) // the system's debugger channel is tested in win32/
TEST_F (LogMgrTest, DebuggerOutputGoesToStandardErrorInTheSameLayout)
{
	LogMgr::use_debugger ();
	testing::internal::CaptureStderr ();
	LogMgr::log (nuk::ndbg::LogLevel_WARNING, "w", "s", "", 3);
	EXPECT_EQ (testing::internal::GetCapturedStderr (), "main\tWARNING\tw\ts\t\t3\t\n");
}
#endif

TEST_F (LogMgrTest, IndentAndSourceRootShapeTheLine)
{
	LogMgr::use_stdout ();
	// indent(3) prefixes three spaces, and indent(-3) later takes them back.
	LogMgr::indent (3);
	// The source ends in a comma and more text, the shape the logging macro passes, and that tail
	// must survive the root skip.
	const std::string src = std::string (CINDRAVEL_SOURCE_DIR) + "/src/lib/nuk/sys/Mutex.cpp, Sep 29 2023";
	LogMgr::set_src_root ("/src/lib/");
	EXPECT_EQ (log_to_stdout (nuk::ndbg::LogLevel_INFO, "i", src.c_str (), 9),
	           "   main\tINFO\ti\tnuk/sys/Mutex.cpp, Sep 29 2023\t\t9\t\n");
	LogMgr::indent (-3);
	LogMgr::set_src_root ("no such root"); // leaves the skip as it was
	EXPECT_EQ (log_to_stdout (nuk::ndbg::LogLevel_INFO, "i", src.c_str (), 9),
	           "main\tINFO\ti\tnuk/sys/Mutex.cpp, Sep 29 2023\t\t9\t\n");
	// A source shorter than the skipped root shows empty.
	EXPECT_EQ (log_to_stdout (nuk::ndbg::LogLevel_INFO, "i", "short", 9), "main\tINFO\ti\t\t\t9\t\n");
	LogMgr::set_src_root ("");
	// With the root cleared, short prints in full.
	EXPECT_EQ (log_to_stdout (nuk::ndbg::LogLevel_INFO, "i", "short", 9), "main\tINFO\ti\tshort\t\t9\t\n");
}

TEST_F (LogMgrTest, OverlongLineIsCutButKeepsItsNewline)
{
	LogMgr::use_stdout ();
	const std::string long_txt (2000, 'z');
	const std::string out = log_to_stdout (nuk::ndbg::LogLevel_INFO, long_txt.c_str ());
	// The whole line, newline included, is max_line_len characters; the cut falls in the text, so
	// the newline stays.
	ASSERT_EQ (out.size (), std::size_t (LogMgr::max_line_len));
	EXPECT_EQ (out.back (), '\n');
	EXPECT_EQ (out.substr (0, 10), "main\tINFO\t");
}

TEST_F (LogMgrTest, LevelNamesAndTheRememberedNameForUnknownLevels)
{
	const char *const expected[] = { "", "PANIC", "ERROR", "WARNING", "INFO", "DEBUG", "ASSERT" };
	for (int level = 0; level <= 6; ++level)
	{
		EXPECT_STREQ (LogMgr::get_level_name (level), expected[level]);
	}
	// Each known level looked up is remembered, and an unknown one (9 or -1) returns the name last
	// looked up; level 0's empty name is remembered too.
	LogMgr::get_level_name (4);
	EXPECT_STREQ (LogMgr::get_level_name (9), "INFO");
	EXPECT_STREQ (LogMgr::get_level_name (-1), "INFO");
	LogMgr::get_level_name (0);
	EXPECT_STREQ (LogMgr::get_level_name (9), "");
}

TEST (LogMgrDeathTest, UnknownLevelBeforeAnyKnownOneIsOops)
{
	// The threadsafe style re-runs the binary in a child, so no level has been looked up there
	// yet, even though other tests did look some up.
	GTEST_FLAG_SET (death_test_style, "threadsafe"); // a fresh process
	// The child's exit code reports the comparison: 0 when the first unknown lookup gives
	// level_unknown.
	EXPECT_EXIT (std::exit (std::strcmp (LogMgr::get_level_name (9), nuk::sys::msg::level_unknown) == 0 ? 0 : 1),
	             testing::ExitedWithCode (0), "");
}

#if defined(_WIN32)
// This sink prints the level as a number, so its expected pattern has 1 where the other branch has
// PANIC.
int log_to_stderr (int /*op*/, const LogMgr::LogRecord &rec)
{
	std::fprintf (stderr, "%s\t%d\t%s\t%s\t%d\n", rec._context_0, rec._level, rec._txt_0, rec._src_0, rec._line);
	return 0;
}
#endif

TEST (LogMgrDeathTest, FatalLogsTheLineThenEndsTheProcess)
{
	GTEST_FLAG_SET (death_test_style, "threadsafe");
#if defined(_WIN32)
	// The debugger output is no stream there: a callback sink that writes
	// to standard error, where the death test looks, stands in.
	EXPECT_DEATH (
	    {
		    LogMgr::use_callback ("main", &log_to_stderr);
		    LogMgr::log_fatal (nuk::ndbg::LogLevel_PANIC, "fatal", "s", "", 5);
	    },
	    "main\t1\tfatal\ts\t5");
#else
	// The pattern is matched against the child's standard error, which log_fatal's line must reach
	// before the process ends.
	EXPECT_DEATH (
	    {
		    LogMgr::use_debugger ();
		    LogMgr::log_fatal (nuk::ndbg::LogLevel_PANIC, "fatal", "s", "", 5);
	    },
	    "main\tPANIC\tfatal\ts\t\t5\t");
#endif
}

TEST (LogMgrDeathTest, FatalLineReachesStandardOutputWrittenToAFile)
{
	GTEST_FLAG_SET (death_test_style, "threadsafe");
	const std::string path = testing::TempDir () + "logmgr_fatal_stdout.txt";
	std::remove (path.c_str ());
	// The child points stdout at a file before the fatal call; the parent reads that file after
	// the child has died, so the line must have left the stdio buffer.
	EXPECT_DEATH (
	    {
		    if (std::freopen (path.c_str (), "w", stdout) != nullptr)
		    {
			    LogMgr::use_stdout ();
			    LogMgr::log_fatal (nuk::ndbg::LogLevel_PANIC, "fatal to a file", "s", "", 5);
		    }
	    },
	    "");
	std::FILE *file_ptr = std::fopen (path.c_str (), "r");
	ASSERT_NE (file_ptr, nullptr);
	char buf[1024] = {};
	const std::size_t len = std::fread (buf, 1, sizeof (buf) - 1, file_ptr);
	std::fclose (file_ptr);
	std::remove (path.c_str ());
	EXPECT_NE (std::string (buf, len).find ("fatal to a file"), std::string::npos);
}

TEST_F (LogMgrTest, OpenLogFileBuildsItsPathUnderTheUserDataFolder)
{
#if defined(_WIN32)
	// The user's own application-data folder, under a maker folder of the
	// test's own that goes again at the end.
	const std::string maker =
	    "LogMgrTest" + std::to_string (std::chrono::steady_clock::now ().time_since_epoch ().count ());
	const std::string data_dir = nuk::sys::get_user_app_data_dir ();
	ASSERT_FALSE (data_dir.empty ());
	const std::string home = data_dir + "/" + maker;

	testing::internal::CaptureStdout ();
	const int ret = LogMgr::open_log_file (maker.c_str (), "Product", "test.log");
	const std::string out = testing::internal::GetCapturedStdout ();
	nuk::ndbg::LogFile::get_instance ().close ();

	EXPECT_EQ (ret, 0);
	const std::string path = home + "/Product/test.log";
#else
	// HOME points at a fresh mkdtemp folder, so the expected path under .config is known and can
	// be removed afterwards.
	char home[] = "/tmp/logmgr_home_XXXXXX";
	ASSERT_NE (::mkdtemp (home), nullptr);
	const char *const old_home_0 = std::getenv ("HOME");
	const std::string old_home = (old_home_0 != nullptr) ? old_home_0 : "";
	::setenv ("HOME", home, 1);

	testing::internal::CaptureStdout ();
	const int ret = LogMgr::open_log_file ("Maker", "Product", "test.log");
	const std::string out = testing::internal::GetCapturedStdout ();
	// The LogFile instance is closed right away, so the file can be read and its folder removed.
	nuk::ndbg::LogFile::get_instance ().close ();
	if (old_home_0 != nullptr)
	{
		::setenv ("HOME", old_home.c_str (), 1);
	}

	EXPECT_EQ (ret, 0);
	const std::string path = std::string (home) + "/.config/Maker/Product/test.log";
#endif
	// open_log_file reports the full path on standard output.
	EXPECT_EQ (out, "opening log " + path + "\n");
	std::FILE *file_ptr = std::fopen (path.c_str (), "r");
	ASSERT_NE (file_ptr, nullptr);
	const std::string content = read_all (file_ptr);
	std::fclose (file_ptr);
	EXPECT_NE (content.find ("\tLog started\t\n"), std::string::npos) << content;
	std::filesystem::remove_all (home);
}

TEST_F (LogMgrTest, FileModeQueuesAndLogFlushes)
{
	std::FILE *echo_ptr = std::tmpfile ();
	ASSERT_NE (echo_ptr, nullptr);
	nuk::ndbg::LogFile::get_instance ().attach_echo_file (echo_ptr);
	// File mode is the default, and every TearDown restores it.
	EXPECT_EQ (LogMgr::get_mode (), LogMgr::Mode_FILE);

	EXPECT_EQ (LogMgr::log_no_flush (nuk::ndbg::LogLevel_INFO, "queued", "s", "", 1), 0);
	EXPECT_EQ (read_all (echo_ptr), "");
	EXPECT_EQ (LogMgr::log (nuk::ndbg::LogLevel_ERROR, "flushed", "s", "", 2), 0);
	// The echo holds LogMgr's formatted line as LogFile's text with an empty source, which is why
	// an extra tab comes before each newline.
	EXPECT_EQ (read_all (echo_ptr), "main\tINFO\tqueued\ts\t\t1\t\t\nmain\tERROR\tflushed\ts\t\t2\t\t\n");

	nuk::ndbg::LogFile::get_instance ().detach_echo_file ();
	std::fclose (echo_ptr);
}

TEST_F (LogMgrTest, CallbackReceivesTheRecordAndItsResult)
{
	nuk_test::LogCapture capture ("ctx");
	EXPECT_EQ (LogMgr::log_no_flush (nuk::ndbg::LogLevel_INFO, "hello", "src", "fnc", 12), 0);
	// The macro supplies its own source, __FILE__ then a comma and space then __DATE__, and an
	// empty function name.
	NUK_LOG_ERROR ("from the macro");
	const auto lines = capture.get_lines ();
	ASSERT_EQ (lines.size (), 2u);
	EXPECT_EQ (lines[0]._context, "ctx");
	EXPECT_EQ (lines[0]._level, nuk::ndbg::LogLevel_INFO);
	EXPECT_EQ (lines[0]._txt, "hello");
	EXPECT_EQ (lines[0]._src, "src");
	EXPECT_EQ (lines[0]._fnc, "fnc");
	EXPECT_EQ (lines[0]._line, 12);
	EXPECT_TRUE (lines[0]._no_flush_flag);

	EXPECT_EQ (lines[1]._level, nuk::ndbg::LogLevel_ERROR);
	EXPECT_FALSE (lines[1]._no_flush_flag);
	EXPECT_EQ (lines[1]._fnc, "");
	const std::string src_head = std::string (__FILE__) + ", ";
	EXPECT_EQ (lines[1]._src, src_head + __DATE__);
}

TEST_F (LogMgrTest, LogRecordDispatchesByModeAndOperation)
{
	const LogMgr::LogRecord rec{ "main", 2, "t", "s", "", 1, true };
	// Codes 0 and 2 are not op_log and are refused with -1.
	EXPECT_EQ (LogMgr::log_record (0, rec), -1);
	EXPECT_EQ (LogMgr::log_record (2, rec), -1);
	EXPECT_EQ (LogMgr::log_record (LogMgr::op_log, rec), 0); // file mode
	LogMgr::disable ();
	// Disabled mode takes the record with 0, and log prints nothing.
	EXPECT_EQ (LogMgr::log_record (LogMgr::op_log, rec), 0);
	testing::internal::CaptureStdout ();
	EXPECT_EQ (LogMgr::log (2, "t", "s", "", 1), 0);
	EXPECT_EQ (testing::internal::GetCapturedStdout (), "");
	LogMgr::use_stdout ();
	// In stdout and debugger modes log_record gives -2, unlike in file and disabled modes.
	EXPECT_EQ (LogMgr::log_record (LogMgr::op_log, rec), -2);
	LogMgr::use_debugger ();
	EXPECT_EQ (LogMgr::log_record (LogMgr::op_log, rec), -2);
}

TEST_F (LogMgrTest, ContextNameIsCutTo255Characters)
{
	const std::string long_name (300, 'n');
	nuk_test::LogCapture capture (long_name.c_str ());
	LogMgr::log (2, "t", "s", "", 1);
	const auto lines = capture.get_lines ();
	ASSERT_EQ (lines.size (), 1u);
	EXPECT_EQ (lines[0]._context, std::string (255, 'n'));
}

TEST (LogMgrThreaded, ManyThreadsLoggingToTheFileLoseNoLine)
{
	// Eight threads of 2000 lines each, one line in 16 flushing, share the single LogFile queue
	// and its full-ring flushes.
	constexpr int nbr_threads = 8;
	constexpr int nbr_lines = 2000;
	std::FILE *echo_ptr = std::tmpfile ();
	ASSERT_NE (echo_ptr, nullptr);
	LogMgr::use_file ();
	nuk::ndbg::LogFile::get_instance ().attach_echo_file (echo_ptr);

	std::vector<std::thread> threads;
	for (int t = 0; t < nbr_threads; ++t)
	{
		threads.emplace_back (
		    [t]
		    {
			    for (int i = 0; i < nbr_lines; ++i)
			    {
				    const std::string txt = std::to_string (t) + ":" + std::to_string (i);
				    // Mostly queue-only, as the library's INFO lines are.
				    if (i % 16 == 0)
				    {
					    LogMgr::log (nuk::ndbg::LogLevel_ERROR, txt.c_str (), "s", "", i);
				    }
				    else
				    {
					    LogMgr::log_no_flush (nuk::ndbg::LogLevel_INFO, txt.c_str (), "s", "", i);
				    }
			    }
		    });
	}
	for (auto &t : threads)
	{
		t.join ();
	}
	// This flush after the joins writes out the lines still queued by log_no_flush.
	nuk::ndbg::LogFile::get_instance ().flush ();
	nuk::ndbg::LogFile::get_instance ().detach_echo_file ();
	const std::string echo = read_all (echo_ptr);
	std::fclose (echo_ptr);

	std::set<std::string> seen;
	std::size_t start = 0;
	int nbr_seen = 0;
	for (std::size_t end = echo.find ('\n'); end != std::string::npos; end = echo.find ('\n', start))
	{
		// main \t LEVEL \t text \t ...
		const std::string line = echo.substr (start, end - start);
		// The text is the third column, from just after the second tab up to the third.
		const std::size_t txt_pos = line.find ('\t', line.find ('\t') + 1) + 1;
		seen.insert (line.substr (txt_pos, line.find ('\t', txt_pos) - txt_pos));
		++nbr_seen;
		start = end + 1;
	}
	EXPECT_EQ (nbr_seen, nbr_threads * nbr_lines);
	// nbr_seen counts lines and seen counts distinct texts, so both equal to the total means each
	// line appears exactly once.
	EXPECT_EQ (int (seen.size ()), nbr_threads * nbr_lines);
}

TEST (LogMgrThreaded, ManyThreadsLoggingToTheCallbackLoseNoLine)
{
	constexpr int nbr_threads = 8;
	constexpr int nbr_lines = 2000;
	nuk_test::LogCapture capture;
	std::vector<std::thread> threads;
	for (int t = 0; t < nbr_threads; ++t)
	{
		threads.emplace_back (
		    []
		    {
			    for (int i = 0; i < nbr_lines; ++i)
			    {
				    // Each call appends under LogCapture's own mutex, so the final count shows
				    // whether the callback received every line.
				    NUK_LOG_INFO_NO_FLUSH ("line");
			    }
		    });
	}
	for (auto &t : threads)
	{
		t.join ();
	}
	EXPECT_EQ (int (capture.get_lines ().size ()), nbr_threads * nbr_lines);
}

} // namespace
