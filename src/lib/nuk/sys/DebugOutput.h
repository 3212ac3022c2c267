#pragma once

namespace nuk::sys
{

// The debugger's text output. There is no such channel on POSIX systems:
// the text goes to standard error, which debuggers and hosts' consoles show.
void write_debug_output (const char txt_0[]) noexcept;

} // namespace nuk::sys
