// Xlib's headers clash with the framework's, hence a file of its own.

#include "ForeignWindow.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

// Keeps the X types out of the header: the connection that the constructor opens and the window
// made on it, where a window of 0 marks one that was never made.
struct ForeignWindow::Impl
{
	Display *display_ptr = nullptr;
	Window window = 0;
};

namespace
{

// Builds a Button1 press or release at pos in the window's coordinates. XTranslateCoordinates
// fills x_root and y_root so that they agree with pos. A release carries Button1Mask in its state
// because the button was down just before it.
XEvent make_pointer_event (Display *display_ptr, Window window, int type, juce::Point<int> pos)
{
	XEvent event{};
	XButtonEvent &button = event.xbutton;
	button.type = type;
	button.display = display_ptr;
	button.window = window;
	button.root = DefaultRootWindow (display_ptr);
	button.time = CurrentTime;
	button.x = pos.x;
	button.y = pos.y;
	Window child = 0;
	XTranslateCoordinates (display_ptr, window, button.root, pos.x, pos.y, &button.x_root, &button.y_root, &child);
	button.state = (type == ButtonRelease) ? Button1Mask : 0;
	button.button = Button1;
	button.same_screen = True;
	return event;
}

} // namespace

ForeignWindow::ForeignWindow (int width, int height)
: _impl_uptr (std::make_unique<Impl> ())
{
	// XOpenDisplay with nullptr connects to the display named by DISPLAY; with no X server this
	// stays null, no window is made, and is_valid returns false.
	_impl_uptr->display_ptr = XOpenDisplay (nullptr);
	Display *display_ptr = _impl_uptr->display_ptr;
	if (display_ptr == nullptr)
	{
		return;
	}
	_impl_uptr->window = XCreateSimpleWindow (display_ptr, DefaultRootWindow (display_ptr), 0, 0, unsigned (width),
	                                          unsigned (height), 0, 0, 0);
	XMapWindow (display_ptr, _impl_uptr->window);
	// Waits until the server has handled the map request, so the window exists before a component
	// is embedded in it.
	XSync (display_ptr, False);
}

ForeignWindow::~ForeignWindow ()
{
	if (_impl_uptr->display_ptr == nullptr)
	{
		return;
	}
	if (_impl_uptr->window != 0)
	{
		XDestroyWindow (_impl_uptr->display_ptr, _impl_uptr->window);
	}
	XCloseDisplay (_impl_uptr->display_ptr);
}

bool ForeignWindow::is_valid () const noexcept
{
	// False when no display could be opened, since the window then stays 0.
	return _impl_uptr->window != 0;
}

void *ForeignWindow::get_handle () const noexcept
{
	// Carries the X window id in the pointer's bits, the form that addToDesktop takes as its
	// native parent.
	return reinterpret_cast<void *> (_impl_uptr->window);
}

unsigned long ForeignWindow::find_shown_child () const
{
	Display *display_ptr = _impl_uptr->display_ptr;
	Window root = 0;
	Window parent = 0;
	Window *child_arr = nullptr;
	unsigned int nbr_children = 0;
	if (XQueryTree (display_ptr, _impl_uptr->window, &root, &parent, &child_arr, &nbr_children) == 0)
	{
		return 0;
	}
	Window shown = 0;
	// Takes the first viewable child that XQueryTree lists. IsViewable needs the child and all of
	// its ancestors mapped, so 0 comes back until the embedded window is actually shown.
	for (unsigned int i = 0; i < nbr_children && shown == 0; ++i)
	{
		XWindowAttributes attr{};
		if (XGetWindowAttributes (display_ptr, child_arr[i], &attr) != 0 && attr.map_state == IsViewable)
		{
			shown = child_arr[i];
		}
	}
	if (child_arr != nullptr)
	{
		XFree (child_arr);
	}
	return shown;
}

void ForeignWindow::take_focus ()
{
	// With RevertToParent the focus passes to the parent if this window stops being viewable.
	// XSync makes sure the focus has moved before the caller sends its click.
	XSetInputFocus (_impl_uptr->display_ptr, _impl_uptr->window, RevertToParent, CurrentTime);
	XSync (_impl_uptr->display_ptr, False);
}

bool ForeignWindow::has_focus_in (unsigned long window) const
{
	Display *display_ptr = _impl_uptr->display_ptr;
	Window focus = 0;
	int revert = 0;
	XGetInputFocus (display_ptr, &focus, &revert);
	// Walks up the parents from the focused window. For example, focus on a grandchild of window
	// goes to its parent, then to window, and returns true. The walk ends at None, at PointerRoot,
	// or at a window directly under the root, and these give false.
	while (focus != 0 && focus != PointerRoot && focus != window)
	{
		Window root = 0;
		Window parent = 0;
		Window *child_arr = nullptr;
		unsigned int nbr_children = 0;
		if (XQueryTree (display_ptr, focus, &root, &parent, &child_arr, &nbr_children) == 0)
		{
			return false;
		}
		if (child_arr != nullptr)
		{
			XFree (child_arr);
		}
		focus = (parent == root) ? 0 : parent;
	}
	return focus == window;
}

void ForeignWindow::click (unsigned long window, juce::Point<int> pos)
{
	Display *display_ptr = _impl_uptr->display_ptr;
	// The pointer goes there too, so that what the window system reports
	// agrees with the click.
	XWarpPointer (display_ptr, None, window, 0, 0, 0, 0, pos.x, pos.y);
	// The press goes first, then the release. With propagate False each event reaches only the
	// clients that selected its mask on that very window.
	for (const int type : { ButtonPress, ButtonRelease })
	{
		XEvent event = make_pointer_event (display_ptr, window, type, pos);
		XSendEvent (display_ptr, window, False, (type == ButtonPress) ? ButtonPressMask : ButtonReleaseMask, &event);
	}
	XSync (display_ptr, False);
}

void ForeignWindow::type (unsigned long window, const char *letters)
{
	Display *display_ptr = _impl_uptr->display_ptr;
	for (const char *c_ptr = letters; *c_ptr != '\0'; ++c_ptr)
	{
		// The one-letter name turns into its keysym and then its keycode. The state stays 0, so no
		// modifier is set with the key.
		const char name[2] = { *c_ptr, '\0' };
		const KeyCode code = XKeysymToKeycode (display_ptr, XStringToKeysym (name));
		for (const int type : { KeyPress, KeyRelease })
		{
			XEvent event{};
			XKeyEvent &key = event.xkey;
			key.type = type;
			key.display = display_ptr;
			key.window = window;
			key.root = DefaultRootWindow (display_ptr);
			key.time = CurrentTime;
			key.keycode = code;
			key.same_screen = True;
			// Sent straight to the given window, so the key arrives there whichever window holds
			// the focus.
			XSendEvent (display_ptr, window, False, (type == KeyPress) ? KeyPressMask : KeyReleaseMask, &event);
		}
	}
	XSync (display_ptr, False);
}

void ForeignWindow::move_pointer (unsigned long window, juce::Point<int> pos)
{
	// The server generates real pointer motion for this move after it has handled the events sent
	// earlier on this connection; settle in the embedding test counts on that order.
	XWarpPointer (_impl_uptr->display_ptr, None, window, 0, 0, 0, 0, pos.x, pos.y);
	XSync (_impl_uptr->display_ptr, False);
}
