/*
 * Formats log events into tab-separated lines and routes each by the current mode: standard output
 * and the debugger get the finished line directly, file mode queues it in the LogFile writer,
 * callback mode hands the raw record to the installed function, and off or building drops it.
 * Every static entry point works on the function-local singleton. log and log_no_flush differ only
 * in the record's flag, which picks a flushing or a queue-only write in file mode. LineBuilder
 * wraps the positional formatter so that each column chosen by Settings ends in a tab and an
 * overlong line is cut at max_line_len.
 */
#include "nuk/ndbg/LogMgr.h"

#include "nuk/ndbg/LogFile.h"
#include "nuk/sys/DebugOutput.h"
#include "nuk/sys/FileSys.h"
#include "nuk/sys/SysTexts.h"
#include "nuk/sys/ThreadMgr.h"
#include "nuk/txt/out/PrintNa.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace nuk::ndbg
{

namespace
{

// Shared by all threads: an out-of-range level repeats the name of the last valid level formatted
// by any thread, or level_unknown before any.
std::atomic<const char *> last_level_name{ sys::msg::level_unknown };

// dst must hold max_context_len + 1 characters. At most 255 are copied and a longer name is cut; a
// null source gives an empty name.
void copy_context (char dst[], const char src_0[])
{
	std::size_t len = 0;
	if (src_0 != nullptr)
	{
		while (len < std::size_t (LogMgr::max_context_len) && src_0[len] != '\0')
		{
			dst[len] = src_0[len];
			++len;
		}
	}
	dst[len] = '\0';
}

// Builds a line column by column with the positional formatter, into a
// buffer of LogMgr::max_line_len characters and a terminator; what does not
// fit is cut.
class LineBuilder
{
public:
	explicit LineBuilder (char buf_ptr[]) noexcept
	: _printer (buf_ptr, LogMgr::max_line_len)
	{
		// Starts the buffer as an empty string, so the print_cont calls that follow append to it.
		_printer.print ("");
	}

	void put_blanks (int nbr) noexcept
	{
		// Stops once the buffer is cut; a zero or negative count adds nothing.
		for (int cnt = 0; cnt < nbr && ! _printer.is_truncated (); ++cnt)
		{
			_printer.print_cont (" ");
		}
	}

	template <class T>
	void put_col (T val) noexcept
	{
		// Every column, the last included, ends in a tab.
		_printer.print_cont ("%1%\t").arg (val);
	}

	// Ends the line even when it was cut, so that the next one starts on a
	// line of its own.
	void put_newline (char buf_ptr[]) noexcept
	{
		// A full buffer has no room left for the newline, so the last character is overwritten: a
		// 1024-character line keeps 1023 of them plus '\n'.
		if (get_len () == LogMgr::max_line_len)
		{
			buf_ptr[LogMgr::max_line_len - 1] = '\n';
		}
		else
		{
			_printer.print_cont ("\n");
		}
	}

	int get_len () const noexcept
	{
		const int len = _printer.get_length ();
		return (len < LogMgr::max_line_len) ? len : LogMgr::max_line_len;
	}

private:
	txt::out::PrintNa _printer;
};

} // namespace

LogMgr::LogMgr ()
{
	copy_context (_context, sys::msg::context_main);
	// The mode leaves Mode_BUILDING only after the context name is in place.
	_mode.store (Mode_FILE);
}

LogMgr &LogMgr::get_instance ()
{
	static LogMgr instance;
	return instance;
}

int LogMgr::log (int level, const char txt_0[], const char src_0[], const char fnc_0[], int line) noexcept
{
	return log_impl (level, txt_0, src_0, fnc_0, line, false);
}

int LogMgr::log_no_flush (int level, const char txt_0[], const char src_0[], const char fnc_0[], int line) noexcept
{
	return log_impl (level, txt_0, src_0, fnc_0, line, true);
}

void LogMgr::log_fatal (int level, const char txt_0[], const char src_0[], const char fnc_0[], int line) noexcept
{
	log (level, txt_0, src_0, fnc_0, line);
	// abort() discards what the C streams still buffer: the line would be
	// lost whenever standard output is a file or a pipe.
	std::fflush (stdout);
	sys::ThreadMgr::sleep (1.0);
	std::abort ();
}

int LogMgr::log_record (int op, const LogRecord &rec) noexcept
{
	if (op != op_log)
	{
		return -1;
	}
	return dispatch (get_instance (), rec);
}

int LogMgr::log_impl (int level, const char txt_0[], const char src_0[], const char fnc_0[], int line,
                      bool no_flush_flag) noexcept
{
	LogMgr &mgr = get_instance ();
	// The record points at the manager's own _context buffer and the caller's strings; nothing is
	// copied.
	const LogRecord rec{ mgr._context, level, txt_0, src_0, fnc_0, line, no_flush_flag };
	const int mode = mgr._mode.load (std::memory_order_relaxed);
	// These two modes format with the newline and write here, bypassing dispatch; through
	// log_record they reach dispatch's default and get -2.
	if (mode == Mode_STDOUT || mode == Mode_DEBUGGER)
	{
		char buf[max_line_len + 1];
		mgr.format_line (buf, rec, true);
		if (mode == Mode_STDOUT)
		{
			std::printf ("%s", buf);
		}
		else
		{
			sys::write_debug_output (buf);
		}
		return 0;
	}
	return dispatch (mgr, rec);
}

int LogMgr::dispatch (LogMgr &mgr, const LogRecord &rec) noexcept
{
	switch (mgr._mode.load (std::memory_order_relaxed))
	{
	case Mode_FILE:
		try
		{
			char buf[max_line_len + 1];
			mgr.format_line (buf, rec, false);
			LogFile &log_file = LogFile::get_instance ();
			// The finished line is LogFile's text, with an empty source and line -1, so LogFile
			// prints no line-number suffix. It is formatted without a newline because print_line
			// adds one.
			return rec._no_flush_flag ? log_file.write_line (buf, "", -1) : log_file.write_line_flush (buf, "", -1);
		}
		catch (...)
		{
			// Only a misuse of the log mutex gets here (logging while it is
			// held); the line is lost rather than the process.
			return -1;
		}
	case Mode_CALLBACK:
	{
		const Callback fnc = mgr._callback.load (std::memory_order_relaxed);
		// With no function installed the event counts as logged and 0 is returned.
		return (fnc != nullptr) ? fnc (op_log, rec) : 0;
	}
	case Mode_OFF:
	case Mode_BUILDING:
		return 0;
	default:
		return -2;
	}
}

int LogMgr::format_line (char buf_ptr[], const LogRecord &rec, bool newline_flag) const noexcept
{
	LineBuilder line (buf_ptr);
	const int indent_len = _indent.load (std::memory_order_relaxed);
	line.put_blanks (indent_len);
	if (_settings._context_flag)
	{
		line.put_col (rec._context_0);
	}
	if (_settings._level_flag)
	{
		line.put_col (get_level_name (rec._level));
	}
	line.put_col (rec._txt_0);
	if (_settings._src_flag)
	{
		const char *src_0 = (rec._src_0 != nullptr) ? rec._src_0 : "";
		// Set by set_src_root; 0 shows the whole path.
		const std::size_t skip = _src_skip.load (std::memory_order_relaxed);
		// A path shorter than the root shows empty rather than reading past it.
		line.put_col ((std::strlen (src_0) >= skip) ? src_0 + skip : "");
	}
	if (_settings._fnc_flag)
	{
		line.put_col (rec._fnc_0);
	}
	if (_settings._line_flag)
	{
		line.put_col (rec._line);
	}
	if (newline_flag)
	{
		line.put_newline (buf_ptr);
	}
	return line.get_len ();
}

void LogMgr::set_mode (int mode, const Settings &settings)
{
	// The context goes back to "main" even after a callback mode had set its own.
	_settings = settings;
	copy_context (_context, sys::msg::context_main);
	_mode.store (mode);
}

void LogMgr::use_file ()
{
	use_file (Settings ());
}

void LogMgr::use_file (const Settings &settings)
{
	LogMgr &mgr = get_instance ();
	// Already in file mode: the given settings are ignored.
	if (mgr._mode.load () != Mode_FILE)
	{
		mgr.set_mode (Mode_FILE, settings);
	}
}

void LogMgr::disable ()
{
	LogMgr &mgr = get_instance ();
	if (mgr._mode.load () != Mode_OFF)
	{
		// Switching off keeps the current settings.
		mgr.set_mode (Mode_OFF, mgr._settings);
	}
}

void LogMgr::use_stdout ()
{
	use_stdout (Settings ());
}

void LogMgr::use_stdout (const Settings &settings)
{
	LogMgr &mgr = get_instance ();
	if (mgr._mode.load () != Mode_STDOUT)
	{
		mgr.set_mode (Mode_STDOUT, settings);
	}
}

void LogMgr::use_debugger ()
{
	use_debugger (Settings ());
}

void LogMgr::use_debugger (const Settings &settings)
{
	LogMgr &mgr = get_instance ();
	if (mgr._mode.load () != Mode_DEBUGGER)
	{
		mgr.set_mode (Mode_DEBUGGER, settings);
	}
}

void LogMgr::use_callback (const char context_0[], Callback fnc)
{
	LogMgr &mgr = get_instance ();
	if (mgr._mode.load () != Mode_CALLBACK)
	{
		// Unlike set_mode, this leaves _settings as they are.
		copy_context (mgr._context, context_0);
		mgr._callback.store (fnc);
		mgr._mode.store (Mode_CALLBACK);
	}
}

int LogMgr::get_mode ()
{
	return get_instance ()._mode.load ();
}

void LogMgr::set_src_root (const char root_0[])
{
	LogMgr &mgr = get_instance ();
	if (root_0 == nullptr || root_0[0] == '\0')
	{
		mgr._src_skip.store (0);
		return;
	}
	const char *const own_path_0 = __FILE__;
	// Example: own path "/w/src/lib/nuk/ndbg/LogMgr.cpp" and root "src/" give offset 3, so the
	// skip is 3 + 4 = 7, and "/w/src/lib/x.cpp" shows as "lib/x.cpp".
	const char *const found_ptr = std::strstr (own_path_0, root_0);
	if (found_ptr != nullptr)
	{
		mgr._src_skip.store (std::size_t (found_ptr - own_path_0) + std::strlen (root_0));
	}
}

void LogMgr::indent (int amount)
{
	// A negative amount undoes an earlier indent; there is no lower bound here, and put_blanks
	// writes nothing for a negative total.
	get_instance ()._indent.fetch_add (amount);
}

const char *LogMgr::get_level_name (int level) noexcept
{
	// Level 0 is valid: its empty name is returned and becomes the last name.
	if (level >= 0 && level < sys::msg::nbr_level_names)
	{
		const char *const name_0 = sys::msg::level_names[level];
		last_level_name.store (name_0);
		return name_0;
	}
	return last_level_name.load ();
}

int LogMgr::open_log_file (const char folder_0[], const char subfolder_0[], const char name_0[])
{
	constexpr std::size_t max_path_len = 1284;
	std::string path = sys::get_user_app_data_dir ();
	if (path.empty ())
	{
		return -1;
	}
	// Example: folder "App", an empty subfolder and name "a.log" give "<appdata>/App/a.log"; only
	// "<appdata>/App" is created.
	for (const char *part_0 : { folder_0, subfolder_0 })
	{
		if (part_0 != nullptr && part_0[0] != '\0')
		{
			path += '/';
			path += part_0;
			if (! sys::make_dir (path))
			{
				return -1;
			}
		}
	}
	path += '/';
	path += (name_0 != nullptr) ? name_0 : "";
	// An overlong path fails before anything is printed or opened.
	if (path.size () > max_path_len)
	{
		return -1;
	}
	std::printf (sys::msg::opening_log, path.c_str ());
	std::printf ("\n");
	// LogFile::open's result, 0 or -1, is returned as is.
	return LogFile::get_instance ().open (path.c_str ());
}

} // namespace nuk::ndbg
