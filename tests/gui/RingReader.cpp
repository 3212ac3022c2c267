/*
 * Reads how far a knob ring's ridges have turned by sampling brightness along the ring and
 * projecting it onto one sine and cosine of the ridge period. The resulting phase is turned into
 * frame steps, and from there into a frame index; step_of_frame maps a frame index the other way.
 * cutoff_ring and macro_ring hold the fixed geometry of the two strips.
 */
#include "RingReader.h"

#include "gui/resources/ResourceIds.h"

#include <cmath>

double read_ring_step (const juce::Image &img, int x0, int y0, int size, const Ring &ring)
{
	// The phase of the ridges' brightness along the travel, taken at their
	// own period: the travel holds a whole number of periods, so the even
	// parts of the picture (channel, lighting) add nothing to it.
	const double two_pi = 2.0 * juce::MathConstants<double>::pi;
	// For the cutoff ring: (2.75π − 1.25π) / 23 = 1.5π / 23 radians per ridge.
	const double period = (ring.end - ring.start) / ring.cycles;
	const double centre = size * 0.5;
	const int nbr_samples = 8000;
	double re = 0.0;
	double im = 0.0;
	for (int n = 0; n < nbr_samples; ++n)
	{
		const double a = ring.start + (n + 0.5) * (ring.end - ring.start) / nbr_samples;
		// Angle 0 is the top of the frame and grows clockwise, because screen y points down.
		const double x = x0 + centre + ring.radius * std::sin (a);
		const double y = y0 + centre - ring.radius * std::cos (a);
		const auto c = img.getPixelAt (int (std::floor (x)), int (std::floor (y)));
		const double b = c.getFloatAlpha () * c.getBrightness ();
		const double phase = two_pi * (a - ring.start) / period;
		re += b * std::cos (phase);
		im += b * std::sin (phase);
	}
	// atan2 gives −π to π; once wrapped to 0 to 1 of a turn and scaled by frames − 1, a quarter
	// turn on the cutoff ring reads 23 × 0.25 = 5.75 steps.
	double turn = std::atan2 (im, re) / two_pi;
	if (turn < 0.0)
	{
		turn += 1.0;
	}
	return turn * (ring.frames - 1);
}

int read_ring_frame (const juce::Image &img, int x0, int y0, int size, const Ring &ring)
{
	const int steps = ring.frames - 1;
	const int step = int (std::lround (read_ring_step (img, x0, y0, size, ring))) % steps;
	// Inverts step = frames − 2 − frame modulo frames − 1. On the cutoff ring (23 steps), step 0
	// gives frame 22 and step 22 gives frame 0. A rounded 23 first wraps to 0.
	return ((steps - 1 - step) % steps + steps) % steps;
}

double step_of_frame (int frame, const Ring &ring)
{
	const int steps = ring.frames - 1;
	return double (((steps - 1 - frame) % steps + steps) % steps);
}

const Ring &cutoff_ring ()
{
	const double pi = juce::MathConstants<double>::pi;
	static const Ring ring{ ResourceIds::_cutoff_ring_strip, 24, 23, 1.25 * pi, 2.75 * pi, 81.5 };
	return ring;
}

const Ring &macro_ring ()
{
	static const Ring ring{ ResourceIds::_macro_ring_strip, 30, 12, 3.9584069, 8.6770792, 57.5 };
	return ring;
}
