#pragma once

#include <atomic>
#include <cstddef>

namespace nuk::ndbg
{

enum LogLevel : int
{
	LogLevel_NONE = 0,
	LogLevel_PANIC = 1,
	LogLevel_ERROR = 2,
	LogLevel_WARNING = 3,
	LogLevel_INFO = 4,
	LogLevel_DEBUG = 5,
	LogLevel_ASSERT = 6
};

// Process-wide logger: formats one tab-separated line per event and hands it
// to the sink of the current mode. The mode switches are not synchronised:
// call them before logging starts (tests switch between their cases).
class LogMgr
{
public:
	enum Mode : int
	{
		Mode_BUILDING = -1,
		Mode_FILE = 0, // queued in the log file writer (default)
		Mode_OFF = 1,
		Mode_STDOUT = 2,
		Mode_DEBUGGER = 3,
		Mode_CALLBACK = 4
	};

	static constexpr int op_log = 1; // the only operation of log_record and callbacks
	static constexpr int max_context_len = 255;
	static constexpr int max_line_len = 1024; // characters of a formatted line

	// Which columns a formatted line carries. The text column is always there.
	struct Settings
	{
		bool _level_flag = true;
		bool _src_flag = true;
		bool _fnc_flag = true;
		bool _line_flag = true;
		bool _context_flag = true;
	};

	// One event as the callback sink receives it and log_record takes it.
	struct LogRecord
	{
		const char *_context_0;
		int _level;
		const char *_txt_0;
		const char *_src_0;
		const char *_fnc_0;
		int _line;
		bool _no_flush_flag; // true for queue-only calls
	};

	typedef int (*Callback) (int op, const LogRecord &rec);

	static LogMgr &get_instance ();

	// One line to the current sink; in file mode the log file is flushed.
	static int log (int level, const char txt_0[], const char src_0[], const char fnc_0[], int line) noexcept;
	// The same, but in file mode the line is only queued.
	static int log_no_flush (int level, const char txt_0[], const char src_0[], const char fnc_0[], int line) noexcept;
	// Logs as log() does, waits a second, then ends the process abnormally.
	[[noreturn]] static void log_fatal (int level, const char txt_0[], const char src_0[], const char fnc_0[],
	                                    int line) noexcept;
	// op must be op_log (else -1). Returns the sink's result: 0 for file mode
	// and off, the callback's result, -2 for the other modes.
	static int log_record (int op, const LogRecord &rec) noexcept;

	// Each returns at once when already in that mode. All but use_callback
	// reset the context name to "main"; use_callback keeps the columns.
	static void use_file ();
	static void use_file (const Settings &settings);
	static void disable ();
	static void use_stdout ();
	static void use_stdout (const Settings &settings);
	static void use_debugger ();
	static void use_debugger (const Settings &settings);
	static void use_callback (const char context_0[], Callback fnc);

	static int get_mode ();

	// Drops every source path up to and including the first occurrence of
	// root_0 in this file's own path; empty resets, not found changes nothing.
	static void set_src_root (const char root_0[]);
	static void indent (int amount);

	// Opens the log file under the per-user application-data folder (the
	// folders are created when missing). Returns 0 or a negative code.
	static int open_log_file (const char folder_0[], const char subfolder_0[], const char name_0[]);

	// Name of a level; an unknown level gets the name returned before.
	static const char *get_level_name (int level) noexcept;

	// Formats one line with the current settings into buf_ptr, which holds
	// max_line_len characters and a terminator. Returns the length.
	int format_line (char buf_ptr[], const LogRecord &rec, bool newline_flag) const noexcept;

	LogMgr (const LogMgr &) = delete;
	LogMgr &operator= (const LogMgr &) = delete;

private:
	LogMgr ();

	static int log_impl (int level, const char txt_0[], const char src_0[], const char fnc_0[], int line,
	                     bool no_flush_flag) noexcept;
	static int dispatch (LogMgr &mgr, const LogRecord &rec) noexcept;
	void set_mode (int mode, const Settings &settings);

	std::atomic<int> _mode{ Mode_BUILDING };
	Settings _settings;
	char _context[max_context_len + 1];
	std::atomic<int> _indent{ 0 };
	std::atomic<std::size_t> _src_skip{ 0 };
	std::atomic<Callback> _callback{ nullptr };
};

} // namespace nuk::ndbg

// The library's own log calls: the source is the file and the build date.
#define NUK_LOG(level, txt) ::nuk::ndbg::LogMgr::log ((level), (txt), __FILE__ ", " __DATE__, "", __LINE__)
#define NUK_LOG_NO_FLUSH(level, txt)                                                                                   \
	::nuk::ndbg::LogMgr::log_no_flush ((level), (txt), __FILE__ ", " __DATE__, "", __LINE__)
#define NUK_LOG_ERROR(txt) NUK_LOG (::nuk::ndbg::LogLevel_ERROR, txt)
#define NUK_LOG_INFO_NO_FLUSH(txt) NUK_LOG_NO_FLUSH (::nuk::ndbg::LogLevel_INFO, txt)
