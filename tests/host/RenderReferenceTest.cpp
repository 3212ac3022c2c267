// Guards the sound of the whole plug-in while the engine is reworked for
// speed: every factory patch and the three benchmark patches, over noise and
// over drums, must stay within -120 dB (error energy over signal energy) of
// the reference renders. The reference sketches were written by
// tools/reference from the engine as it was before that work; see
// RenderSketch.h for what a sketch measures.

#include "RenderSketch.h"
#include "TempRoots.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

// The sketches see an error of known energy within a factor of two, from
// -60 dB down to -140 dB, and see none where there is none.
TEST (RenderReference, SketchesMeasureTheErrorOverSignal)
{
	for (const double ratio_db : { -60.0, -100.0, -120.0, -140.0 })
	{
		RenderSketch::Sketcher ref;
		RenderSketch::Sketcher same;
		RenderSketch::Sketcher off;
		double sig_energy = 0;
		double err_energy = 0;
		const double err_amp = std::pow (10.0, ratio_db / 20);
		for (std::int64_t index = 0; index < 200000; ++index)
		{
			const double x = std::sin (0.01 * double (index)) * 0.5;
			const double e = err_amp * 0.5 * std::sin (0.37 * double (index) + 1);
			ref.add (index, x);
			same.add (index, x);
			off.add (index, x + e);
			sig_energy += x * x;
			err_energy += e * e;
		}
		const double truth = err_energy / sig_energy;
		const double estimate = RenderSketch::estimate_error_ratio (ref.get (), off.get ());
		EXPECT_GT (estimate, truth * 0.5) << ratio_db << " dB";
		EXPECT_LT (estimate, truth * 2) << ratio_db << " dB";
		EXPECT_EQ (RenderSketch::estimate_error_ratio (ref.get (), same.get ()), 0);
	}
}

TEST (RenderReference, EveryPatchStaysWithin120DecibelsOfTheReference)
{
	TempRoots roots;
	TempRoots::put (roots.settings (), R"({ "dsp_version": "1.0.0" })");
	const auto ref_map = RenderSketch::parse (RenderSketch::get_reference_file ().loadFileAsString ());
	const auto case_arr = RenderSketch::list_cases ();
	ASSERT_FALSE (case_arr.empty ());
	EXPECT_EQ (ref_map.size (), case_arr.size ()) << "re-run the reference writer after adding patches";

	constexpr double max_ratio = 1e-12;
	for (const auto &c : case_arr)
	{
		const auto ref_it = ref_map.find (c.name);
		if (ref_it == ref_map.end ())
		{
			ADD_FAILURE () << c.name << ": no reference";
			continue;
		}
		const double ratio = RenderSketch::estimate_error_ratio (ref_it->second, RenderSketch::render (c));
		EXPECT_LT (ratio, max_ratio) << c.name << ": " << 10 * std::log10 (ratio) << " dB";
	}
}
