#pragma once

#include <atomic>
#if ! defined(_WIN32)
#include <mutex>
#include <thread>
#endif

namespace nuk::sys
{

// Non-recursive mutex that treats misuse as a programming error: locking it
// again from the holding thread, or unlocking it from a thread that does not
// hold it, logs one ERROR line and throws std::runtime_error. The failed call
// leaves the lock exactly as it was.
class Mutex
{
public:
	Mutex ()
	: Mutex (true)
	{
	}

	// A mutex that the logger itself takes cannot log its own misuse (the
	// log call would re-enter it): with log_misuse_flag false it only throws.
	// Throws std::runtime_error when the system cannot make the lock.
	explicit Mutex (bool log_misuse_flag);
	~Mutex ();

	Mutex (const Mutex &) = delete;
	Mutex &operator= (const Mutex &) = delete;

	void lock ();
	void unlock ();

private:
#if defined(_WIN32)
	// The system's critical section, kept as raw storage so that users of
	// this header do not see the system headers.
	alignas (void *) unsigned char _cs_storage[40];
	// Id of the holding thread, 0 while free. Written only by the holder: a
	// critical section admits its holder again, so this tells a re-entry from
	// a first entry, and a thread that does not hold the section never
	// leaves it.
	std::atomic<unsigned long> _owner_tid{ 0 };
#else
	std::mutex _mutex;
	// Written only by the holder, so a thread can tell whether it holds the
	// lock without touching it.
	std::atomic<std::thread::id> _owner{};
#endif
	bool _log_misuse_flag = true;
};

} // namespace nuk::sys
