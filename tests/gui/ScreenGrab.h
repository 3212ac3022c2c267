#pragma once

#include <cstdint>
#include <vector>

// What the X server shows in an area of the screen, OpenGL surfaces
// included: 0xffRRGGBB row after row, or nothing when the display cannot be
// read. Uses a connection of its own (Xlib's headers and the framework's
// clash in one translation unit).
std::vector<std::uint32_t> grab_screen (int x, int y, int w, int h);
