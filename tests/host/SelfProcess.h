#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// This test program started again as a child process in a mode of its own,
// for tests that need several processes on one folder at once:
//   host_tests --child=<mode> <arguments>
namespace SelfProcess
{

// The mode's body: its arguments in, the process's exit code out.
using ModeFnc = int (*) (const juce::StringArray &args);

// Registers a mode (at static initialisation); returns true.
bool register_mode (const char *name_0, ModeFnc fnc);

// When the command line names a mode, runs it and gives its exit code.
bool run_if_child (int argc, char *argv[], int &exit_code);

// Starts a child in a mode; its output is kept to be read.
std::unique_ptr<juce::ChildProcess> start (const juce::String &mode, const juce::StringArray &args);

// Waits for the child; its exit code, or -1 when it did not end in time.
int wait (juce::ChildProcess &child, int timeout_ms, juce::String &output);

} // namespace SelfProcess
