#pragma once

#include <juce_graphics/juce_graphics.h>

#include <string>

// Reads the ring of segments that the drawing program puts round the film
// strips' knobs (tools/art): segments spread evenly over the knob's travel,
// measured clockwise from the top, at a radius from the frame's centre. A
// lit segment is amber.
struct Ring
{
	int index;    // resource index of the strip
	int frames;   // frames in the strip; one segment fewer
	double start; // travel, radians clockwise from the top
	double end;
	double radius; // pixels in a frame
};

// The lit pattern of the square (x0, y0, size, size) of an image, one
// character per segment: '#' lit, '.' not.
std::string read_ring (const juce::Image &img, int x0, int y0, int size, const Ring &ring);

// How many frames the strip's frame index is below its last used one: the
// looks' frame k lights (frames - 1 - k) segments.
int frame_of (const std::string &pattern);

const Ring &cutoff_ring ();
const Ring &macro_ring ();
