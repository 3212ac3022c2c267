#include "host/HostCallGate.h"

#include <chrono>
#include <thread>

namespace
{

// The gate the calling thread is inside, and how many calls deep.
thread_local const HostCallGate *tl_gate_ptr = nullptr;
thread_local int tl_depth = 0;

} // namespace

HostCallGate::Pass::Pass (HostCallGate &gate) noexcept
: _gate (gate)
{
	// Counted before the look: a close () that set the flag first sees the
	// count, or this sees the flag.
	_gate._nbr_inside.fetch_add (1);
	if (_gate._closed_flag.load ())
	{
		_gate._nbr_inside.fetch_sub (1);
		return;
	}
	_open_flag = true;
	_outer_gate_ptr = tl_gate_ptr;
	_outer_depth = tl_depth;
	tl_depth = (tl_gate_ptr == &_gate) ? tl_depth + 1 : 1;
	tl_gate_ptr = &_gate;
}

HostCallGate::Pass::~Pass ()
{
	if (! _open_flag)
	{
		return;
	}
	tl_gate_ptr = _outer_gate_ptr;
	tl_depth = _outer_depth;
	_gate._nbr_inside.fetch_sub (1);
}

void HostCallGate::close () noexcept
{
	_closed_flag.store (true);
	const int own = (tl_gate_ptr == this) ? tl_depth : 0;
	while (_nbr_inside.load () > own)
	{
		std::this_thread::sleep_for (std::chrono::microseconds (100));
	}
}
