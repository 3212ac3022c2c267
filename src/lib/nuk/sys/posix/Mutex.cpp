/*
 * Wraps a mutex with the id of its owning thread, so that a thread locking it twice, or unlocking
 * one it does not hold, gets an exception instead, logged first when the misuse flag is set.
 */
#include "nuk/sys/Mutex.h"

#include "nuk/ndbg/LogMgr.h"
#include "nuk/sys/SysTexts.h"

#include <stdexcept>

namespace nuk::sys
{

Mutex::Mutex (bool log_misuse_flag)
: _log_misuse_flag (log_misuse_flag)
{
}

Mutex::~Mutex () = default;

void Mutex::lock ()
{
	const std::thread::id self = std::this_thread::get_id ();
	if (_owner.load (std::memory_order_relaxed) == self)
	{
		if (_log_misuse_flag)
		{
			NUK_LOG_ERROR (msg::mutex_lock_log);
		}
		throw std::runtime_error (msg::mutex_lock_exc);
	}
	_mutex.lock ();
	_owner.store (self, std::memory_order_relaxed);
}

void Mutex::unlock ()
{
	if (_owner.load (std::memory_order_relaxed) != std::this_thread::get_id ())
	{
		if (_log_misuse_flag)
		{
			NUK_LOG_ERROR (msg::mutex_unlock_log);
		}
		throw std::runtime_error (msg::mutex_unlock_exc);
	}
	// The owner is cleared before the release: done after it, this could wipe the id that the next
	// holder has just stored.
	_owner.store (std::thread::id (), std::memory_order_relaxed);
	_mutex.unlock ();
}

} // namespace nuk::sys
