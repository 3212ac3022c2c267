#pragma once

#include <cstdint>

namespace nuk::sys
{

// The process's 32-bit millisecond clock: monotonic, wrapping at 2^32 ms
// (about 49.7 days). Callers take differences modulo 2^32.
typedef std::uint32_t (*TimeSourceFnc) () noexcept;

// Current reading of the installed source, the platform clock by default.
std::uint32_t time_get_time () noexcept;

// The platform clock itself, whatever source is installed.
std::uint32_t time_get_time_system () noexcept;

// Installs a replacement source (tests drive time with it); nullptr restores
// the platform clock. Safe while other threads read the clock.
void set_time_source (TimeSourceFnc fnc) noexcept;

} // namespace nuk::sys
