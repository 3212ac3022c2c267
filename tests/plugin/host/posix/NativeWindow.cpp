// Xlib's headers clash with the framework's, hence a file of its own.

#include "../NativeWindow.h"

#include <X11/Xlib.h>

namespace TestHost
{

// A window of 0 means none was created.
struct NativeWindow::Impl
{
	Display *display_ptr = nullptr;
	Window window = 0;
};

namespace
{

// Walks depth-first, adding each window before its own descendants. XGetWindowAttributes gives x
// and y relative to each window's parent, so the rectangles do not share one coordinate space.
void list_children (Display *display_ptr, Window window, std::vector<juce::Rectangle<int>> &rect_list)
{
	Window root = 0;
	Window parent = 0;
	Window *child_arr = nullptr;
	unsigned int nbr_children = 0;
	if (XQueryTree (display_ptr, window, &root, &parent, &child_arr, &nbr_children) == 0)
	{
		// A failed query adds nothing to the list.
		return;
	}
	for (unsigned int i = 0; i < nbr_children; ++i)
	{
		XWindowAttributes attr{};
		if (XGetWindowAttributes (display_ptr, child_arr[i], &attr) != 0)
		{
			rect_list.emplace_back (attr.x, attr.y, attr.width, attr.height);
		}
		list_children (display_ptr, child_arr[i], rect_list);
	}
	if (child_arr != nullptr)
	{
		// The child list is allocated by Xlib and freed here.
		XFree (child_arr);
	}
}

} // namespace

NativeWindow::NativeWindow ()
: _impl_uptr (std::make_unique<Impl> ())
{
	_impl_uptr->display_ptr = XOpenDisplay (nullptr);
	if (_impl_uptr->display_ptr == nullptr)
	{
		// Without a display the window stays 0, and is_valid returns false.
		return;
	}
	Display *display_ptr = _impl_uptr->display_ptr;
	// Creates a 1x1 child of the root at 0,0 with no border. The XSync makes the server create it
	// before its id is handed out.
	_impl_uptr->window = XCreateSimpleWindow (display_ptr, DefaultRootWindow (display_ptr), 0, 0, 1, 1, 0, 0, 0);
	XSync (display_ptr, False);
}

NativeWindow::~NativeWindow ()
{
	if (_impl_uptr->display_ptr == nullptr)
	{
		return;
	}
	if (_impl_uptr->window != 0)
	{
		XDestroyWindow (_impl_uptr->display_ptr, _impl_uptr->window);
	}
	// The window is destroyed before the connection it belongs to is closed.
	XCloseDisplay (_impl_uptr->display_ptr);
}

bool NativeWindow::is_valid () const noexcept
{
	return _impl_uptr->window != 0;
}

void *NativeWindow::get_handle () const noexcept
{
	// The handle is the X window id itself, cast to a pointer.
	return reinterpret_cast<void *> (_impl_uptr->window);
}

void NativeWindow::resize (int w, int h)
{
	// Synced so the new size is in effect when the call returns.
	XResizeWindow (_impl_uptr->display_ptr, _impl_uptr->window, unsigned (w), unsigned (h));
	XSync (_impl_uptr->display_ptr, False);
}

void NativeWindow::set_shown (bool flag)
{
	if (flag)
	{
		XMapWindow (_impl_uptr->display_ptr, _impl_uptr->window);
	}
	else
	{
		XUnmapWindow (_impl_uptr->display_ptr, _impl_uptr->window);
	}
	// Synced so the map or unmap has reached the server when the call returns.
	XSync (_impl_uptr->display_ptr, False);
}

juce::Rectangle<int> NativeWindow::get_bounds () const
{
	XWindowAttributes attr{};
	// x and y are relative to the parent, here the root window.
	XGetWindowAttributes (_impl_uptr->display_ptr, _impl_uptr->window, &attr);
	return { attr.x, attr.y, attr.width, attr.height };
}

std::vector<juce::Rectangle<int>> NativeWindow::list_descendants () const
{
	std::vector<juce::Rectangle<int>> rect_list;
	list_children (_impl_uptr->display_ptr, _impl_uptr->window, rect_list);
	return rect_list;
}

} // namespace TestHost
