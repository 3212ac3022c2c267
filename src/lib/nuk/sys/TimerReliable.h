#pragma once

#include "nuk/util/SingletonBase.h"

#include <cstdint>

namespace nuk::sys
{

// Seconds since its creation on the process's millisecond clock, right across
// the clock's 2^32 ms wrap. get_instance() gives the process-wide timer.
class TimerReliable : public util::SingletonBase<TimerReliable>
{
public:
	TimerReliable () noexcept;

	double get_time_s () const noexcept;

private:
	std::uint32_t _start_ms;
};

} // namespace nuk::sys
