#pragma once

#include <juce_graphics/juce_graphics.h>

// Reads the ridged ring that the drawing program puts round the film
// strips' knobs (tools/art): ridges one period (the knob's travel over the
// stretches it turns through) apart along the travel, measured clockwise
// from the top, that frame k moves on by (frames - 2 - k) / (frames - 1) of
// a period, so that they turn with the knob.
struct Ring
{
	int index;    // resource index of the strip
	int frames;   // frames in the strip
	int cycles;   // stretches of travel the looks run the frames through
	double start; // travel, radians clockwise from the top
	double end;
	double radius; // pixels from a frame's centre to the ridges' middle
};

// How far the ridges in the square (x0, y0, size, size) of an image have
// moved, in frame steps of 1 / (frames - 1) of a period (0 to frames - 1).
double read_ring_step (const juce::Image &img, int x0, int y0, int size, const Ring &ring);

// The frame that moves the ridges by the nearest whole step (0 to
// frames - 2; the unused last frame repeats frame 0).
int read_ring_frame (const juce::Image &img, int x0, int y0, int size, const Ring &ring);

// The step by which the frame moves the ridges.
double step_of_frame (int frame, const Ring &ring);

const Ring &cutoff_ring ();
const Ring &macro_ring ();
