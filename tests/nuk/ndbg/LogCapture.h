#pragma once

#include "nuk/ndbg/LogMgr.h"

#include <mutex>
#include <string>
#include <vector>

namespace nuk_test
{

// One log event as the callback sink saw it.
struct CapturedLine
{
	std::string _context;
	int _level;
	std::string _txt;
	std::string _src;
	std::string _fnc;
	int _line;
	bool _no_flush_flag;
};

// Switches the log manager to the callback sink for the lifetime of the
// object and collects every line; restores the default file mode after.
class LogCapture
{
public:
	explicit LogCapture (const char context_0[] = "test")
	{
		nuk::ndbg::LogMgr::use_file ();
		{
			std::lock_guard<std::mutex> lock (use_lock ());
			use_lines ().clear ();
		}
		nuk::ndbg::LogMgr::use_callback (context_0, &LogCapture::callback);
	}
	~LogCapture () { nuk::ndbg::LogMgr::use_file (); }

	LogCapture (const LogCapture &) = delete;
	LogCapture &operator= (const LogCapture &) = delete;

	std::vector<CapturedLine> get_lines () const
	{
		std::lock_guard<std::mutex> lock (use_lock ());
		return use_lines ();
	}

private:
	static int callback (int op, const nuk::ndbg::LogMgr::LogRecord &rec)
	{
		std::lock_guard<std::mutex> lock (use_lock ());
		use_lines ().push_back (CapturedLine{ rec._context_0, rec._level, rec._txt_0, rec._src_0 ? rec._src_0 : "",
		                                      rec._fnc_0 ? rec._fnc_0 : "", rec._line, rec._no_flush_flag });
		return op == nuk::ndbg::LogMgr::op_log ? 0 : -1;
	}
	static std::mutex &use_lock ()
	{
		static std::mutex lock;
		return lock;
	}
	static std::vector<CapturedLine> &use_lines ()
	{
		static std::vector<CapturedLine> lines;
		return lines;
	}
};

} // namespace nuk_test
