#include "RingReader.h"

#include "gui/resources/ResourceTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{

// Each frame moves the ridges one step further the lower it is: the looks
// read the frames from frames - 2 down to 0 within each stretch of the
// travel, so the ring turns with the knob; the unused last frame repeats
// frame 0.
void expect_frames_turn_the_ridges (const Ring &ring)
{
	const auto strip = ResourceTable::get_picture (ring.index);
	ASSERT_TRUE (strip.isValid ());
	const int size = strip.getHeight ();
	ASSERT_EQ (strip.getWidth (), ring.frames * size);
	for (int k = 0; k < ring.frames; ++k)
	{
		SCOPED_TRACE ("frame " + std::to_string (k));
		const double step = read_ring_step (strip, k * size, 0, size, ring);
		const double expected = step_of_frame (k, ring);
		// Whole steps apart, read as a turn (0 and frames - 1 meet).
		double error = std::fmod (step - expected + 1.5 * (ring.frames - 1), double (ring.frames - 1));
		error -= 0.5 * (ring.frames - 1);
		EXPECT_NEAR (error, 0.0, 0.2);
	}
}

} // namespace

TEST (FilmStrip, EachCutoffRingFrameTurnsTheRidgesOneStep)
{
	expect_frames_turn_the_ridges (cutoff_ring ());
}

TEST (FilmStrip, EachMacroRingFrameTurnsTheRidgesOneStep)
{
	expect_frames_turn_the_ridges (macro_ring ());
}
