// Without a window manager the X server answers some of the framework's
// window property requests with harmless errors, which Xlib's default
// handler turns into an exit. The editor's suite shows windows: it ignores
// such errors, as a host does. Xlib's headers clash with the framework's,
// hence a file of its own.

#include <X11/Xlib.h>

namespace
{

int ignore_x_error (Display *, XErrorEvent *)
{
	return 0;
}

struct LenientXErrors
{
	LenientXErrors () { XSetErrorHandler (ignore_x_error); }
};

const LenientXErrors lenient_x_errors;

} // namespace
