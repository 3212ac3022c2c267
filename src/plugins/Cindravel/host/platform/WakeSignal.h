#pragma once

#include <memory>

// Wakes a waiting thread. signal () may be called on the audio thread: it
// takes no lock and allocates nothing (a counting semaphore of the system).
class WakeSignal
{
public:
	WakeSignal ();
	~WakeSignal ();
	WakeSignal (const WakeSignal &other) = delete;
	WakeSignal &operator= (const WakeSignal &other) = delete;

	void signal () noexcept;

	// Waits until signalled or until timeout_ms have passed; signals given
	// meanwhile are all taken. true when signalled.
	bool wait (int timeout_ms) noexcept;

private:
	struct Impl;
	std::unique_ptr<Impl> _impl_uptr;
};
