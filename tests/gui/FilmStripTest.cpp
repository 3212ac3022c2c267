#include "RingReader.h"

#include "gui/resources/ResourceTable.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// Frame k lights the first (segments - k) segments: the looks read the
// frames from the last used one down to 0 as the value grows, so the ring
// fills as the knob turns; the unused last frame lights none.
void expect_frames_light_their_share (const Ring &ring)
{
	const auto strip = ResourceTable::get_picture (ring.index);
	ASSERT_TRUE (strip.isValid ());
	const int size = strip.getHeight ();
	ASSERT_EQ (strip.getWidth (), ring.frames * size);
	const int segments = ring.frames - 1;
	for (int k = 0; k < ring.frames; ++k)
	{
		SCOPED_TRACE ("frame " + std::to_string (k));
		const int lit = segments - k;
		const std::string expected = std::string (size_t (lit), '#') + std::string (size_t (segments - lit), '.');
		EXPECT_EQ (read_ring (strip, k * size, 0, size, ring), expected);
	}
}

} // namespace

TEST (FilmStrip, EachCutoffRingFrameLightsItsShareOfSegments)
{
	expect_frames_light_their_share (cutoff_ring ());
}

TEST (FilmStrip, EachMacroRingFrameLightsItsShareOfSegments)
{
	expect_frames_light_their_share (macro_ring ());
}
