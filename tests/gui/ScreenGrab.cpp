/*
 * Reads the root window's pixels in the given rectangle over an Xlib connection opened and closed
 * per call, row by row, keeping each pixel's low 24 bits under full alpha; a display or image that
 * cannot be had yields an empty vector.
 */
#include "ScreenGrab.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

std::vector<std::uint32_t> grab_screen (int x, int y, int w, int h)
{
	std::vector<std::uint32_t> pixel_arr;
	Display *display_ptr = XOpenDisplay (nullptr);
	if (display_ptr == nullptr)
	{
		return pixel_arr;
	}
	XImage *img_ptr =
	    XGetImage (display_ptr, DefaultRootWindow (display_ptr), x, y, unsigned (w), unsigned (h), AllPlanes, ZPixmap);
	if (img_ptr != nullptr)
	{
		pixel_arr.reserve (std::size_t (w) * std::size_t (h));
		for (int py = 0; py < h; ++py)
		{
			for (int px = 0; px < w; ++px)
			{
				pixel_arr.push_back (0xff000000u | std::uint32_t (XGetPixel (img_ptr, px, py) & 0xffffffu));
			}
		}
		XDestroyImage (img_ptr);
	}
	XCloseDisplay (display_ptr);
	return pixel_arr;
}
