#include "engine/mod/LfoModule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

TEST (LfoModule, StartsAsASineAtPhaseZero)
{
	LfoModule lfo;
	EXPECT_EQ (lfo.get_waveform (), 0);
	EXPECT_EQ (lfo.get_phase (), 0.0);
	EXPECT_NEAR (lfo.get_val (), 0.0, 1e-12);
	lfo.tick (11025);
	EXPECT_NEAR (lfo.get_phase (), 0.25, 1e-12);
	EXPECT_NEAR (lfo.get_val (), 1.0, 1e-6);
	lfo.set_gain (0.5);
	EXPECT_NEAR (lfo.get_val (), 0.5, 1e-6);
}

TEST (LfoModule, SwitchingWaveformKeepsThePhaseAndTheSettings)
{
	LfoModule lfo;
	lfo.set_period (2);
	lfo.set_phase (0.3);
	lfo.set_sign (true);
	lfo.select_waveform (3);
	EXPECT_EQ (lfo.get_waveform (), 3);
	EXPECT_NEAR (lfo.get_phase (), 0.3, 1e-12);
	EXPECT_NEAR (lfo.get_val (), 1 - 2 * 0.3, 1e-12); // inverted saw
	// The period came along: half a period later.
	lfo.tick (44100);
	EXPECT_NEAR (lfo.get_phase (), 0.8, 1e-12);

	// Through every waveform and back, including the step sequencer.
	for (int w = 0; w < LfoModule::_nbr_waveforms; ++w)
	{
		lfo.select_waveform (w);
		EXPECT_EQ (lfo.get_waveform (), w);
		EXPECT_NEAR (lfo.get_phase (), 0.8, 1e-12) << w;
		EXPECT_EQ (lfo.is_using_variation (0), w == 5 || w == 6 || w == 7) << w;
	}
	lfo.select_waveform (11);
	lfo.select_waveform (-1);
	EXPECT_EQ (lfo.get_waveform (), 10);
}

TEST (LfoModule, StepSequencerKeepsItsStepsWhileOtherWaveformsPlay)
{
	LfoModule lfo;
	OscStepSeq &seq = lfo.get_step_seq ();
	seq.set_nbr_steps (4);
	seq.set_step (2, 0.75f);
	lfo.select_waveform (10);
	lfo.set_phase (0.6);
	EXPECT_NEAR (lfo.get_val (), 0.75, 1e-7);
	lfo.select_waveform (2);
	lfo.tick (4410);
	lfo.select_waveform (10);
	EXPECT_EQ (&lfo.get_step_seq (), &seq);
	EXPECT_NEAR (lfo.get_phase (), 0.7, 1e-12);
	EXPECT_NEAR (lfo.get_val (), 0.75, 1e-7);
}

TEST (LfoModule, SampleAndHoldQuarterPeriodAt48kHzHolds12000Frames)
{
	// A unipolar saw shows on which frame each value was taken.
	LfoModule lfo;
	lfo.set_sample_freq (48000);
	lfo.select_waveform (3);
	lfo.set_polarity (true);
	lfo.set_snh (0.25);
	EXPECT_NEAR (lfo.get_val (), 0.0, 1e-12);

	std::vector<double> held_frames;
	double last = lfo.get_val ();
	int frame = 0;
	while (frame < 48000 * 4)
	{
		lfo.tick (256);
		frame += 256;
		const double v = lfo.get_val ();
		if (v != last)
		{
			// The frame the value comes from, unwrapped over the cycles.
			double f = v * 48000;
			while (f < frame - 256 - 2)
			{
				f += 48000;
			}
			EXPECT_LE (f, frame) << "taken after the end of its block";
			held_frames.push_back (f);
			last = v;
		}
	}
	ASSERT_GE (held_frames.size (), 15u);
	// The first hold point lies 12000 frames in; the hold position reaches
	// 1 on that frame or, by the rounding of 1/12000, the next one.
	EXPECT_NEAR (held_frames[0], 12000, 1 + 1e-6);
	for (std::size_t i = 1; i < held_frames.size (); ++i)
	{
		EXPECT_NEAR (held_frames[i] - held_frames[i - 1], 12000, 1e-6) << i;
	}
}

TEST (LfoModule, SampleAndHoldSplitsABlockAtTheHoldPoint)
{
	// A hold point inside a block: the value is the one at that frame
	// (within the one-frame rounding of the hold position), whatever the
	// block length.
	for (int blk_len : { 1, 7, 100, 256 })
	{
		LfoModule lfo;
		lfo.select_waveform (3);
		lfo.set_polarity (true);
		lfo.set_snh (0.1); // 4410 frames
		int frame = 0;
		while (frame < 4410 * 3 + 10)
		{
			lfo.tick (blk_len);
			frame += blk_len;
		}
		EXPECT_NEAR (lfo.get_val () * 44100, 4410 * 3, 1 + 1e-6) << blk_len;
	}
}

TEST (LfoModule, SmoothingUsesTheFastPowerOfTwo)
{
	LfoModule lfo;
	lfo.set_smooth (1);
	// a = -5.75 / 44100.1, just above -1: 2^a ~ (1/2) * ((f/3 + 2/3) f + 1), f = a + 1.
	const float a = -5.75f / 44100.1f;
	const float f = a + 1;
	const double fast = 0.5 * double ((f / 3 + 2.f / 3) * f + 1);
	EXPECT_NEAR (lfo.get_smooth_coef (), fast, 1e-7);
	EXPECT_GT (std::fabs (lfo.get_smooth_coef () - std::exp2 (double (a))), 1e-6);

	// Over amount x period the smoothed value closes all but about 2^-5.75
	// (a little more with the approximation), by the block's power of the
	// per-frame coefficient.
	LfoModule sq;
	sq.select_waveform (2); // +1 for the first half
	sq.set_period (10);
	sq.set_phase (0.5);   // start low
	sq.set_smooth (0.01); // a tenth of a second
	EXPECT_NEAR (sq.get_val (), -1.0, 1e-12);
	sq.set_phase (0.0); // the target jumps to +1
	sq.tick (4410);
	EXPECT_NEAR (sq.get_val (), 1 - 2 * std::pow (sq.get_smooth_coef (), 4410), 1e-9);
	EXPECT_NEAR (sq.get_val (), 1 - 2 * std::exp2 (-5.75), 0.01);
}

TEST (LfoModule, RestartClearsTheOscillatorsTransientState)
{
	LfoModule lfo;
	lfo.select_waveform (8);
	lfo.tick (64 * 10);
	EXPECT_NE (lfo.get_val (), 0.0);
	lfo.restart ();
	EXPECT_EQ (lfo.get_val (), 0.0);
}

// Without chaos the LFO steps its oscillator's phase directly; turning the
// chaos on or off, or a transport jump, must leave it exactly where the
// oscillator itself would be.
TEST (LfoModule, StepsAsItsOscillatorThroughChaosChangesAndJumps)
{
	const struct
	{
		int waveform;
		std::unique_ptr<OscInterface> ref;
	} case_arr[] = {
		{ 0, std::make_unique<OscSine> () },
		{ LfoModule::_waveform_step_seq, std::make_unique<OscStepSeq> () },
	};
	const struct
	{
		int block;
		double chaos;
		int pos; // a transport jump, or -1
	} move_arr[] = { { 20, 1, -1 }, { 120, 1, 5000 }, { 200, 0, -1 }, { 230, 0, 777 }, { 260, 0.5, -1 } };
	for (const auto &c : case_arr)
	{
		LfoModule lfo;
		lfo.select_waveform (c.waveform);
		OscInterface &ref = *c.ref;
		lfo.set_sample_freq (48000);
		lfo.set_period (0.01);
		ref.set_sample_freq (48000);
		ref.set_period (0.01);
		for (int block = 0; block < 400; ++block)
		{
			for (const auto &m : move_arr)
			{
				if (m.block == block)
				{
					lfo.set_chaos (m.chaos);
					ref.set_chaos (m.chaos);
					if (m.pos >= 0)
					{
						lfo.sync_to_position (std::uint32_t (m.pos));
						ref.sync_to_position (std::uint32_t (m.pos));
					}
				}
			}
			lfo.tick (37);
			ref.tick (37);
			ASSERT_EQ (lfo.get_phase (), ref.get_phase ()) << c.waveform << ", block " << block;
			ASSERT_EQ (lfo.get_val (), ref.get_val ()) << c.waveform << ", block " << block;
		}
	}
}
