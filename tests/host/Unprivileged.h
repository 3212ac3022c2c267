#pragma once

#include <functional>
#include <string>

// Runs a test body as a user for whom file permissions matter (a mode 000
// file cannot be read, a read-only folder cannot be written). When the test
// runs as root, the body runs in a forked child process that has become the
// user "nobody"; the body makes the temporary folders it needs itself, and
// its failures are reported by the child and fail the test. false, with the
// reason, when the body could not run at all: the caller skips.
bool run_unprivileged (const std::function<void ()> &body, std::string &why_not);
