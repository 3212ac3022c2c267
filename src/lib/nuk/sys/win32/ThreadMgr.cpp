#include "nuk/sys/ThreadMgr.h"

#include "nuk/ndbg/LogMgr.h"
#include "nuk/sys/SysTexts.h"
#include "nuk/sys/win32/WideText.h"
#include "nuk/txt/out/PrintNa.h"

#include <cmath>
#include <cstdint>
#include <string>

#include <windows.h>

namespace nuk::sys
{

int ThreadMgr::count_nbr_logical_proc () noexcept
{
	DWORD_PTR proc_mask = 0;
	DWORD_PTR sys_mask = 0;
	if (! ::GetProcessAffinityMask (::GetCurrentProcess (), &proc_mask, &sys_mask))
	{
		return 1;
	}
	if (proc_mask == 0)
	{
		return (sys_mask != 0) ? 1 : 64;
	}
	int nbr = 0;
	for (; proc_mask != 0; proc_mask &= proc_mask - 1)
	{
		++nbr;
	}
	return nbr;
}

long ThreadMgr::get_cur_thread_id () noexcept
{
	return long (::GetCurrentThreadId ());
}

int ThreadMgr::set_priority (int prio) noexcept
{
	const int sys_prio = (prio < 0)   ? THREAD_PRIORITY_LOWEST
	                     : (prio > 0) ? THREAD_PRIORITY_TIME_CRITICAL
	                                  : THREAD_PRIORITY_NORMAL;
	const HANDLE handle = ::GetCurrentThread ();
	if (! ::SetThreadPriority (handle, sys_prio))
	{
		const DWORD err = ::GetLastError ();
		char buf[1024];
		txt::out::PrintNa printer (buf, int (sizeof (buf)) - 1);
		printer.print (msg::set_priority_failed)
		    .arg (static_cast<unsigned long long> (reinterpret_cast<std::uintptr_t> (handle)))
		    .arg (static_cast<unsigned int> (err));
		NUK_LOG_ERROR (buf);
		return err_thread;
	}
	return 0;
}

// The name goes to the thread's description, which debuggers, crash dumps
// and system tools read, in full Unicode. The call exists from Windows 10
// version 1607 on, hence looked up at run time. Failures are ignored, as
// naming is only a debugging aid.
void ThreadMgr::set_thread_name (const char name_0[]) noexcept
{
	typedef HRESULT (WINAPI * SetDescFnc) (HANDLE, PCWSTR);
	static const SetDescFnc set_desc_fnc = []
	{
		const HMODULE module = ::GetModuleHandleW (L"kernel32.dll");
		return (module != nullptr) ? reinterpret_cast<SetDescFnc> (reinterpret_cast<void (*) ()> (
		                                 ::GetProcAddress (module, "SetThreadDescription")))
		                           : nullptr;
	}();
	if (set_desc_fnc == nullptr)
	{
		return;
	}
	try
	{
		const std::wstring name_w = win32::conv_utf8_to_wide (name_0);
		set_desc_fnc (::GetCurrentThread (), name_w.c_str ());
	}
	catch (...)
	{
		// Out of memory: the thread stays unnamed.
	}
}

void ThreadMgr::sleep (double duration_s) noexcept
{
	const double ms = conv_sleep_ms (duration_s);
	if (! (ms >= 0))
	{
		return;
	}
	// INFINITE would never return.
	constexpr double max_ms = double (INFINITE - 1);
	::Sleep (DWORD ((ms < max_ms) ? ms : max_ms));
}

void ThreadMgr::yield () noexcept
{
	::SwitchToThread ();
}

} // namespace nuk::sys
