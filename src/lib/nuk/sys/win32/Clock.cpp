#include "nuk/sys/Clock.h"

#include <mmsystem.h>
#include <windows.h>

namespace nuk::sys
{

std::uint32_t time_get_time_system () noexcept
{
	return std::uint32_t (::timeGetTime ());
}

} // namespace nuk::sys
