#pragma once

#include "nuk/sys/CritSec.h"
#include "nuk/sys/Mutex.h"

#include <atomic>

namespace nuk::util
{

// Base of a process-wide object created on first use, from any thread, and
// deleted when the library unloads. T derives from SingletonBase<T> and has a
// default constructor that SingletonBase can reach.
template <class T>
class SingletonBase
{
public:
	virtual ~SingletonBase () = default;

	static T &get_instance ()
	{
		if (! _created_flag.load (std::memory_order_acquire))
		{
			static sys::Mutex mutex;
			sys::CritSec lock (mutex, true);
			if (! _created_flag.load (std::memory_order_relaxed))
			{
				T *const old_ptr = _instance_ptr;
				_instance_ptr = new T;
				delete old_ptr;
				// Made after the instance, so it is destroyed before anything
				// created later that may still use the instance at unload.
				static const Reaper reaper;
				_created_flag.store (true, std::memory_order_release);
			}
		}
		return *_instance_ptr;
	}

protected:
	SingletonBase () = default;

private:
	class Reaper
	{
	public:
		~Reaper ()
		{
			_created_flag.store (false, std::memory_order_relaxed);
			delete _instance_ptr;
			_instance_ptr = nullptr;
		}
	};

	static inline T *_instance_ptr = nullptr;
	static inline std::atomic<bool> _created_flag{ false };
};

} // namespace nuk::util
