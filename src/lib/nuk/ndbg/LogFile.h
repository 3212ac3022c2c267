#pragma once

#include "nuk/mem/LockFreeRingFifo.h"
#include "nuk/util/LogLine.h"

#include <cstdio>
#include <string>

namespace nuk::sys
{
class Mutex;
}

namespace nuk::ndbg
{

// Asynchronous log writer: lines are queued in a ring of fixed-size slots and
// written on flush to the open file and the echo file; with neither attached
// the flushed lines are dropped. Every operation that touches the ring holds
// the global log mutex (the *_no_lock forms expect the caller to hold it).
class LogFile
{
public:
	static constexpr int ring_size = 64;
	static constexpr int line_limit = 1000000;

	// The process's writer, created on first use.
	static LogFile &get_instance ();

	// The global log mutex. It does not log its own misuse: re-entering it
	// throws instead of recursing into the logger.
	static sys::Mutex &use_mutex ();

	LogFile ();
	virtual ~LogFile ();

	LogFile (const LogFile &) = delete;
	LogFile &operator= (const LogFile &) = delete;

	int write_line (const char txt_0[], const char src_0[], int line);
	int write_line_flush (const char txt_0[], const char src_0[], int line);

	// Replaces the file's content. Returns 0, or -1 when it cannot be opened.
	int open (const char path_0[]);
	void close ();
	void flush_and_close ();
	void flush ();

	void write_line_no_lock (const char txt_0[], const char src_0[], int line) noexcept;
	void flush_no_lock () noexcept;
	void close_no_lock () noexcept;

	// The echo file receives the text column only; the writer does not own it.
	void attach_echo_file (std::FILE *file_ptr);
	void detach_echo_file ();

	// One line in the file's layout (full) or its text alone.
	static void print_line (std::FILE *file_ptr, const util::LogLine &line, bool full_flag) noexcept;

	const std::string &get_path () const noexcept { return _path; }
	int get_line_count () const noexcept { return _line_count; }

private:
	double _start_time;
	int _line_count = 0;
	mem::LockFreeRingFifo<util::LogLine> _ring;
	std::FILE *_file_ptr = nullptr;
	std::string _path;
	std::FILE *_echo_ptr = nullptr;
};

} // namespace nuk::ndbg
