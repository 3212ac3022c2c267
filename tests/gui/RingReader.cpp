#include "RingReader.h"

#include "gui/resources/ResourceIds.h"

#include <algorithm>
#include <cmath>

namespace
{

bool is_lit (juce::Colour c)
{
	// Amber at full strength; the unlit segments are a dark grey.
	return c.getAlpha () > 200 && c.getRed () > 180 && c.getGreen () > 130 && c.getBlue () < 140;
}

} // namespace

std::string read_ring (const juce::Image &img, int x0, int y0, int size, const Ring &ring)
{
	const int segments = ring.frames - 1;
	const double centre = size * 0.5;
	std::string pattern;
	for (int j = 0; j < segments; ++j)
	{
		const double a = ring.start + (j + 0.5) * (ring.end - ring.start) / segments;
		const double x = centre + ring.radius * std::sin (a);
		const double y = centre - ring.radius * std::cos (a);
		const auto c = img.getPixelAt (x0 + int (std::floor (x)), y0 + int (std::floor (y)));
		pattern += is_lit (c) ? '#' : '.';
	}
	return pattern;
}

int frame_of (const std::string &pattern)
{
	const auto lit = std::count (pattern.begin (), pattern.end (), '#');
	return int (pattern.size ()) - int (lit);
}

const Ring &cutoff_ring ()
{
	const double pi = juce::MathConstants<double>::pi;
	static const Ring ring{ ResourceIds::_cutoff_ring_strip, 24, 1.25 * pi, 2.75 * pi, 81.5 };
	return ring;
}

const Ring &macro_ring ()
{
	static const Ring ring{ ResourceIds::_macro_ring_strip, 30, 3.9584069, 8.6770792, 58.0 };
	return ring;
}
