/*
 * Checks nuk::dsp::Ramp by calling advance and then reading the start and end of the span just
 * covered. The expected values fit a ramp that rests at 1 and has a default length of 64 samples.
 */
#include "nuk/dsp/Ramp.h"

#include <gtest/gtest.h>

TEST (Ramp, MovesOverOneLengthAndStopsOnTarget)
{
	nuk::dsp::Ramp ramp;
	EXPECT_EQ (ramp.get_end (), 1.0f);
	ramp.set_target (0.5f);
	// Half of the default length takes 1 half way to 0.5, so the end reads 0.75.
	ramp.advance (32);
	EXPECT_FLOAT_EQ (ramp.get_start (), 1.0f);
	EXPECT_FLOAT_EQ (ramp.get_end (), 0.75f);
	ramp.advance (48); // runs past the length: lands on the target
	EXPECT_FLOAT_EQ (ramp.get_start (), 0.75f);
	EXPECT_EQ (ramp.get_end (), 0.5f);
	EXPECT_FALSE (ramp.is_moving ());
	ramp.advance (64);
	EXPECT_EQ (ramp.get_start (), 0.5f);
	EXPECT_EQ (ramp.get_end (), 0.5f);
}

TEST (Ramp, NewLengthRestartsAMoveTowardsTheSameTarget)
{
	nuk::dsp::Ramp ramp;
	ramp.set_target (3);
	ramp.advance (32); // end 2
	// From 2 with target 3, the new length of 256 spreads the remaining 1 over 256 samples, so 128
	// samples give 2.5.
	ramp.set_length (256, 1.0f / 256);
	EXPECT_EQ (ramp.get_target (), 3.0f);
	ramp.advance (128);
	EXPECT_FLOAT_EQ (ramp.get_end (), 2.5f);
	ramp.advance (128);
	EXPECT_EQ (ramp.get_end (), 3.0f);

	// A settled ramp only takes the new length
	ramp.set_length (100, 0.01f);
	EXPECT_FALSE (ramp.is_moving ());
	ramp.set_target (4);
	ramp.advance (50);
	EXPECT_FLOAT_EQ (ramp.get_end (), 3.5f);
}

TEST (Ramp, JumpSettlesAtTarget)
{
	nuk::dsp::Ramp ramp;
	ramp.set_target (0.25f);
	ramp.advance (10);
	ramp.jump ();
	EXPECT_EQ (ramp.get_start (), 0.25f);
	EXPECT_EQ (ramp.get_end (), 0.25f);
	EXPECT_EQ (ramp.get_step (), 0.0f);
	EXPECT_FALSE (ramp.is_moving ());
}
