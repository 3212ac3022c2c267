#include "nuk/sys/Clock.h"

// mmsystem.h needs the types of windows.h.
#include <windows.h>

#include <mmsystem.h>

namespace nuk::sys
{

std::uint32_t time_get_time_system () noexcept
{
	return std::uint32_t (::timeGetTime ());
}

} // namespace nuk::sys
