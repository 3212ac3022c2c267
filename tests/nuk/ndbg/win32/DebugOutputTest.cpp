#include "nuk/sys/DebugOutput.h"
#include "nuk/ndbg/LogMgr.h"

#include <gtest/gtest.h>

#include <string>

#include <windows.h>

namespace
{

using nuk::ndbg::LogMgr;

// Receives the debug strings of this process the way a debug monitor does:
// through the system's shared DBWIN buffer and its two events. Each receive
// hands the buffer to the next debug string, so the text is caught
// synchronously.
class DebugStringMonitor
{
public:
	DebugStringMonitor ()
	{
		_mapping = ::CreateFileMappingW (INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, buf_size, L"DBWIN_BUFFER");
		// Another monitor already listening would take the texts.
		_taken_flag = (::GetLastError () == ERROR_ALREADY_EXISTS);
		_buffer_ready = ::CreateEventW (nullptr, FALSE, FALSE, L"DBWIN_BUFFER_READY");
		_data_ready = ::CreateEventW (nullptr, FALSE, FALSE, L"DBWIN_DATA_READY");
		if (_mapping != nullptr)
		{
			_view_ptr = ::MapViewOfFile (_mapping, FILE_MAP_READ, 0, 0, buf_size);
		}
	}
	~DebugStringMonitor ()
	{
		if (_view_ptr != nullptr)
		{
			::UnmapViewOfFile (_view_ptr);
		}
		for (HANDLE h : { _data_ready, _buffer_ready, _mapping })
		{
			if (h != nullptr)
			{
				::CloseHandle (h);
			}
		}
	}
	DebugStringMonitor (const DebugStringMonitor &) = delete;
	DebugStringMonitor &operator= (const DebugStringMonitor &) = delete;

	bool is_usable () const
	{
		return ! _taken_flag && _view_ptr != nullptr && _buffer_ready != nullptr && _data_ready != nullptr &&
		       ! ::IsDebuggerPresent ();
	}

	// The text that fnc sends, or "(nothing)".
	template <class F>
	std::string receive (F fnc)
	{
		::SetEvent (_buffer_ready);
		fnc ();
		if (::WaitForSingleObject (_data_ready, 5000) != WAIT_OBJECT_0)
		{
			return "(nothing)";
		}
		const auto *const pid_ptr = static_cast<const DWORD *> (_view_ptr);
		EXPECT_EQ (*pid_ptr, ::GetCurrentProcessId ());
		return std::string (static_cast<const char *> (_view_ptr) + sizeof (DWORD));
	}

private:
	static constexpr DWORD buf_size = 4096;

	HANDLE _mapping = nullptr;
	HANDLE _buffer_ready = nullptr;
	HANDLE _data_ready = nullptr;
	void *_view_ptr = nullptr;
	bool _taken_flag = false;
};

TEST (DebugOutput, DebuggerModeSendsTheLineToTheSystemsDebugStrings)
{
	DebugStringMonitor monitor;
	if (! monitor.is_usable ())
	{
		GTEST_SKIP () << "a debugger or another debug monitor is listening";
	}
	EXPECT_EQ (monitor.receive ([] { nuk::sys::write_debug_output ("plain text"); }), "plain text");

	LogMgr::use_debugger ();
	EXPECT_EQ (monitor.receive ([] { LogMgr::log (nuk::ndbg::LogLevel_WARNING, "w", "s", "", 3); }),
	           "main\tWARNING\tw\ts\t\t3\t\n");
	LogMgr::use_file ();
}

} // namespace
