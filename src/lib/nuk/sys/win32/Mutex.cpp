#include "nuk/sys/Mutex.h"

#include "nuk/ndbg/LogMgr.h"
#include "nuk/sys/SysTexts.h"

#include <cstdio>
#include <stdexcept>

#include <windows.h>

namespace nuk::sys
{

namespace
{

// The spin count lets a short wait on another core spin before it sleeps.
constexpr DWORD spin_count = 1000;

CRITICAL_SECTION *get_cs (unsigned char *storage_ptr) noexcept
{
	return reinterpret_cast<CRITICAL_SECTION *> (storage_ptr);
}

} // namespace

Mutex::Mutex (bool log_misuse_flag)
: _log_misuse_flag (log_misuse_flag)
{
	static_assert (sizeof (CRITICAL_SECTION) <= sizeof (_cs_storage), "storage too small");
	static_assert (alignof (CRITICAL_SECTION) <= alignof (void *), "storage misaligned");
	if (! ::InitializeCriticalSectionAndSpinCount (get_cs (_cs_storage), spin_count))
	{
		char txt[128];
		std::snprintf (txt, sizeof (txt), msg::mutex_init_exc, static_cast<unsigned int> (::GetLastError ()));
		throw std::runtime_error (txt);
	}
}

Mutex::~Mutex ()
{
	::DeleteCriticalSection (get_cs (_cs_storage));
}

void Mutex::lock ()
{
	::EnterCriticalSection (get_cs (_cs_storage));
	const unsigned long self = ::GetCurrentThreadId ();
	if (_owner_tid.load (std::memory_order_relaxed) == self)
	{
		// The section let its holder in a second time: give that entry back
		// so that the holder's own unlock still frees it.
		::LeaveCriticalSection (get_cs (_cs_storage));
		if (_log_misuse_flag)
		{
			NUK_LOG_ERROR (msg::mutex_lock_log);
		}
		throw std::runtime_error (msg::mutex_lock_exc);
	}
	_owner_tid.store (self, std::memory_order_relaxed);
}

void Mutex::unlock ()
{
	if (_owner_tid.load (std::memory_order_relaxed) != ::GetCurrentThreadId ())
	{
		if (_log_misuse_flag)
		{
			NUK_LOG_ERROR (msg::mutex_unlock_log);
		}
		throw std::runtime_error (msg::mutex_unlock_exc);
	}
	_owner_tid.store (0, std::memory_order_relaxed);
	::LeaveCriticalSection (get_cs (_cs_storage));
}

} // namespace nuk::sys
