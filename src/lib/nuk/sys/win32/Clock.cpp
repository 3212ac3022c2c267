#include "nuk/sys/Clock.h"

// windows.h first: mmsystem.h uses its types.
#include <windows.h>

#include <mmsystem.h>

namespace nuk::sys
{

std::uint32_t time_get_time_system () noexcept
{
	return std::uint32_t (::timeGetTime ());
}

} // namespace nuk::sys
