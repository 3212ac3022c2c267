#pragma once

#include <memory>
#include <string>

// An exclusive lock held through a lock file, across processes and across
// the threads of one process (each holder opens the file itself; an
// in-process lock per path covers file systems whose file locks are per
// process). The operating system lets go of it when its process ends, so a
// crash leaves no stale lock behind. The lock file stays in place.
//
// Plain C++ (no framework), so that the thread checkers see it on its own.
class FileLock
{
public:
	// Waits up to timeout_ms for the lock on the file at path (UTF-8); the
	// lock file and its folder are made when missing. is_locked () tells
	// whether it was taken.
	FileLock (const std::string &path, int timeout_ms);
	~FileLock ();
	FileLock (const FileLock &other) = delete;
	FileLock &operator= (const FileLock &other) = delete;

	bool is_locked () const noexcept;

	// Why the lock was not taken (UTF-8).
	const std::string &get_error () const noexcept { return _error; }

private:
	class Impl;
	std::unique_ptr<Impl> _impl_uptr;
	std::string _error;
};
