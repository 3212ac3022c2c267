/*
 * Implements the process's log writer as a lazily made singleton guarded by one static mutex. The
 * public methods take that mutex through CritSec and delegate to the *_no_lock forms. Lines wait
 * in a ring of 64 slots and are printed when it fills or on flush, in full layout to the file and
 * as text alone to the echo file. A static reaper, made on the first creation, deletes the writer
 * at unload.
 */
#include "nuk/ndbg/LogFile.h"

#include "nuk/sys/CritSec.h"
#include "nuk/sys/FileSys.h"
#include "nuk/sys/Mutex.h"
#include "nuk/sys/SysTexts.h"
#include "nuk/sys/ThreadMgr.h"
#include "nuk/sys/TimerReliable.h"

#include <atomic>

namespace nuk::ndbg
{

namespace
{

// Null until get_instance makes the writer, and again after the reaper deletes it. The acquire
// load pairs with the release store, so a thread that sees the pointer also sees a finished
// writer.
std::atomic<LogFile *> instance_ptr{ nullptr };

// Flushes and closes the process's writer at unload. Made after the writer
// (and so after the mutex and the timer it uses), it goes before them.
class LogFileReaper
{
public:
	~LogFileReaper ()
	{
		try
		{
			// Holding the mutex keeps any write or flush from running while the writer is deleted.
			// A throw here is swallowed because it happens at unload.
			sys::CritSec lock (LogFile::use_mutex (), true);
			delete instance_ptr.exchange (nullptr);
		}
		catch (...)
		{
		}
	}
};

} // namespace

LogFile &LogFile::get_instance ()
{
	LogFile *ptr = instance_ptr.load (std::memory_order_acquire);
	if (ptr == nullptr)
	{
		sys::CritSec lock (use_mutex (), true);
		// A relaxed load is enough under the lock: the mutex orders it after any store made by
		// another thread that held it.
		ptr = instance_ptr.load (std::memory_order_relaxed);
		if (ptr == nullptr)
		{
			ptr = new LogFile;
			static const LogFileReaper reaper;
			instance_ptr.store (ptr, std::memory_order_release);
		}
	}
	return *ptr;
}

sys::Mutex &LogFile::use_mutex ()
{
	static sys::Mutex mutex (false);
	return mutex;
}

// Line times are seconds since this moment, read from the same timer.
LogFile::LogFile ()
: _start_time (sys::TimerReliable::get_instance ().get_time_s ())
, _ring (ring_size)
{
}

LogFile::~LogFile ()
{
	// Callers of the destructor hold the mutex or own the writer alone.
	close_no_lock ();
}

// Always returns 0, even when the line is dropped past line_limit.
int LogFile::write_line (const char txt_0[], const char src_0[], int line)
{
	sys::CritSec lock (use_mutex (), true);
	write_line_no_lock (txt_0, src_0, line);
	return 0;
}

int LogFile::write_line_flush (const char txt_0[], const char src_0[], int line)
{
	sys::CritSec lock (use_mutex (), true);
	write_line_no_lock (txt_0, src_0, line);
	flush_no_lock ();
	return 0;
}

int LogFile::open (const char path_0[])
{
	sys::CritSec lock (use_mutex (), true);
	// Lines still queued are flushed into the old file before the new one replaces it. Mode "w"
	// truncates an existing file. On failure _path stays empty.
	close_no_lock ();
	_file_ptr = sys::open_file (path_0, "w");
	if (_file_ptr == nullptr)
	{
		return -1;
	}
	_path = path_0;
	write_line_no_lock (sys::msg::log_started, "", -1);
	flush_no_lock ();
	return 0;
}

void LogFile::close ()
{
	sys::CritSec lock (use_mutex (), true);
	close_no_lock ();
}

void LogFile::flush_and_close ()
{
	// The same as close, which already flushes first.
	close ();
}

void LogFile::flush ()
{
	sys::CritSec lock (use_mutex (), true);
	flush_no_lock ();
}

void LogFile::write_line_no_lock (const char txt_0[], const char src_0[], int line) noexcept
{
	int free_cnt = 0;
	// This first call only reads the free count. A full ring is drained before the new line is
	// stored.
	_ring.get_write_ptr (free_cnt);
	if (free_cnt == 0)
	{
		flush_no_lock ();
	}
	// After 1,000,000 lines every further line is dropped, and _line_count stops there.
	if (_line_count >= line_limit)
	{
		return;
	}
	util::LogLine *slot_ptr = _ring.get_write_ptr (free_cnt);
	if (free_cnt < 1)
	{
		return;
	}
	slot_ptr->set_count (_line_count);
	slot_ptr->set_time (sys::TimerReliable::get_instance ().get_time_s () - _start_time);
	slot_ptr->set_txt (txt_0);
	slot_ptr->set_src (src_0);
	slot_ptr->set_line (line);
	_ring.advance_write (1);
	++_line_count;
}

// Drains the ring one slot at a time. With no file and no echo attached, the slot is still
// consumed, so the line is lost.
void LogFile::flush_no_lock () noexcept
{
	bool written_flag = false;
	for (;;)
	{
		int cnt = 0;
		const util::LogLine *line_ptr = _ring.get_read_ptr (cnt);
		if (cnt <= 0)
		{
			break;
		}
		if (_file_ptr != nullptr)
		{
			print_line (_file_ptr, *line_ptr, true);
			written_flag = true;
		}
		if (_echo_ptr != nullptr)
		{
			print_line (_echo_ptr, *line_ptr, false);
			written_flag = true;
		}
		_ring.advance_read (1);
	}
	// Streams are flushed only when something was printed.
	if (written_flag)
	{
		if (_file_ptr != nullptr)
		{
			std::fflush (_file_ptr);
		}
		if (_echo_ptr != nullptr)
		{
			std::fflush (_echo_ptr);
		}
	}
}

void LogFile::close_no_lock () noexcept
{
	// Queued lines reach the file before it is closed.
	flush_no_lock ();
	if (_file_ptr != nullptr)
	{
		std::fclose (_file_ptr);
		_file_ptr = nullptr;
	}
	_path.clear ();
}

void LogFile::attach_echo_file (std::FILE *file_ptr)
{
	sys::CritSec lock (use_mutex (), true);
	// Lines queued so far go to the previous echo file, not to the new one.
	flush_no_lock ();
	_echo_ptr = file_ptr;
}

void LogFile::detach_echo_file ()
{
	attach_echo_file (nullptr);
}

void LogFile::print_line (std::FILE *file_ptr, const util::LogLine &line, bool full_flag) noexcept
{
	if (full_flag)
	{
		// Example: count 5 and time 1.5 print "5", the thread id and "1.500", tab-separated. The
		// thread id is that of the thread printing at flush time.
		std::fprintf (file_ptr, "%ld\t%ld\t%.3f\t", long (line.get_count ()), sys::ThreadMgr::get_cur_thread_id (),
		              line.get_time ());
		std::fprintf (file_ptr, "%s\t", line.get_txt ());
		std::fprintf (file_ptr, "%s", line.get_src ());
		// Line numbers of 0 or below, such as the -1 from LogMgr, get no suffix.
		if (line.get_line () > 0)
		{
			std::fprintf (file_ptr, ", %ld", long (line.get_line ()));
		}
		std::fprintf (file_ptr, "\n");
	}
	else
	{
		std::fprintf (file_ptr, "%s\t", line.get_txt ());
		std::fprintf (file_ptr, "\n");
	}
}

} // namespace nuk::ndbg
