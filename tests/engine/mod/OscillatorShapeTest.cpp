#include "engine/mod/OscNPhase.h"
#include "engine/mod/OscParabola.h"
#include "engine/mod/OscSaw.h"
#include "engine/mod/OscSine.h"
#include "engine/mod/OscSquare.h"
#include "engine/mod/OscStepSeq.h"
#include "engine/mod/OscTri.h"
#include "engine/mod/OscVariSlope.h"
#include "engine/mod/PhaseDist.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

namespace
{

struct ShapeCase
{
	std::string name;
	std::function<std::unique_ptr<OscInterface> ()> make;
	// Bipolar, not inverted, at phases 0, 0.25, 0.5, 0.75.
	std::array<double, 4> val;
};

std::unique_ptr<OscInterface> make_step_seq ()
{
	auto osc = std::make_unique<OscStepSeq> ();
	osc->set_nbr_steps (4);
	const float steps[4] = { 0.1f, -0.4f, 0.7f, -1.f };
	for (int i = 0; i < 4; ++i)
	{
		osc->set_step (i, steps[i]);
	}
	return osc;
}

const ShapeCase shape_cases[] = {
	{ "Sine", [] { return std::make_unique<OscSine> (); }, { 0, 1, 0, -1 } },
	{ "Triangle", [] { return std::make_unique<OscTri> (); }, { -1, 0, 1, 0 } },
	{ "Square", [] { return std::make_unique<OscSquare> (); }, { 1, 1, -1, -1 } },
	{ "Saw", [] { return std::make_unique<OscSaw> (); }, { -1, -0.5, 0, 0.5 } },
	{ "Parabola", [] { return std::make_unique<OscParabola> (); }, { -1, 0.5, 1, 0.5 } },
	// At rest the variable slope is a rising saw.
	{ "VariSlope", [] { return std::make_unique<OscVariSlope> (); }, { -1, -0.5, 0, 0.5 } },
	// Two slots: from phase 0.5 on, the second slot adds half a cycle.
	{ "NPhase", [] { return std::make_unique<OscNPhase> (false); }, { 0, 1, 0, 1 } },
	{ "StepSeq", make_step_seq, { 0.1, -0.4, 0.7, -1 } },
};

} // namespace

TEST (OscillatorShape, EveryShapeAtQuarterPhasesUnderSignAndPolarity)
{
	const double phases[4] = { 0, 0.25, 0.5, 0.75 };
	for (const auto &c : shape_cases)
	{
		for (int inv = 0; inv < 2; ++inv)
		{
			for (int uni = 0; uni < 2; ++uni)
			{
				auto osc = c.make ();
				osc->set_sign (inv != 0);
				osc->set_polarity (uni != 0);
				for (int i = 0; i < 4; ++i)
				{
					double expected = c.val[i];
					if (inv != 0)
					{
						expected = -expected;
					}
					if (uni != 0)
					{
						expected = (expected + 1) / 2;
					}
					osc->set_phase (phases[i]);
					EXPECT_NEAR (osc->get_val (), expected, 1e-6)
					    << c.name << " inv " << inv << " uni " << uni << " phase " << phases[i];
				}
			}
		}
	}
}

TEST (OscillatorShape, StepSequencerHoldsEachStepUpToTheNextEdge)
{
	// Three steps: edges at thirds, which no binary fraction hits exactly.
	OscStepSeq osc;
	osc.set_nbr_steps (3);
	const float steps[3] = { 0.25f, -0.5f, 0.75f };
	for (int i = 0; i < 3; ++i)
	{
		osc.set_step (i, steps[i]);
	}
	const struct
	{
		double phase;
		int step;
	} cases[] = {
		{ 0.0, 0 }, { 0.333, 0 }, { 1.0 / 3, 1 }, { 0.6666, 1 }, { 2.0 / 3, 2 }, { 0.9999999, 2 },
	};
	for (const auto &c : cases)
	{
		osc.set_phase (c.phase);
		EXPECT_EQ (osc.get_val (), double (steps[c.step])) << c.phase;
	}
	// A phase distortion bends the edges but keeps every step in range.
	osc.set_phase_dist (0.1);
	for (int i = 0; i < 100; ++i)
	{
		osc.set_phase (i / 100.0);
		const double v = osc.get_val ();
		EXPECT_TRUE (v == double (steps[0]) || v == double (steps[1]) || v == double (steps[2])) << i;
	}
}

TEST (OscillatorShape, SineApproximationStaysCloseToTheSine)
{
	OscSine osc;
	double max_err = 0;
	for (int i = 0; i < 1000; ++i)
	{
		const double p = i / 1000.0;
		osc.set_phase (p);
		max_err = std::max (max_err, std::fabs (osc.get_val () - std::sin (2 * M_PI * p)));
	}
	EXPECT_LT (max_err, 0.002);
}

TEST (OscillatorShape, PhaseDistortionWarpsTheFirstHalfIntoTheKnee)
{
	PhaseDist dist;
	dist.set_phase_dist (0.25);
	EXPECT_TRUE (dist.is_active ());
	EXPECT_NEAR (dist.warp (0.25), 0.5, 1e-12);
	EXPECT_NEAR (dist.warp (0.125), 0.25, 1e-12);
	EXPECT_NEAR (dist.warp (0.625), 0.75, 1e-12);

	// The offset moves the warp along the cycle.
	dist.set_phase_dist_offset (0.5);
	EXPECT_NEAR (dist.warp (0.75), 0.0, 1e-12);

	// Within 0.00005 of 0.5 the phase passes untouched.
	for (double amt : { 0.5, 0.49996, 0.50004 })
	{
		PhaseDist d;
		d.set_phase_dist (amt);
		EXPECT_FALSE (d.is_active ()) << amt;
		EXPECT_EQ (d.warp (0.3), 0.3);
	}

	// On a shape: the sine peaks at a quarter of the knee's cycle.
	OscSine osc;
	osc.set_phase_dist (0.25);
	osc.set_phase (0.125);
	EXPECT_NEAR (osc.get_val (), 1.0, 1e-6);
	osc.set_phase (0.25);
	EXPECT_NEAR (osc.get_val (), 0.0, 1e-6);
}

TEST (OscillatorShape, ExtremePhaseDistortionAmounts)
{
	PhaseDist lo;
	lo.set_phase_dist (0);
	// Knee 0: the whole cycle plays the second half.
	EXPECT_NEAR (lo.warp (0.0), 0.5, 1e-12);
	EXPECT_NEAR (lo.warp (0.5), 0.75, 1e-12);

	PhaseDist hi;
	hi.set_phase_dist (1);
	EXPECT_NEAR (hi.warp (0.5), 0.25, 1e-12);
	EXPECT_NEAR (hi.warp (0.999), 0.4995, 1e-12);
}

TEST (OscillatorShape, VariableSlopeTimeAndShape)
{
	OscVariSlope osc;
	EXPECT_TRUE (osc.is_using_variation (0));
	EXPECT_TRUE (osc.is_using_variation (1));
	osc.set_variation (0, 0.25);
	// Triangle falling over the first quarter, rising over the rest.
	osc.set_phase (0);
	EXPECT_NEAR (osc.get_val (), 1, 1e-12);
	osc.set_phase (0.25);
	EXPECT_NEAR (osc.get_val (), -1, 1e-12);
	osc.set_phase (0.625);
	EXPECT_NEAR (osc.get_val (), 0, 1e-12);
	// Shape 1: a pulse of width t.
	osc.set_variation (1, 1);
	osc.set_phase (0.2);
	EXPECT_NEAR (osc.get_val (), 1, 1e-12);
	osc.set_phase (0.8);
	EXPECT_NEAR (osc.get_val (), -1, 1e-12);

	OscSine sine;
	EXPECT_FALSE (sine.is_using_variation (0));
	EXPECT_FALSE (sine.is_using_variation (1));
}
