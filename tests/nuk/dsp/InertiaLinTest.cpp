#include "nuk/dsp/InertiaLin.h"

#include <gtest/gtest.h>

TEST (InertiaLin, ZeroTimeTakesTargetAtOnce)
{
	nuk::dsp::InertiaLin s;
	s.set_target (0.6);
	EXPECT_EQ (s.get_val (), 0.6);
	EXPECT_FALSE (s.is_ramping ());
}

TEST (InertiaLin, RampsOverTheInertiaTimeAndStopsExactlyAtTarget)
{
	nuk::dsp::InertiaLin s;
	s.set_sample_freq (1000);
	s.set_inertia_time (0.5); // any move takes 500 frames
	s.set_target (0.5);
	s.tick (100);
	EXPECT_NEAR (s.get_val (), 0.1, 1e-12);
	s.tick (399);
	EXPECT_LT (s.get_val (), 0.5);
	s.tick (1);
	EXPECT_EQ (s.get_val (), 0.5);
	EXPECT_FALSE (s.is_ramping ());

	// A reversal takes the new direction at once.
	s.set_target (1.0);
	s.tick (50);
	s.set_target (0.0);
	EXPECT_LT (s.get_step (), 0);
	// A slower move in the same direction keeps the present speed.
	s.set_target (1.0);
	const double step = s.get_step ();
	s.set_target (0.9);
	EXPECT_EQ (s.get_step (), step);

	// A new rate keeps the speed in seconds.
	s.set_sample_freq (2000);
	EXPECT_DOUBLE_EQ (s.get_step (), step / 2);

	s.jump_to_target ();
	EXPECT_EQ (s.get_val (), 0.9);
	EXPECT_FALSE (s.is_ramping ());
}
