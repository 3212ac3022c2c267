/*
 * Scoped hold of Mutex; _holding_flag makes lock and unlock idempotent, so the destructor releases
 * only what this scope holds.
 */
#include "nuk/sys/CritSec.h"

#include "nuk/sys/Mutex.h"

namespace nuk::sys
{

CritSec::CritSec (Mutex &mutex, bool lock_now_flag)
: _mutex (mutex)
{
	if (lock_now_flag)
	{
		lock ();
	}
}

CritSec::~CritSec ()
{
	unlock ();
}

void CritSec::lock ()
{
	if (! _holding_flag)
	{
		_mutex.lock ();
		// Set only after lock returns, so a throwing lock leaves the destructor nothing to unlock.
		_holding_flag = true;
	}
}

void CritSec::unlock ()
{
	if (_holding_flag)
	{
		_mutex.unlock ();
		_holding_flag = false;
	}
}

} // namespace nuk::sys
