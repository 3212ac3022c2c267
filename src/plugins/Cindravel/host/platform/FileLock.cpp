/*
 * Takes an exclusive lock in two stages against one deadline. The first stage is an in-process
 * mutex shared by every FileLock built on the same path string. The second is the system's file
 * lock on a handle or descriptor this object opens itself. Impl owns both stages, and its
 * destructor lets go of the file lock before unlocking the mutex. That way the next thread through
 * the mutex finds this holder's file lock already gone. Any failure leaves its message in _error
 * and is_locked false.
 */
#include "host/platform/FileLock.h"

#if defined(_WIN32)
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>

namespace
{

// One in-process lock per lock-file path, alive while someone uses it. A
// plain mutex taken by polling: the timed waits of some C libraries are
// invisible to the thread checkers.
std::shared_ptr<std::mutex> use_local_mutex (const std::string &path)
{
	// The map holds weak pointers, so a mutex lives only while some FileLock keeps its shared_ptr.
	// Keys are the exact path strings.
	static std::mutex map_mutex;
	static std::map<std::string, std::weak_ptr<std::mutex>> mutex_map;
	std::lock_guard<std::mutex> guard (map_mutex);
	// Expired entries are swept on every call, so the map holds only paths still in use plus the
	// one asked for.
	for (auto it = mutex_map.begin (); it != mutex_map.end ();)
	{
		it = it->second.expired () ? mutex_map.erase (it) : std::next (it);
	}
	// For a new path, operator[] makes an empty weak_ptr; lock () then gives null, so a fresh
	// mutex is made and stored.
	auto &slot = mutex_map[path];
	std::shared_ptr<std::mutex> mutex_sptr = slot.lock ();
	if (mutex_sptr == nullptr)
	{
		mutex_sptr = std::make_shared<std::mutex> ();
		slot = mutex_sptr;
	}
	return mutex_sptr;
}

constexpr auto retry_pause = std::chrono::milliseconds (3);

// Polls try_lock every 3 ms until the deadline. A deadline already past still gets one try.
bool lock_until (std::mutex &mutex, std::chrono::steady_clock::time_point deadline)
{
	while (! mutex.try_lock ())
	{
		if (std::chrono::steady_clock::now () >= deadline)
		{
			return false;
		}
		std::this_thread::sleep_for (retry_pause);
	}
	return true;
}

std::string quoted (const std::string &path)
{
	return "\"" + path + "\"";
}

std::filesystem::path to_path (const std::string &utf8)
{
	return std::filesystem::u8path (utf8);
}

} // namespace

class FileLock::Impl
{
public:
	~Impl ()
	{
#if defined(_WIN32)
		if (_handle != INVALID_HANDLE_VALUE)
		{
			if (_locked_flag)
			{
				OVERLAPPED ov{};
				::UnlockFileEx (_handle, 0, 1, 0, &ov);
			}
			::CloseHandle (_handle);
		}
#else
		if (_fd >= 0)
		{
			// Closing the descriptor releases its lock.
			::close (_fd);
		}
#endif
		if (_local_locked_flag)
		{
			_local_sptr->unlock ();
		}
	}

	std::shared_ptr<std::mutex> _local_sptr;
	bool _local_locked_flag = false;
	bool _locked_flag = false;
#if defined(_WIN32)
	HANDLE _handle = INVALID_HANDLE_VALUE;
#else
	int _fd = -1;
#endif
};

FileLock::FileLock (const std::string &path, int timeout_ms)
: _impl_uptr (std::make_unique<Impl> ())
{
	Impl &impl = *_impl_uptr;
	// A negative timeout is clamped to 0. For example, -5 gives a deadline of now, so each stage
	// makes a single try.
	const auto deadline = std::chrono::steady_clock::now () + std::chrono::milliseconds (std::max (timeout_ms, 0));

	impl._local_sptr = use_local_mutex (path);
	// When the in-process stage times out, the lock file is never opened.
	impl._local_locked_flag = lock_until (*impl._local_sptr, deadline);
	if (! impl._local_locked_flag)
	{
		_error = "timed out waiting for " + quoted (path) + " in this process";
		return;
	}

	std::error_code dir_err;
	const std::filesystem::path dir = to_path (path).parent_path ();
	// create_directories returns false both when the folder already exists and on failure. Only a
	// set error code counts as a failure.
	if (! dir.empty () && ! std::filesystem::create_directories (dir, dir_err) && dir_err)
	{
		_error = "cannot create the folder of " + quoted (path) + ": " + dir_err.message ();
		return;
	}

#if defined(_WIN32)
	// OPEN_ALWAYS makes the lock file when missing. The share flags let every other holder open it
	// too; the lock covers its first byte.
	impl._handle = ::CreateFileW (to_path (path).c_str (), GENERIC_READ | GENERIC_WRITE,
	                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
	                              FILE_ATTRIBUTE_NORMAL, nullptr);
	if (impl._handle == INVALID_HANDLE_VALUE)
	{
		const DWORD code = ::GetLastError ();
		_error = "cannot open the lock file " + quoted (path) + ": " + std::system_category ().message (int (code));
		return;
	}
	for (;;)
	{
		OVERLAPPED ov{};
		// LOCKFILE_FAIL_IMMEDIATELY makes each try return at once, so this loop does the waiting
		// and honours the deadline.
		if (::LockFileEx (impl._handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &ov))
		{
			impl._locked_flag = true;
			return;
		}
		const DWORD code = ::GetLastError ();
		if (code != ERROR_LOCK_VIOLATION && code != ERROR_IO_PENDING)
		{
			_error = "cannot lock " + quoted (path) + ": " + std::system_category ().message (int (code));
			return;
		}
		if (std::chrono::steady_clock::now () >= deadline)
		{
			_error = "timed out waiting for " + quoted (path);
			return;
		}
		std::this_thread::sleep_for (retry_pause);
	}
#else
	// Not through a link, and never blocking on something that is not a
	// regular file.
	impl._fd = ::open (path.c_str (), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0600);
	if (impl._fd < 0)
	{
		_error = "cannot open the lock file " + quoted (path) + ": " + std::generic_category ().message (errno);
		return;
	}
	struct stat st
	{
	};
	// The check is on the descriptor itself, so it judges what was actually opened rather than
	// what the path named earlier.
	if (::fstat (impl._fd, &st) != 0 || ! S_ISREG (st.st_mode))
	{
		_error = "the lock file " + quoted (path) + " is not a regular file";
		return;
	}
	for (;;)
	{
		if (::flock (impl._fd, LOCK_EX | LOCK_NB) == 0)
		{
			impl._locked_flag = true;
			return;
		}
		const int code = errno;
		// A held lock and an interrupted call are both retried until the deadline; any other error
		// ends the wait.
		if (code != EWOULDBLOCK && code != EINTR)
		{
			_error = "cannot lock " + quoted (path) + ": " + std::generic_category ().message (code);
			return;
		}
		if (std::chrono::steady_clock::now () >= deadline)
		{
			_error = "timed out waiting for " + quoted (path);
			return;
		}
		std::this_thread::sleep_for (retry_pause);
	}
#endif
}

// Defaulted here, where Impl is complete, so destroying the unique_ptr runs Impl's destructor and
// both releases.
FileLock::~FileLock () = default;

bool FileLock::is_locked () const noexcept
{
	// This reflects only the file-lock stage. When the mutex stage times out, it stays false.
	return _impl_uptr->_locked_flag;
}
