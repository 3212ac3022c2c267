/*
 * Wraps a system counting semaphore behind one signal and wait pair: a Win32 semaphore on Windows
 * and a POSIX one elsewhere. signal adds a count. wait blocks for one count and then drains any
 * others, so several signals given before the waiter wakes yield a single wake.
 */
#include "host/platform/WakeSignal.h"

#include <juce_core/juce_core.h>

#if JUCE_WINDOWS
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <semaphore.h>
#include <time.h>
#endif

#include <cerrno>
#include <climits>

#if JUCE_WINDOWS

struct WakeSignal::Impl
{
	HANDLE sem = ::CreateSemaphoreW (nullptr, 0, LONG_MAX, nullptr);
};

WakeSignal::WakeSignal ()
: _impl_uptr (std::make_unique<Impl> ())
{
}

WakeSignal::~WakeSignal ()
{
	if (_impl_uptr->sem != nullptr)
	{
		::CloseHandle (_impl_uptr->sem);
	}
}

void WakeSignal::signal () noexcept
{
	::ReleaseSemaphore (_impl_uptr->sem, 1, nullptr);
}

bool WakeSignal::wait (int timeout_ms) noexcept
{
	if (::WaitForSingleObject (_impl_uptr->sem, DWORD (timeout_ms)) != WAIT_OBJECT_0)
	{
		return false;
	}
	// Drains the counts left by signals that came while the waiter was away, so the next wait
	// blocks until a fresh signal.
	while (::WaitForSingleObject (_impl_uptr->sem, 0) == WAIT_OBJECT_0)
	{
		continue;
	}
	return true;
}

#else

struct WakeSignal::Impl
{
	sem_t sem;
};

WakeSignal::WakeSignal ()
: _impl_uptr (std::make_unique<Impl> ())
{
	::sem_init (&_impl_uptr->sem, 0, 0);
}

WakeSignal::~WakeSignal ()
{
	::sem_destroy (&_impl_uptr->sem);
}

void WakeSignal::signal () noexcept
{
	int val = 0;
	// Enough pending wakes already: the waiter takes them all at once.
	if (::sem_getvalue (&_impl_uptr->sem, &val) == 0 && val > 0)
	{
		return;
	}
	::sem_post (&_impl_uptr->sem);
}

bool WakeSignal::wait (int timeout_ms) noexcept
{
	timespec until{};
	::clock_gettime (CLOCK_MONOTONIC, &until);
	// The deadline is absolute on the monotonic clock. For example, 2500 ms adds 2 s and 500000000
	// ns, and nanoseconds that pass one second carry into tv_sec.
	until.tv_sec += timeout_ms / 1000;
	until.tv_nsec += long (timeout_ms % 1000) * 1000000L;
	if (until.tv_nsec >= 1000000000L)
	{
		until.tv_sec += 1;
		until.tv_nsec -= 1000000000L;
	}
	int res = 0;
	do
	{
		res = ::sem_clockwait (&_impl_uptr->sem, CLOCK_MONOTONIC, &until);
	} while (res != 0 && errno == EINTR);
	if (res != 0)
	{
		return false;
	}
	while (::sem_trywait (&_impl_uptr->sem) == 0)
	{
		continue;
	}
	return true;
}

#endif
