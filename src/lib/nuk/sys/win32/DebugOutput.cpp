/*
 * Sends the text to the system debug output, which a debugger shows.
 */
#include "nuk/sys/DebugOutput.h"

#include <windows.h>

namespace nuk::sys
{

void write_debug_output (const char txt_0[]) noexcept
{
	::OutputDebugStringA (txt_0);
}

} // namespace nuk::sys
