#pragma once

namespace TestHost
{

// Loads the plug-in under test into this host process 16 times, each
// instance prepared (48 kHz, blocks of 512) and run for one block, and
// prints the process's resident size and heap in use with none, one and
// sixteen instances: the per-instance memory as a host sees it. Linux only
// (it reads /proc/self/status). Returns the process exit code.
int run_memory_report ();

} // namespace TestHost
