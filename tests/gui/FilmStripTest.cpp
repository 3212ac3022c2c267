#include "gui/resources/ResourceIds.h"
#include "gui/resources/ResourceTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{

// The ring the drawing program puts round the knob (tools/art): segments
// spread evenly over the knob's travel, measured clockwise from the top, at
// a radius from the frame's centre.
struct Ring
{
	int index;
	int frames;
	double start;
	double end;
	double radius;
};

bool is_lit (juce::Colour c)
{
	// Amber at full strength; the unlit segments are a dark grey.
	return c.getAlpha () > 200 && c.getRed () > 180 && c.getGreen () > 130 && c.getBlue () < 140;
}

// The lit pattern of frame k, one character per segment.
std::string read_frame (const juce::Image &strip, int k, const Ring &ring)
{
	const int size = strip.getHeight ();
	const int segments = ring.frames - 1;
	const double centre = size * 0.5;
	std::string pattern;
	for (int j = 0; j < segments; ++j)
	{
		const double a = ring.start + (j + 0.5) * (ring.end - ring.start) / segments;
		const double x = centre + ring.radius * std::sin (a);
		const double y = centre - ring.radius * std::cos (a);
		const auto c = strip.getPixelAt (k * size + int (std::floor (x)), int (std::floor (y)));
		pattern += is_lit (c) ? '#' : '.';
	}
	return pattern;
}

// Frame k lights the first (segments - k) segments: the looks read the
// frames from the last used one down to 0 as the value grows, so the ring
// fills as the knob turns; the unused last frame lights none.
void expect_frames_light_their_share (const Ring &ring)
{
	const auto strip = ResourceTable::get_picture (ring.index);
	ASSERT_TRUE (strip.isValid ());
	ASSERT_EQ (strip.getWidth (), ring.frames * strip.getHeight ());
	const int segments = ring.frames - 1;
	for (int k = 0; k < ring.frames; ++k)
	{
		SCOPED_TRACE ("frame " + std::to_string (k));
		const int lit = segments - k;
		const std::string expected = std::string (size_t (lit), '#') + std::string (size_t (segments - lit), '.');
		EXPECT_EQ (read_frame (strip, k, ring), expected);
	}
}

} // namespace

TEST (FilmStrip, EachCutoffRingFrameLightsItsShareOfSegments)
{
	const double pi = juce::MathConstants<double>::pi;
	expect_frames_light_their_share ({ ResourceIds::_cutoff_ring_strip, 24, 1.25 * pi, 2.75 * pi, 81.5 });
}

TEST (FilmStrip, EachMacroRingFrameLightsItsShareOfSegments)
{
	expect_frames_light_their_share ({ ResourceIds::_macro_ring_strip, 30, 3.9584069, 8.6770792, 58.0 });
}
