/*
 * Tests LinearSmoother in three cases: a straight-line glide to a new target over its time, an
 * instant jump when that time is zero, and a glide that keeps its remaining time in seconds across
 * a rate change.
 */
#include "engine/filter/LinearSmoother.h"

#include <gtest/gtest.h>

TEST (LinearSmoother, GlidesOverItsTimeAndLandsOnTarget)
{
	LinearSmoother sm;
	sm.set_target (2);
	sm.jump ();
	sm.set_target (4); // 0.1 s at 44100 Hz: 4410 frames
	EXPECT_TRUE (sm.is_moving ());
	int nbr_spl = 0;
	while (sm.is_moving () && nbr_spl < 100000)
	{
		sm.advance (64);
		nbr_spl += 64;
		if (nbr_spl == 2240)
		{
			EXPECT_NEAR (sm.get_current (), 2 + 2 * 2240.0 / 4410, 1e-6);
		}
	}
	// 68 chunks make 4352 frames, short of 4410, so the glide ends in the 69th chunk.
	EXPECT_EQ (nbr_spl, 69 * 64);
	EXPECT_EQ (sm.get_current (), 4.0);
	sm.set_target (4);
	EXPECT_FALSE (sm.is_moving ());
}

TEST (LinearSmoother, ZeroTimeJumps)
{
	LinearSmoother sm;
	sm.set_time (0);
	sm.set_target (3);
	EXPECT_FALSE (sm.is_moving ());
	EXPECT_EQ (sm.get_current (), 3.0);
}

TEST (LinearSmoother, RateChangeKeepsRemainingTimeInSeconds)
{
	LinearSmoother sm;
	sm.set_target (1); // 4410 frames at 44100 Hz
	sm.advance (2205); // half way
	// Half of the 0.1 s remains, which at 88200 Hz is 4410 frames.
	sm.set_sample_freq (88200);
	int nbr_spl = 0;
	while (sm.is_moving ())
	{
		sm.advance (1);
		++nbr_spl;
	}
	EXPECT_NEAR (nbr_spl, 4410, 1);
	EXPECT_EQ (sm.get_current (), 1.0);
}
