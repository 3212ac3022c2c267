#include "engine/filter/CindraveDspRig.h"
#include "engine/filter/FilterTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

using namespace filter_test;

namespace
{

using P = CindraveDesc::Param;

double atan_curve (double x, double g)
{
	return (2 / pi) * std::atan (x * g * pi / 2);
}

// Everything settles at the parameters posted so far.
void settle (CindraveDspRig &rig)
{
	rig._dsp.clean_quick ();
	rig.run_dc (0, CindraveDspRig::_max_block);
}

void expect_designs_below_limit (const CindraveDspRig &rig)
{
	const double limit = 0.475 * rig._fs;
	const auto &stage = rig._dsp.use_tap_stage ();
	for (int band = 0; band < stage.get_active_count (); ++band)
	{
		EXPECT_LT (stage.use_band_design (band).get_freq (), limit) << "band " << band;
	}
	EXPECT_LT (rig._dsp.use_main_filter (0).get_freq (), limit);
	EXPECT_LT (rig._dsp.use_main_filter (1).get_freq (), limit);
}

} // namespace

// Defaults: no band, so the output is curve (0.5 · lowpass (input)); the
// stereo chain uses the exact curve, every mono layout the table.
TEST (CindraveDsp, DcSettlesOnSaturatedLowpass)
{
	struct Case
	{
		int nbr_in;
		int nbr_out;
		double expected;
	};
	const Case case_arr[] = {
		{ 2, 2, 0.238221 },
		{ 1, 1, 0.226964 },
		{ 1, 2, 0.226964 },
		{ 2, 1, 0.226964 },
	};
	for (const auto &c : case_arr)
	{
		CindraveDspRig rig (44100, c.nbr_in, c.nbr_out);
		std::vector<float> out1;
		const auto out0 = rig.run_dc (0.5f, 22050, 256, &out1);
		EXPECT_NEAR (out0.back (), c.expected, 2e-6) << c.nbr_in << "/" << c.nbr_out;
		if (c.nbr_out == 2)
		{
			EXPECT_EQ (out0.back (), out1.back ());
		}
	}
	EXPECT_NEAR (atan_curve (0.25, 1), 0.238221, 1e-6);
}

TEST (CindraveDsp, HardDriveHoldsTableEndsInMonoAndApproachesOneInStereo)
{
	struct Case
	{
		int nbr_in;
		int nbr_out;
		double lo;
		double hi;
	};
	const Case case_arr[] = {
		{ 2, 2, 0.99, 1.0 },
		{ 1, 1, 0.987335, 0.987340 },
		{ 1, 2, 0.987335, 0.987340 },
		{ 2, 1, 0.987335, 0.987340 },
	};
	for (const auto &c : case_arr)
	{
		for (float sign : { 1.0f, -1.0f })
		{
			CindraveDspRig rig (44100, c.nbr_in, c.nbr_out);
			rig.set_param (P::Param_GAIN_IN, 4);
			rig.set_param (P::Param_DISTO_GAIN, 10);
			settle (rig);
			const auto out = rig.run_dc (4 * sign, 22050);
			EXPECT_GE (out.back () * sign, c.lo) << c.nbr_in << "/" << c.nbr_out;
			EXPECT_LE (out.back () * sign, c.hi) << c.nbr_in << "/" << c.nbr_out;
		}
	}
}

TEST (CindraveDsp, MonoOutputWritesNothingToSecondChannel)
{
	for (int nbr_in : { 1, 2 })
	{
		CindraveDspRig rig (48000, nbr_in, 1);
		rig.set_param (P::Param_BAND_COUNT, 8);
		rig.set_param (P::Param_ROUTING, 0);
		for (int blk = 0; blk < 20; ++blk)
		{
			std::fill (std::begin (rig._out[1]), std::end (rig._out[1]), 123.0f);
			rig.run_dc (0.3f, 256);
			for (float x : rig._out[1])
			{
				ASSERT_EQ (x, 123.0f);
			}
		}
	}
}

TEST (CindraveDsp, BandLayoutStopsBelowNyquistLimit)
{
	struct Case
	{
		double cutoff;
		double width;
		int count;
		double fs;
		int expected;
	};
	const Case case_arr[] = {
		{ 1000, 2, 16, 44100, 10 }, { 10240, 5, 16, 44100, 0 },  { 1000, 2, 3, 44100, 2 }, { 1000, 2, 1, 44100, 0 },
		{ 100, 1, 16, 44100, 15 },  { 2000, 5.2, 16, 44100, 2 }, // 10400, 20800 < 20947.5 ≤ 31200
		{ 10240, 1, 16, 22050, 1 },
	};
	for (const auto &c : case_arr)
	{
		CindraveDspRig rig (c.fs, 2, 2);
		rig.set_param (P::Param_CUTOFF, c.cutoff);
		rig.set_param (P::Param_BAND_WIDTH, c.width);
		rig.set_param (P::Param_BAND_COUNT, c.count);
		settle (rig);
		const auto &stage = rig._dsp.use_tap_stage ();
		EXPECT_EQ (stage.get_active_count (), c.expected) << c.cutoff << " × " << c.width;
		EXPECT_EQ (stage.get_full_count (), c.expected);
		expect_designs_below_limit (rig);
	}
}

// 3 → 5 bands: bands 2 and 3 fade in, and out again with their filters
// cleared; the main filter and the lower bands are not disturbed.
TEST (CindraveDsp, BandCountChangeFadesBandsOver640Frames)
{
	CindraveDspRig rig (44100, 2, 2);
	rig.set_param (P::Param_BAND_COUNT, 3);
	settle (rig);
	const auto &stage = rig._dsp.use_tap_stage ();
	ASSERT_EQ (stage.get_active_count (), 2);

	rig.set_param (P::Param_BAND_COUNT, 5);
	int nbr_spl = 0;
	do
	{
		rig.run_dc (0.1f, 64, 64);
		nbr_spl += 64;
		if (nbr_spl == 64)
		{
			EXPECT_EQ (stage.get_active_count (), 4);
			EXPECT_EQ (stage.get_full_count (), 2);
		}
	} while (stage.get_full_count () < 4 && nbr_spl < 10000);
	EXPECT_GE (nbr_spl, 640);
	EXPECT_LE (nbr_spl, 640 + 128);
	EXPECT_EQ (stage.get_band_fade_gain (2), 1.0f);

	rig.set_param (P::Param_BAND_COUNT, 3);
	nbr_spl = 0;
	do
	{
		rig.run_dc (0.1f, 64, 64);
		nbr_spl += 64;
	} while (stage.get_active_count () > 2 && nbr_spl < 10000);
	EXPECT_GE (nbr_spl, 640);
	EXPECT_LE (nbr_spl, 640 + 128);
	for (int band = 2; band < 4; ++band)
	{
		EXPECT_TRUE (stage.is_band_cleared (0, band));
		EXPECT_TRUE (stage.is_band_cleared (1, band));
	}
	EXPECT_FALSE (stage.is_band_cleared (0, 1));
}

// Bands that the limit cuts go at once, while the cutoff still glides.
TEST (CindraveDsp, RisingCutoffDropsBandsAboveLimitAtOnce)
{
	CindraveDspRig rig (44100, 2, 2);
	rig.set_param (P::Param_BAND_COUNT, 16);
	settle (rig);
	ASSERT_EQ (rig._dsp.use_tap_stage ().get_active_count (), 10);

	rig.set_param (P::Param_CUTOFF, 5000);
	int prev_active = 10;
	for (int blk = 0; blk < 100; ++blk)
	{
		rig.run_dc (0.1f, 64, 64);
		const int active = rig._dsp.use_tap_stage ().get_active_count ();
		EXPECT_LE (active, prev_active);
		prev_active = active;
		expect_designs_below_limit (rig);
	}
	EXPECT_NEAR (rig._dsp.use_main_filter (0).get_freq (), 5000.0f, 0.01f);
	EXPECT_EQ (prev_active, 2);
	// the bands sit on the final cutoff, not one glide step behind it
	EXPECT_NEAR (rig._dsp.use_tap_stage ().use_band_design (1).get_freq (), 20000.0f, 0.04f);
}

TEST (CindraveDsp, ResetToLowerRateKeepsEveryDesignBelowLimit)
{
	struct Case
	{
		double cutoff;
		double width;
		double reso;
		double fs;
	};
	const Case case_arr[] = {
		{ 4000, 1.5, 100, 44100 }, { 4000, 1.5, 100, 22050 }, { 1500, 5, 10, 44100 },
		{ 10240, 1, 100, 22050 },  { 10240, 1, 100, 16000 },
	};
	for (int nbr_out : { 1, 2 })
	{
		for (const auto &c : case_arr)
		{
			CindraveDspRig rig (96000, 2, nbr_out);
			rig.set_param (P::Param_CUTOFF, c.cutoff);
			rig.set_param (P::Param_BAND_WIDTH, c.width);
			rig.set_param (P::Param_RESO, c.reso);
			rig.set_param (P::Param_BAND_COUNT, 16);
			rig.set_param (P::Param_BAND_DELAY, -50);
			settle (rig);
			const auto noise = make_sine (3000, 96000, 9600, 0.8);
			rig.run (noise);

			rig.reset (c.fs, 2, nbr_out);
			expect_designs_below_limit (rig);
			for (int blk = 0; blk < 50; ++blk)
			{
				const auto out = rig.run (make_sine (2345, c.fs, 256, 0.8));
				expect_designs_below_limit (rig);
				for (float x : out)
				{
					ASSERT_TRUE (std::isfinite (x));
					ASSERT_LE (std::fabs (x), 1.0f);
				}
			}

			// Back to the high rate: the full cutoff returns.
			rig.reset (96000, 2, nbr_out);
			EXPECT_NEAR (rig._dsp.use_main_filter (0).get_freq (), c.cutoff, c.cutoff * 1e-5);
			EXPECT_NEAR (rig._dsp.use_main_filter (1).get_freq (), c.cutoff, c.cutoff * 1e-5);
		}
	}
}

// Gains that scale the anti-subnormal guard signals further down must not
// let subnormal numbers out.
TEST (CindraveDsp, SilentInputNeverYieldsSubnormalOutput)
{
	struct Case
	{
		int nbr_in;
		int nbr_out;
		double tone;
		double out_gain;
		int count;
	};
	const Case case_arr[] = {
		{ 2, 2, 1, 1e-6, 1 }, { 1, 1, 1, 1e-6, 1 }, { 1, 2, 1, 1e-7, 1 }, { 2, 2, 0.5, 1e-7, 1 }, { 2, 2, 1, 1e-7, 4 },
	};
	for (const auto &c : case_arr)
	{
		CindraveDspRig rig (44100, c.nbr_in, c.nbr_out);
		rig.set_param (P::Param_TONE, c.tone);
		rig.set_param (P::Param_GAIN_OUT, c.out_gain);
		rig.set_param (P::Param_BAND_COUNT, c.count);
		settle (rig);
		std::vector<float> out1;
		const auto out0 = rig.run_dc (0, 44100, 256, &out1);
		for (size_t k = 0; k < out0.size (); ++k)
		{
			ASSERT_TRUE (is_finite_and_normal_or_zero (out0[k])) << out0[k];
			ASSERT_TRUE (is_finite_and_normal_or_zero (out1[k])) << out1[k];
		}
	}
}

// A gain of 0 silences its side outright: an infinite input behind a
// closed input gain, or anything before a closed output gain, never turns
// into NaN (0 · inf) at the output. Blocks of odd length reach the tails
// of the vector loops.
TEST (CindraveDsp, ClosedGainsSilenceInfiniteInput)
{
	struct Case
	{
		int nbr_in;
		int nbr_out;
		P gain_param;
		bool exact_zero_flag;
	};
	const Case case_arr[] = {
		{ 2, 2, P::Param_GAIN_IN, false },
		{ 1, 1, P::Param_GAIN_IN, false },
		{ 2, 2, P::Param_GAIN_OUT, true },
		{ 2, 1, P::Param_GAIN_OUT, true },
	};
	for (const auto &c : case_arr)
	{
		CindraveDspRig rig (44100, c.nbr_in, c.nbr_out);
		rig.set_param (c.gain_param, 0);
		rig.set_param (P::Param_BAND_COUNT, 6);
		settle (rig);
		std::vector<float> out1;
		const auto out0 = rig.run_dc (INFINITY, 4410, 37, &out1);
		for (size_t k = 0; k < out0.size (); ++k)
		{
			for (const float y : { out0[k], (c.nbr_out == 2) ? out1[k] : 0.0f })
			{
				ASSERT_TRUE (std::isfinite (y)) << "frame " << k;
				if (c.exact_zero_flag)
				{
					ASSERT_EQ (y, 0.0f) << "frame " << k;
					ASSERT_FALSE (std::signbit (y)) << "frame " << k;
				}
			}
		}
	}
}

// At unity input gain the chain may read the input in place; a host that
// hands the same buffers for input and output (or crosses them) must hear
// what separate buffers give, bit for bit.
TEST (CindraveDsp, SharedInputAndOutputBuffersRenderAsSeparateOnes)
{
	struct Case
	{
		int nbr_in;
		int nbr_out;
		bool crossed_flag;
		int blk_len;
		double routing;
		int band_count;
	};
	// A band count of 5 (four bands) leaves the main filters no free lane in
	// the bank.
	const Case case_arr[] = {
		{ 2, 2, false, 37, 0, 7 }, { 2, 2, true, 256, 0, 7 }, { 2, 2, false, 64, 0, 5 },  { 2, 2, true, 64, 1, 5 },
		{ 1, 1, false, 37, 0, 7 }, { 1, 2, false, 64, 0, 5 }, { 2, 1, false, 100, 0, 5 }, { 2, 1, false, 100, 1, 7 },
	};
	for (const auto &c : case_arr)
	{
		CindraveDspRig sep (44100, c.nbr_in, c.nbr_out);
		CindraveDspRig shared (44100, c.nbr_in, c.nbr_out);
		for (CindraveDspRig *rig_ptr : { &sep, &shared })
		{
			rig_ptr->set_param (P::Param_GAIN_IN, 1);
			rig_ptr->set_param (P::Param_ROUTING, c.routing);
			rig_ptr->set_param (P::Param_BAND_COUNT, c.band_count);
			settle (*rig_ptr);
		}
		uint32_t r = 1;
		alignas (16) float buf[2][CindraveDspRig::_max_block];
		for (int pos = 0; pos < 8192; pos += c.blk_len)
		{
			for (int k = 0; k < c.blk_len; ++k)
			{
				for (int chn = 0; chn < 2; ++chn)
				{
					r = r * 1664525u + 1013904223u;
					const float x = float (int32_t (r)) * (0.5f / 2147483648.0f);
					sep._in[chn][k] = x;
					buf[chn][k] = x;
				}
			}
			sep.process (c.blk_len);

			shared.prepare_events ();
			const float *const src_ptr_arr[2] = { buf[0], buf[1] };
			float *const dst_ptr_arr[2] = { buf[c.crossed_flag ? 1 : 0], buf[c.crossed_flag ? 0 : 1] };
			ProcInfo proc;
			proc.dst_arr = dst_ptr_arr;
			proc.src_arr = src_ptr_arr;
			proc.nbr_chn_in = c.nbr_in;
			proc.nbr_chn_out = c.nbr_out;
			proc.nbr_spl = c.blk_len;
			shared._dsp.process_block (proc);

			for (int chn = 0; chn < c.nbr_out; ++chn)
			{
				for (int k = 0; k < c.blk_len; ++k)
				{
					ASSERT_EQ (sep._out[chn][k], dst_ptr_arr[chn][k])
					    << c.nbr_in << " in, " << c.nbr_out << " out, frame " << pos + k;
				}
			}
		}
	}
}

// The chain without gains, added into what the outputs hold; its POST
// curve is the exact one in every layout.
TEST (CindraveDsp, ChunksWithoutInputGainAddIntoOutputs)
{
	for (int nbr_in : { 1, 2 })
	{
		CindraveDspRig rig (44100, nbr_in, 2);
		rig.set_param (P::Param_GAIN_IN, 2);
		rig.set_param (P::Param_GAIN_OUT, 3);
		settle (rig);
		alignas (16) float in[2][256];
		alignas (16) float out[2][256];
		float *const dst_ptr_arr[2] = { out[0], out[1] };
		const float *const src_ptr_arr[2] = { in[0], in[1] };
		for (int blk = 0; blk < 100; ++blk)
		{
			std::fill (&in[0][0], &in[0][0] + 512, 0.5f);
			std::fill (&out[0][0], &out[0][0] + 512, 1.0f);
			EXPECT_EQ (rig._dsp.process_chunks_no_input (dst_ptr_arr, src_ptr_arr, 256, 1), 1);
		}
		EXPECT_NEAR (out[0][255], 1 + atan_curve (0.25, 1), 1e-6);
		EXPECT_NEAR (out[1][255], 1 + atan_curve (0.25, 1), 1e-6);
	}
}

// The distortion gain only moves at control updates: each one shows as a
// step in the output of a settled DC input.
TEST (CindraveDsp, ControlUpdatesRunOncePer64FramesAcrossUnevenBlocks)
{
	CindraveDspRig rig (44100, 2, 2);
	auto out = rig.run_dc (0.5f, 44100 / 256 * 256);
	rig.set_param (P::Param_DISTO_GAIN, 10);
	const float last = out.back ();
	out = rig.run_dc (0.5f, 3200, 100);
	std::vector<int> change_arr;
	float prev = last;
	for (int pos = 0; pos < int (out.size ()); ++pos)
	{
		if (std::fabs (out[pos] - prev) > 1e-6f)
		{
			change_arr.push_back (pos);
		}
		prev = out[pos];
	}
	EXPECT_EQ (change_arr.size (), 3200u / 64);
	for (int blk = 0; blk < 32; ++blk)
	{
		EXPECT_NE (std::find (change_arr.begin (), change_arr.end (), blk * 100), change_arr.end ()) << "block " << blk;
	}
	// The second chunk of a block (36 frames) updates only when the count
	// carried into the block is 28 or more.
	int carried = 0;
	for (int blk = 0; blk < 32; ++blk)
	{
		const bool second_flag = (carried >= 28);
		const bool found_flag =
		    (std::find (change_arr.begin (), change_arr.end (), blk * 100 + 64) != change_arr.end ());
		EXPECT_EQ (found_flag, second_flag) << "block " << blk;
		carried = (carried + 100) % 64;
	}
}

TEST (CindraveDsp, RoutingSwitchesAtNextChunk)
{
	CindraveDspRig rig (44100, 2, 2);
	auto out = rig.run_dc (0.5f, 22050);
	EXPECT_NEAR (out.back (), atan_curve (0.25, 1), 1e-6);
	rig.set_param (P::Param_ROUTING, 0); // PRE
	out = rig.run_dc (0.5f, 256);
	EXPECT_NEAR (out[0], 0.5 * atan_curve (0.5, 1), 1e-6);
	rig.set_param (P::Param_ROUTING, 1); // POST
	out = rig.run_dc (0.5f, 256);
	EXPECT_NEAR (out[0], atan_curve (0.25, 1), 1e-6);
}

TEST (CindraveDsp, CleanQuickSettlesEverySmootherAtNextBlock)
{
	CindraveDspRig rig (44100, 2, 2);
	rig.run_dc (0.5f, 22050);
	rig.set_param (P::Param_DISTO_GAIN, 10);
	rig.set_param (P::Param_CUTOFF, 5000);
	rig.set_param (P::Param_RESO, 4);
	rig.set_param (P::Param_GAIN_OUT, 2);
	rig.set_param (P::Param_TONE, 0);
	rig._dsp.clean_quick ();
	const auto out = rig.run_dc (0.5f, 256);
	// Tone 0: the filter path plays at √½
	const double expected = 2 * atan_curve (0.5 * std::sqrt (0.5), 10);
	EXPECT_NEAR (out[0], expected, 2e-5);
	EXPECT_NEAR (out[255], expected, 2e-5);
	EXPECT_NEAR (rig._dsp.use_main_filter (0).get_freq (), 5000.0f, 0.01f);
	EXPECT_NEAR (rig._dsp.use_main_filter (1).get_reso (), 4.0f, 1e-5);
	EXPECT_NEAR (rig._dsp.get_filter_mix (), std::sqrt (0.5), 1e-7);

	// The request is honoured once: later changes glide again.
	rig.set_param (P::Param_DISTO_GAIN, 1);
	const auto out2 = rig.run_dc (0.5f, 256);
	EXPECT_GT (out2[0], 0.9 * expected);
}

// Values posted in a block too short for a control update are taken only
// at the next one; defaults restored before it still replace them, as they
// replace values taken at once.
TEST (CindraveDsp, ResetDefaultsReplacesValuesPostedBefore)
{
	CindraveDspRig rig (48000, 2, 2);
	rig.run_dc (0.5f, 256);
	rig.set_param (P::Param_BAND_COUNT, 8);
	rig.set_param (P::Param_CUTOFF, 3000);
	rig.set_param (P::Param_DISTO_GAIN, 10);
	rig.run_dc (0.5f, 16, 16);
	rig._dsp.reset_defaults ();
	for (int blk = 0; blk < 20; ++blk)
	{
		rig.run_dc (0.5f, 64, 32);
		EXPECT_EQ (rig._dsp.use_tap_stage ().get_active_count (), 0);
		EXPECT_EQ (rig._dsp.use_main_filter (0).get_freq (), 1000.0f);
	}

	// A later change of one of them is taken again.
	rig.set_param (P::Param_BAND_COUNT, 4);
	rig.run_dc (0.5f, 1024, 32);
	EXPECT_EQ (rig._dsp.use_tap_stage ().get_active_count (), 3);
}

// A sine sweep through the module with one band and the filter path faded
// out (Tone 1): the response peaks at the band's centre frequency.
TEST (CindraveDsp, BandResponsePeaksAtCentreFrequency)
{
	const double fs = 48000;
	const double centre = 3000 * 3;
	CindraveDspRig rig (fs, 1, 1);
	rig.set_param (P::Param_CUTOFF, 3000);
	rig.set_param (P::Param_BAND_WIDTH, 3);
	rig.set_param (P::Param_BAND_COUNT, 2);
	rig.set_param (P::Param_TONE, 1);
	rig.set_param (P::Param_ROUTING, 0); // PRE: the band path stays linear
	settle (rig);
	ASSERT_EQ (rig._dsp.use_tap_stage ().get_active_count (), 1);

	const int len = 16384;
	const int skip = 4096;
	double best_f = 0;
	double best_a = 0;
	for (double f = centre * 0.7; f < centre * 1.3; f *= 1.0025)
	{
		const auto sine = make_sine (f, fs, skip + len, 0.1);
		const auto out = rig.run (sine);
		// Hann-windowed single-bin DFT: the amplitude at f alone
		std::complex<double> acc = 0;
		double w_sum = 0;
		for (int k = 0; k < len; ++k)
		{
			const double w = 0.5 - 0.5 * std::cos (2 * pi * k / len);
			acc += w * double (out[skip + k]) * std::polar (1.0, -2 * pi * f * (skip + k) / fs);
			w_sum += w;
		}
		const double amp = 2 * std::abs (acc) / w_sum;
		if (amp > best_a)
		{
			best_a = amp;
			best_f = f;
		}
	}
	EXPECT_NEAR (best_f / centre, 1.0, 0.02);
	EXPECT_NEAR (best_a / 0.1, std::sqrt (0.5), 0.005);
}

// A quick clean re-lays the bands and clears them: both channels play the
// new layout from the first frame on.
TEST (CindraveDsp, StereoBandsMatchRightAfterQuickClean)
{
	CindraveDspRig rig (44100, 2, 2);
	rig.set_param (P::Param_BAND_COUNT, 6);
	rig.set_param (P::Param_TONE, 1);
	settle (rig);
	rig.set_param (P::Param_CUTOFF, 700);
	rig.set_param (P::Param_BAND_WIDTH, 1.5);
	rig._dsp.clean_quick ();
	const auto sine = make_sine (1234, 44100, 256, 0.5);
	std::copy (sine.begin (), sine.end (), rig._in[0]);
	std::copy (sine.begin (), sine.end (), rig._in[1]);
	rig.process (30); // no control update before these frames
	for (int k = 0; k < 30; ++k)
	{
		ASSERT_EQ (rig._out[0][k], rig._out[1][k]) << "frame " << k;
	}
}
