/*
 * Writes debug text to standard error as it is, adding no newline.
 */
#include "nuk/sys/DebugOutput.h"

#include <cstdio>

namespace nuk::sys
{

void write_debug_output (const char txt_0[]) noexcept
{
	std::fputs (txt_0, stderr);
}

} // namespace nuk::sys
