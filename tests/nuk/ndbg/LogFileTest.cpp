/*
 * Tests LogFile, a writer that numbers each line and queues it, then on flush writes the queue to
 * the open file and to an optional echo file. Each test gets its own writer, a tmpfile echo, and a
 * fresh path from mkstemp. The time source is frozen, so the time column does not change. File
 * lines hold count, thread id, time, text and source, tab separated; echo lines hold only text and
 * source.
 */
#include "nuk/ndbg/LogFile.h"
#include "nuk/ndbg/LogMgr.h"
#include "nuk/sys/Clock.h"
#include "nuk/sys/CritSec.h"
#include "nuk/sys/Mutex.h"
#include "nuk/sys/SysTexts.h"
#include "nuk/sys/ThreadMgr.h"

#include "nuk/ndbg/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include <unistd.h>

namespace
{

using nuk::ndbg::LogFile;

std::uint32_t frozen_clock () noexcept
{
	return 777u;
}

std::string read_all (std::FILE *file_ptr)
{
	// Flushing before the rewind makes bytes still in the stdio buffer readable too.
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

// In text mode: line ends read back as "\n" whatever the platform wrote.
std::string read_file (const std::string &path)
{
	std::ifstream in (path);
	std::ostringstream out;
	out << in.rdbuf ();
	return out.str ();
}

int count_lines (const std::string &txt)
{
	int cnt = 0;
	for (char c : txt)
	{
		cnt += (c == '\n') ? 1 : 0;
	}
	return cnt;
}

// A writer of the test's own, a frozen clock (so times read 0.000), and an
// echo file and a log path in temporary storage.
class LogFileTest : public ::testing::Test
{
protected:
	void SetUp () override
	{
		nuk::sys::set_time_source (&frozen_clock);
		_writer_ptr = std::make_unique<LogFile> ();
		_echo_ptr = std::tmpfile ();
		ASSERT_NE (_echo_ptr, nullptr);
		// mkstemp needs a writable array ending in six X characters; it replaces them and creates
		// the file, which is closed here so that open can take the path over.
		char path[] = "/tmp/logfile_test_XXXXXX";
		const int fd = ::mkstemp (path);
		ASSERT_GE (fd, 0);
		::close (fd);
		_path = path;
	}
	void TearDown () override
	{
		// The writer is destroyed before the echo stream and the file it used are released.
		_writer_ptr.reset ();
		std::fclose (_echo_ptr);
		std::remove (_path.c_str ());
		nuk::sys::set_time_source (nullptr);
	}

	std::string tid_txt () const { return std::to_string (nuk::sys::ThreadMgr::get_cur_thread_id ()); }

	std::unique_ptr<LogFile> _writer_ptr;
	std::FILE *_echo_ptr = nullptr;
	std::string _path;
};

TEST_F (LogFileTest, OpenStartsTheFileWithTheLogStartedLine)
{
	ASSERT_EQ (_writer_ptr->open (_path.c_str ()), 0);
	EXPECT_EQ (_writer_ptr->get_path (), _path);
	EXPECT_EQ (read_file (_path), "0\t" + tid_txt () + "\t0.000\tLog started\t\n");
}

TEST_F (LogFileTest, OpenContinuesTheCountOfLinesQueuedBefore)
{
	_writer_ptr->write_line ("a", "", -1);
	_writer_ptr->write_line ("b", "", -1);
	ASSERT_EQ (_writer_ptr->open (_path.c_str ()), 0);
	// The two earlier lines were dropped (no file yet); the count goes on.
	EXPECT_EQ (read_file (_path), "2\t" + tid_txt () + "\t0.000\tLog started\t\n");
}

TEST_F (LogFileTest, LineNumberPartOnlyForPositiveLines)
{
	ASSERT_EQ (_writer_ptr->open (_path.c_str ()), 0);
	_writer_ptr->write_line ("t0", "src.cpp", 0);
	_writer_ptr->write_line ("tneg", "src.cpp", -1);
	_writer_ptr->write_line_flush ("t5", "src.cpp", 5);
	const std::string tid = tid_txt ();
	EXPECT_EQ (read_file (_path), "0\t" + tid +
	                                  "\t0.000\tLog started\t\n"
	                                  "1\t" +
	                                  tid +
	                                  "\t0.000\tt0\tsrc.cpp\n"
	                                  "2\t" +
	                                  tid +
	                                  "\t0.000\ttneg\tsrc.cpp\n"
	                                  "3\t" +
	                                  tid + "\t0.000\tt5\tsrc.cpp, 5\n");
}

TEST_F (LogFileTest, CloseFlushesAndForgetsThePath)
{
	ASSERT_EQ (_writer_ptr->open (_path.c_str ()), 0);
	_writer_ptr->write_line ("queued", "s", 1);
	_writer_ptr->close ();
	EXPECT_TRUE (_writer_ptr->get_path ().empty ());
	// The file holds the Log started line plus the queued line, so close wrote out the queue.
	EXPECT_EQ (count_lines (read_file (_path)), 2);
}

TEST_F (LogFileTest, OpenOfAnUnwritablePathFailsAndLeavesNoFile)
{
	EXPECT_EQ (_writer_ptr->open ("/nonexistent-folder/x/log.txt"), -1);
	EXPECT_TRUE (_writer_ptr->get_path ().empty ());
}

TEST_F (LogFileTest, FullRingFlushesTheQueuedLinesBeforeTheNext)
{
	_writer_ptr->attach_echo_file (_echo_ptr);
	for (int i = 0; i < LogFile::ring_size - 1; ++i)
	{
		_writer_ptr->write_line (("line " + std::to_string (i)).c_str (), "", -1);
	}
	EXPECT_EQ (read_all (_echo_ptr), "");
	// The 64th line finds the queue full, so the 63 queued lines go out first and the new line
	// stays queued until flush.
	_writer_ptr->write_line ("line 63", "", -1); // the 64th
	const std::string echo = read_all (_echo_ptr);
	EXPECT_EQ (count_lines (echo), 63);
	// Each echo line is the text, a tab and the source, which is empty here.
	EXPECT_EQ (echo.substr (0, 8), "line 0\t\n");
	_writer_ptr->flush ();
	EXPECT_EQ (count_lines (read_all (_echo_ptr)), 64);
	_writer_ptr->detach_echo_file ();
}

TEST_F (LogFileTest, WithoutAnOpenFileFlushedLinesAreDropped)
{
	_writer_ptr->write_line ("gone 1", "", -1);
	_writer_ptr->write_line_flush ("gone 2", "", -1);
	// write_line_flush already emptied the queue while neither file nor echo was attached, so the
	// later flush has nothing to write.
	_writer_ptr->attach_echo_file (_echo_ptr);
	_writer_ptr->flush ();
	EXPECT_EQ (read_all (_echo_ptr), "");
	_writer_ptr->detach_echo_file ();
}

TEST_F (LogFileTest, LinesPastTheLimitAreDropped)
{
	for (int i = 0; i < LogFile::line_limit; ++i)
	{
		_writer_ptr->write_line ("x", "", -1);
	}
	// The count stops at line_limit, and a further line is neither written nor counted.
	EXPECT_EQ (_writer_ptr->get_line_count (), LogFile::line_limit);
	_writer_ptr->attach_echo_file (_echo_ptr);
	_writer_ptr->write_line_flush ("over the limit", "", -1);
	EXPECT_EQ (read_all (_echo_ptr), "");
	EXPECT_EQ (_writer_ptr->get_line_count (), LogFile::line_limit);
	_writer_ptr->detach_echo_file ();
}

TEST_F (LogFileTest, LongTextsAreCutTo1023Characters)
{
	ASSERT_EQ (_writer_ptr->open (_path.c_str ()), 0);
	const std::string long_txt (3000, 'a');
	const std::string long_src (2000, 'b');
	_writer_ptr->write_line_flush (long_txt.c_str (), long_src.c_str (), -1);
	const std::string content = read_file (_path);
	const std::string expected_tail = "\t" + std::string (1023, 'a') + "\t" + std::string (1023, 'b') + "\n";
	ASSERT_GE (content.size (), expected_tail.size ());
	// Only the tail is compared, because the head holds the count, thread id and time.
	EXPECT_EQ (content.substr (content.size () - expected_tail.size ()), expected_tail);
}

TEST_F (LogFileTest, ReenteringTheLogMutexThrowsWithoutLogging)
{
	nuk_test::LogCapture capture;
	nuk::sys::Mutex &mutex = LogFile::use_mutex ();
	{
		// Holding the writer's own mutex on this thread makes the next write_line lock it a second
		// time, and that lock throws mutex_lock_exc.
		nuk::sys::CritSec lock (mutex, true);
		try
		{
			_writer_ptr->write_line ("inside", "", -1);
			ADD_FAILURE () << "no exception";
		}
		catch (const std::runtime_error &e)
		{
			EXPECT_STREQ (e.what (), nuk::sys::msg::mutex_lock_exc);
		}
		// The logger in file mode turns it into a lost line, not a crash.
		nuk::ndbg::LogMgr::use_file ();
		EXPECT_EQ (nuk::ndbg::LogMgr::log (nuk::ndbg::LogLevel_ERROR, "x", "s", "", 1), -1);
		nuk::ndbg::LogMgr::use_callback ("test", nullptr);
	}
	// No line reached the capture sink, so the failed lock was not itself logged.
	EXPECT_TRUE (capture.get_lines ().empty ());
	// Leaving the scope released the CritSec, so this write must go through without throwing.
	_writer_ptr->write_line ("after", "", -1); // the mutex is free again
}

} // namespace
