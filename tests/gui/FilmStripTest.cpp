#include "RingReader.h"

#include "gui/looks/FilmStrip.h"
#include "gui/resources/ResourceTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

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

// Every position, fine steps over the travel and beyond it, picks a frame
// the strip holds; within a stretch the frames only go down.
TEST (FilmStrip, EveryPositionPicksAFrameOfTheStrip)
{
	for (const auto &[frames, cycles] : { std::pair{ 24, 23 }, std::pair{ 30, 12 } })
	{
		int prev = FilmStrip::pick_frame (0.0, frames, cycles);
		int nbr_wraps = 0;
		for (int n = 1; n <= 100000; ++n)
		{
			const int frame = FilmStrip::pick_frame (n / 100000.0, frames, cycles);
			ASSERT_GE (frame, 0);
			ASSERT_LE (frame, frames - 2);
			nbr_wraps += (frame > prev) ? 1 : 0;
			prev = frame;
		}
		EXPECT_EQ (nbr_wraps, cycles - 1);
		EXPECT_EQ (FilmStrip::pick_frame (-0.5, frames, cycles), frames - 2);
		EXPECT_EQ (FilmStrip::pick_frame (1.5, frames, cycles), 0);
		EXPECT_EQ (FilmStrip::pick_frame (std::nan (""), frames, cycles), frames - 2);
	}
}
