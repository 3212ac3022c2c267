#pragma once

namespace TestHost
{

// Sends what the host's windows asked of the window system and waits until
// it was done (a host's toolkit does so at once; the framework's loop may
// keep a request until its next event). X11 only (the build's posix sources).
void sync_window_system ();

} // namespace TestHost
