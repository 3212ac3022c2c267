#pragma once

namespace nuk::sys
{

class Mutex;

// Scoped hold of a Mutex, for the stack of one thread.
class CritSec
{
public:
	CritSec (Mutex &mutex, bool lock_now_flag);
	virtual ~CritSec ();

	CritSec (const CritSec &) = delete;
	CritSec &operator= (const CritSec &) = delete;

	// Both do nothing when the scope already is in the requested state.
	void lock ();
	void unlock ();

private:
	Mutex &_mutex;
	bool _holding_flag = false;
};

} // namespace nuk::sys
