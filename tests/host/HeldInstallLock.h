#pragma once

#include "host/patches/FactoryInstaller.h"
#include "host/platform/FileLock.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

// Another instance's factory installation: the install lock, held on a
// thread of its own until release () or until the patience runs out (so a
// test that waits for it never hangs). gave_up () tells whether it had to
// let go by itself.
class HeldInstallLock
{
public:
	explicit HeldInstallLock (int patience_ms = 10000)
	: _thread ([this, patience_ms] { run (patience_ms); })
	{
		std::unique_lock<std::mutex> lock (_mutex);
		_cond.wait (lock, [this] { return _state != State::STARTING; });
	}

	~HeldInstallLock () { release (); }

	HeldInstallLock (const HeldInstallLock &) = delete;
	HeldInstallLock &operator= (const HeldInstallLock &) = delete;

	bool is_locked () const { return _locked_flag; }

	void release ()
	{
		{
			std::lock_guard<std::mutex> guard (_mutex);
			_released_flag = true;
		}
		_cond.notify_all ();
		if (_thread.joinable ())
		{
			_thread.join ();
		}
	}

	bool gave_up ()
	{
		std::lock_guard<std::mutex> guard (_mutex);
		return _state == State::GAVE_UP;
	}

private:
	enum class State
	{
		STARTING,
		HOLDING,
		GAVE_UP
	};

	void run (int patience_ms)
	{
		const FileLock lock (FactoryInstaller::get_install_lock_file ().getFullPathName ().toStdString (), 0);
		std::unique_lock<std::mutex> guard (_mutex);
		_locked_flag = lock.is_locked ();
		_state = State::HOLDING;
		_cond.notify_all ();
		if (! _cond.wait_for (guard, std::chrono::milliseconds (patience_ms), [this] { return _released_flag; }))
		{
			_state = State::GAVE_UP;
		}
	}

	std::mutex _mutex;
	std::condition_variable _cond;
	State _state = State::STARTING;
	bool _locked_flag = false;
	bool _released_flag = false;
	std::thread _thread;
};
