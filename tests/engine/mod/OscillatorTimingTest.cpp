#include "engine/mod/OscNPhase.h"
#include "engine/mod/OscNoiseFlt.h"
#include "engine/mod/OscSaw.h"
#include "engine/mod/OscSine.h"
#include "engine/mod/OscSquare.h"
#include "engine/mod/OscStepSeq.h"
#include "engine/mod/OscTri.h"
#include "engine/mod/PhaseGen.h"
#include "engine/mod/PhaseGenChaos.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace
{

double phase_diff (double a, double b)
{
	double d = a - b;
	d -= std::floor (d);
	return d;
}

} // namespace

TEST (OscillatorTiming, SyncToPositionReturnsToThePhaseOffset)
{
	std::vector<std::unique_ptr<OscInterface>> oscs;
	oscs.push_back (std::make_unique<OscSine> ());
	oscs.push_back (std::make_unique<OscTri> ());
	oscs.push_back (std::make_unique<OscSquare> ());
	oscs.push_back (std::make_unique<OscStepSeq> ());
	oscs.push_back (std::make_unique<OscNoiseFlt<2>> ());
	for (auto &osc : oscs)
	{
		osc->set_sample_freq (44100);
		osc->set_period (1);
		osc->set_phase (0.3);
		osc->tick (12345);
		EXPECT_NEAR (osc->get_phase (), 0.3 + 12345 / 44100.0, 1e-9);

		// A whole period from the start: back at the offset.
		osc->sync_to_position (44100);
		osc->tick (0);
		EXPECT_NEAR (osc->get_phase (), 0.3, 1e-9);

		// Half a period plus the tick's own frames.
		osc->sync_to_position (22050);
		osc->tick (441);
		EXPECT_NEAR (osc->get_phase (), 0.3 + 0.5 + 0.01, 1e-9);
	}
}

TEST (OscillatorTiming, PhaseWrapsAndFollowsPeriodAndRate)
{
	PhaseGen gen;
	gen.set_sample_freq (48000);
	gen.set_period (0.5);
	gen.set_phase (0.75);
	gen.tick (12000);
	EXPECT_NEAR (gen.get_phase (), 0.25, 1e-12);
	gen.tick (24000 * 3 + 6000);
	EXPECT_NEAR (gen.get_phase (), 0.5, 1e-9);
}

TEST (OscillatorTiming, ChaosBelowOneStepOfDensityMakesNoBurst)
{
	PhaseGenChaos chaos;
	PhaseGen plain;
	chaos.set_chaos (0.001);
	EXPECT_EQ (chaos.get_density (), 0);
	for (int blk = 0; blk < 44100 * 10 / 256; ++blk)
	{
		chaos.tick (256);
		plain.tick (256);
		ASSERT_FALSE (chaos.is_burst_active ());
		ASSERT_EQ (chaos.get_phase (), plain.get_phase ());
	}
}

TEST (OscillatorTiming, FullChaosMakesOnlyExtraCycles)
{
	PhaseGenChaos chaos;
	PhaseGen plain;
	chaos.set_sample_freq (44100);
	plain.set_sample_freq (44100);
	chaos.set_chaos (1);
	EXPECT_EQ (chaos.get_density (), 256);
	EXPECT_EQ (chaos.get_burst_interval (), 29400);

	// The first draw of the generator (48271) is tiny: a forward extra
	// cycle of about a quarter period, starting two thirds of a period in.
	const int blk_len = 100;
	int frame = 0;
	int start = -1;
	int end = -1;
	double mid_diff = -1;
	while (end < 0 && frame < 44100 * 2)
	{
		chaos.tick (blk_len);
		plain.tick (blk_len);
		frame += blk_len;
		if (chaos.is_burst_active ())
		{
			EXPECT_EQ (chaos.get_burst_type (), PhaseGenChaos::_burst_extra_cycle);
			if (start < 0)
			{
				start = frame;
			}
			if (frame == start + 5500)
			{
				mid_diff = phase_diff (chaos.get_phase (), plain.get_phase ());
			}
		}
		else if (start >= 0)
		{
			end = frame;
		}
	}
	EXPECT_EQ (start, 29400);
	// Lasts g periods, g = 0.25 + a hair: about 11025 frames (+ one block).
	EXPECT_NEAR (end - start, 11025, 2 * blk_len);
	// Half way through, about half of the extra cycle has been added.
	EXPECT_NEAR (mid_diff, 0.5, 0.02);
	EXPECT_NEAR (phase_diff (chaos.get_phase (), plain.get_phase ()), 0.0, 1e-9);

	// Over a long run every burst is an extra cycle.
	int nbr_bursts = 0;
	bool prev = false;
	for (int blk = 0; blk < 44100 * 60 / 256; ++blk)
	{
		chaos.tick (256);
		const bool act = chaos.is_burst_active ();
		if (act)
		{
			ASSERT_EQ (chaos.get_burst_type (), PhaseGenChaos::_burst_extra_cycle);
			ASSERT_GE (chaos.get_phase (), 0.0);
			ASSERT_LT (chaos.get_phase (), 1.0);
		}
		nbr_bursts += (act && ! prev) ? 1 : 0;
		prev = act;
	}
	EXPECT_GT (nbr_bursts, 10);
}

TEST (OscillatorTiming, HalfChaosMixesBumpsAndExtraCycles)
{
	PhaseGenChaos chaos;
	chaos.set_chaos (0.5);
	EXPECT_EQ (chaos.get_density (), 128);
	int nbr_type[2] = { 0, 0 };
	bool prev = false;
	for (int blk = 0; blk < 44100 * 200 / 256; ++blk)
	{
		chaos.tick (256);
		const bool act = chaos.is_burst_active ();
		if (act && ! prev)
		{
			++nbr_type[chaos.get_burst_type ()];
		}
		prev = act;
	}
	EXPECT_GT (nbr_type[0], 10);
	EXPECT_GT (nbr_type[1], 10);
}

TEST (OscillatorTiming, NPhaseSlotCountsAndSpeeds)
{
	struct Case
	{
		bool biphase;
		double time;
		double shape;
		int nbr_slots;
		float speed;
	};
	const Case cases[] = {
		{ false, 0, 0, 2, 1 },   { false, 0, 0.5, 5, 1 }, { false, 0, 1, 8, 1 },   { false, 0.5, 0, 2, 16 },
		{ false, 1, 0, 2, 256 }, { true, 0, 0.3, 2, 1 },  { true, 0.25, 1, 2, 4 },
	};
	for (const auto &c : cases)
	{
		OscNPhase osc (c.biphase);
		osc.set_sample_freq (44100);
		osc.set_period (1);
		osc.set_variation (0, c.time);
		osc.set_variation (1, c.shape);
		EXPECT_EQ (osc.get_nbr_slots (), c.nbr_slots);
		EXPECT_EQ (osc.get_speed (), c.speed);
	}

	// The fast power of two between the integer points.
	OscNPhase osc (false);
	osc.set_variation (0, 0.0625);
	EXPECT_NEAR (osc.get_speed (), std::exp2 (0.5), 0.01);
	EXPECT_NE (osc.get_speed (), float (std::exp2 (0.5)));
}

TEST (OscillatorTiming, NPhaseRunsAtHalfRateAndJumpsHalfACyclePerPeriod)
{
	OscNPhase osc (false);
	osc.set_sample_freq (44100);
	osc.set_period (1);
	osc.set_phase (0.1);
	// Slot counter starts at speed * phase * N = 0.2.
	osc.tick (44100);
	EXPECT_NEAR (osc.get_phase (), 0.6, 1e-9);
	EXPECT_NEAR (osc.get_slot_counter (), 1.2, 1e-9);
	// Value: sine of slot 1 * 1/2 + phase 0.6 = 1.1 -> 0.1.
	EXPECT_NEAR (osc.get_val (), std::sin (2 * M_PI * 0.1), 0.002);
	osc.tick (44100);
	EXPECT_NEAR (osc.get_phase (), 0.1, 1e-9);
	EXPECT_NEAR (osc.get_slot_counter (), 0.2, 1e-9);

	// Biphase: the phase at the LFO rate, the second slot shifted by shape.
	OscNPhase bi (true);
	bi.set_sample_freq (44100);
	bi.set_period (1);
	bi.set_variation (1, 0.25);
	bi.set_phase (0);
	bi.tick (44100 + 11025);
	EXPECT_NEAR (bi.get_phase (), 0.25, 1e-9);
	EXPECT_NEAR (bi.get_slot_counter (), 1.25, 1e-9);
	EXPECT_NEAR (bi.get_val (), 0.0, 1e-6); // sine at 0.25 + 0.25
}

TEST (OscillatorTiming, NoiseDecimationAndScaleFollowTheSampleRate)
{
	struct Case
	{
		double fs;
		int decim;
	};
	const Case cases[] = { { 44100, 64 }, { 48000, 64 }, { 96000, 128 }, { 22050, 32 } };
	for (const auto &c : cases)
	{
		OscNoiseFlt<1> osc;
		osc.set_sample_freq (c.fs);
		osc.set_period (1);
		EXPECT_EQ (osc.get_decimation (), c.decim) << c.fs;
		const double a = c.fs / c.decim;
		EXPECT_NEAR (osc.get_scale (), std::sqrt (a / 2), 1e-9) << c.fs;
	}
	// A short period: the cutoff is limited to 0.4375 of the noise rate.
	OscNoiseFlt<1> fast;
	fast.set_sample_freq (44100);
	fast.set_period (0.001);
	EXPECT_NEAR (fast.get_scale (), std::sqrt (1 / 0.875), 1e-9);
}

TEST (OscillatorTiming, NoiseDrawsEveryDecimationPeriodFromTheMinimalStandardGenerator)
{
	OscNoiseFlt<1> n1;
	OscNoiseFlt<2> n2;
	for (OscInterface *osc : { static_cast<OscInterface *> (&n1), static_cast<OscInterface *> (&n2) })
	{
		osc->set_sample_freq (44100);
		osc->set_period (1);
		osc->tick (63);
		EXPECT_EQ (osc->get_val (), 0.0);
	}
	n1.tick (1);
	n2.tick (1);

	// Reference: the standard library's canonical draw over the same generator.
	std::minstd_rand ref;
	const double r = std::generate_canonical<double, 53> (ref);
	const double x = (2 * r - 1) * n1.get_scale ();
	const double y1 = x * n1.get_coef ();
	EXPECT_DOUBLE_EQ (n1.get_val (), y1);
	EXPECT_DOUBLE_EQ (n2.get_val (), y1 * n2.get_coef ());

	// The sequence restarts after clear_buffers.
	for (int i = 0; i < 20; ++i)
	{
		n1.tick (64);
	}
	n1.clear_buffers ();
	EXPECT_EQ (n1.get_val (), 0.0);
	n1.tick (64);
	EXPECT_DOUBLE_EQ (n1.get_val (), y1);
}

TEST (OscillatorTiming, NoiseFiltersAtTheCutoffWithSteadyLevel)
{
	// Uniform noise (variance 1/3) through a one-pole at f passes about
	// pi * f / a of its power; the scale sqrt(a / 2f) makes that
	// pi / 6 whatever the cutoff: an RMS near 0.72.
	for (double per : { 0.02, 0.1, 1.0 })
	{
		OscNoiseFlt<1> osc;
		osc.set_sample_freq (44100);
		osc.set_period (per);
		double sum2 = 0;
		const int nbr = 20000;
		for (int i = 0; i < nbr; ++i)
		{
			osc.tick (64);
			sum2 += osc.get_val () * osc.get_val ();
		}
		const double rms = std::sqrt (sum2 / nbr);
		EXPECT_NEAR (rms, std::sqrt (M_PI / 6), 0.1) << per;
	}
}
