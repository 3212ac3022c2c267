#include "engine/filter/Biquad.h"
#include "engine/filter/FilterTestUtil.h"

#include <gtest/gtest.h>

#include <random>

using namespace filter_test;

namespace
{

// Gain in dB of a sine at probe_freq through the filter, measured after the
// transient has died out.
double measure_gain_db (Biquad &filter, double probe_freq, double fs)
{
	const int len = int (fs);
	const auto sine = make_sine (probe_freq, fs, len);
	std::vector<float> out (len);
	filter.clear_states ();
	filter.process (out.data (), sine.data (), len);
	const int skip = len / 2;
	return to_db (compute_rms (out.data () + skip, len - skip) / compute_rms (sine.data () + skip, len - skip));
}

struct ResponseCase
{
	int type;
	float freq;
	float reso;
	float q;
	float fs;
	double probe;
	double min_db;
	double max_db;
};

} // namespace

TEST (Biquad, ResponseMatchesDesign)
{
	const ResponseCase case_arr[] = {
		// Low-pass: unity in the pass band, gain = Q at the corner, steep above
		{ Biquad::Type_LOWPASS, 1000, 1, 1, 48000, 50, -0.05, 0.05 },
		{ Biquad::Type_LOWPASS, 1000, 1, 1, 48000, 1000, -0.05, 0.05 },
		{ Biquad::Type_LOWPASS, 1000, 4, 1, 48000, 1000, 11.9, 12.2 },
		{ Biquad::Type_LOWPASS, 1000, 1, 1, 48000, 10000, -99, -40 },
		{ Biquad::Type_LOWPASS, 20000, 100, 1, 44100, 20000, 39.8, 40.2 },
		// High-pass
		{ Biquad::Type_HIGHPASS, 1000, 1, 1, 48000, 50, -99, -50 },
		{ Biquad::Type_HIGHPASS, 1000, 1, 1, 48000, 12000, -0.05, 0.05 },
		// Band-pass: gain reso at the centre, falling on both sides
		{ Biquad::Type_BANDPASS, 2000, 1, 1, 44100, 2000, -0.05, 0.05 },
		{ Biquad::Type_BANDPASS, 2000, 1, 1, 44100, 500, -99, -11 },
		{ Biquad::Type_BANDPASS, 2000, 1, 1, 44100, 8000, -99, -9 },
		{ Biquad::Type_BANDPASS, 6000, 1, 3, 44100, 6000, -0.05, 0.05 },
		{ Biquad::Type_BANDPASS, 6000, 1, 3, 44100, 3000, -99, -12 },
		// Resonator: gain reso at the centre, unity far from it
		{ Biquad::Type_RESONATOR, 1000, 1, 1, 44100, 300, -0.01, 0.01 },
		{ Biquad::Type_RESONATOR, 1000, 4, 2, 44100, 1000, 11.9, 12.2 },
		{ Biquad::Type_RESONATOR, 1000, 4, 2, 44100, 50, -0.1, 0.1 },
	};
	for (const auto &c : case_arr)
	{
		Biquad filter;
		filter.set_type (c.type);
		filter.set_freq (c.freq);
		filter.set_reso (c.reso);
		filter.set_q (c.q);
		filter.set_sample_freq (c.fs);
		filter.update_design ();
		const double db = measure_gain_db (filter, c.probe, c.fs);
		EXPECT_GE (db, c.min_db) << "type " << c.type << " f " << c.freq << " probe " << c.probe;
		EXPECT_LE (db, c.max_db) << "type " << c.type << " f " << c.freq << " probe " << c.probe;
	}
}

TEST (Biquad, DefaultFilterPassesSignalUnchanged)
{
	Biquad filter;
	filter.update_design ();
	const auto sine = make_sine (440, 44100, 1000);
	std::vector<float> out (sine.size ());
	filter.process (out.data (), sine.data (), int (sine.size ()));
	for (size_t pos = 0; pos < sine.size (); ++pos)
	{
		EXPECT_NEAR (out[pos], sine[pos], 1e-5f);
	}
}

// Whatever the block split, the filter state carries over exactly.
TEST (Biquad, BlockSplitDoesNotChangeOutput)
{
	Biquad ref;
	ref.set_type (Biquad::Type_BANDPASS);
	ref.set_q (5);
	ref.update_design ();
	Biquad split;
	split.copy_design (ref);

	std::mt19937 rnd (1);
	std::uniform_real_distribution<float> dist (-1, 1);
	std::vector<float> src (3000);
	for (auto &x : src)
	{
		x = dist (rnd);
	}
	std::vector<float> out_ref (src.size ());
	std::vector<float> out_split (src.size ());
	ref.process (out_ref.data (), src.data (), int (src.size ()));

	std::uniform_int_distribution<int> len_dist (0, 7);
	int pos = 0;
	while (pos < int (src.size ()))
	{
		const int len = std::min (len_dist (rnd), int (src.size ()) - pos);
		split.process (out_split.data () + pos, src.data () + pos, len);
		pos += len;
	}
	for (size_t k = 0; k < src.size (); ++k)
	{
		ASSERT_EQ (out_ref[k], out_split[k]) << "frame " << k;
	}

	// In place, and adding
	std::vector<float> acc (src.size (), 0.5f);
	ref.clear_states ();
	ref.process_add (acc.data (), src.data (), int (src.size ()));
	std::vector<float> in_place = src;
	split.clear_states ();
	split.process (in_place.data (), in_place.data (), int (in_place.size ()));
	for (size_t k = 0; k < src.size (); ++k)
	{
		ASSERT_EQ (in_place[k], out_ref[k]);
		ASSERT_EQ (acc[k], 0.5f + out_ref[k]);
	}
}

TEST (Biquad, GuardKeepsSilentLowpassOutOfSubnormals)
{
	Biquad filter;
	filter.set_type (Biquad::Type_LOWPASS);
	filter.set_freq (40);
	filter.set_reso (1);
	filter.update_design ();

	std::vector<float> src (256, 0.0f);
	std::vector<float> buf (256, 0.0f);
	src[0] = 1;
	for (int blk = 0; blk < 4000; ++blk)
	{
		filter.process_guarded (buf.data (), src.data (), int (buf.size ()));
		src[0] = 0;
	}
	for (float x : buf)
	{
		EXPECT_EQ (std::fpclassify (x), FP_NORMAL);
		EXPECT_LT (std::fabs (x), 1e-12f);
	}
}

TEST (Biquad, CopiedDesignKeepsOwnHistory)
{
	Biquad a;
	a.set_type (Biquad::Type_LOWPASS);
	a.set_freq (300);
	a.set_reso (2);
	a.set_sample_freq (48000);
	a.update_design ();
	float one = 1;
	float out = 0;
	a.process (&out, &one, 1);

	Biquad b;
	b.copy_design (a);
	EXPECT_TRUE (b.is_cleared ());
	EXPECT_FALSE (a.is_cleared ());
	EXPECT_EQ (b.get_freq (), 300);
	EXPECT_EQ (b.get_sample_freq (), 48000);
	EXPECT_EQ (b.get_type (), int (Biquad::Type_LOWPASS));
	a.clear_states ();
	const auto sine = make_sine (250, 48000, 500);
	std::vector<float> out_a (sine.size ());
	std::vector<float> out_b (sine.size ());
	a.process (out_a.data (), sine.data (), int (sine.size ()));
	b.process (out_b.data (), sine.data (), int (sine.size ()));
	EXPECT_EQ (out_a, out_b);
}

TEST (Biquad, PairedProcessingMatchesSingleFilters)
{
	std::mt19937 rnd (7);
	std::uniform_real_distribution<float> dist (-1, 1);
	std::vector<float> src_a (301);
	std::vector<float> src_b (301);
	for (size_t k = 0; k < src_a.size (); ++k)
	{
		src_a[k] = dist (rnd);
		src_b[k] = dist (rnd);
	}
	Biquad ref_a;
	Biquad ref_b;
	ref_a.set_type (Biquad::Type_BANDPASS);
	ref_a.set_q (3);
	ref_a.update_design ();
	ref_b.set_type (Biquad::Type_LOWPASS);
	ref_b.set_reso (7);
	ref_b.set_freq (5000);
	ref_b.update_design ();
	Biquad pair_a;
	Biquad pair_b;
	pair_a.copy_design (ref_a);
	pair_b.copy_design (ref_b);

	// An odd first piece leaves the rings shifted for the paired call
	std::vector<float> ref_out_a (src_a.size (), 0.25f);
	std::vector<float> ref_out_b (src_a.size (), 0.25f);
	std::vector<float> pair_out_a (src_a.size (), 0.25f);
	std::vector<float> pair_out_b (src_a.size (), 0.25f);
	const int n1 = 101;
	const int n2 = int (src_a.size ()) - n1;
	ref_a.process (ref_out_a.data (), src_a.data (), n1);
	ref_b.process (ref_out_b.data (), src_b.data (), n1);
	ref_a.process_add (ref_out_a.data () + n1, src_a.data () + n1, n2);
	ref_b.process_add (ref_out_b.data () + n1, src_b.data () + n1, n2);
	pair_a.process (pair_out_a.data (), src_a.data (), n1);
	pair_b.process (pair_out_b.data (), src_b.data (), n1);
	Biquad::process_2 (pair_a, pair_b, pair_out_a.data () + n1, pair_out_b.data () + n1, src_a.data () + n1,
	                   src_b.data () + n1, n2, true);
	EXPECT_EQ (ref_out_a, pair_out_a);
	EXPECT_EQ (ref_out_b, pair_out_b);

	// and the state carries on identically
	float x = 0.5f;
	float ya = 0;
	float yb = 0;
	ref_a.process (&ya, &x, 1);
	pair_a.process (&yb, &x, 1);
	EXPECT_EQ (ya, yb);
}

// Two stereo pairs at once give exactly what the pairs give one after the
// other: first pair written (or added), second pair added.
TEST (Biquad, TwoPairsAtOnceMatchSequentialPairs)
{
	std::mt19937 rnd (3);
	std::uniform_real_distribution<float> dist (-1, 1);
	const int len = 77;
	std::vector<float> src[4];
	for (auto &s : src)
	{
		s.resize (len);
		for (auto &x : s)
		{
			x = dist (rnd);
		}
	}
	for (bool add_flag : { false, true })
	{
		Biquad ref[4];
		Biquad quad[4];
		for (int k = 0; k < 4; ++k)
		{
			ref[k].set_type (Biquad::Type_BANDPASS);
			ref[k].set_freq (700.0f * float (k + 1));
			ref[k].set_q (float (k + 1));
			ref[k].update_design ();
			quad[k].copy_design (ref[k]);
			// Different histories and ring phases
			float x = float (k) * 0.25f;
			float y = 0;
			for (int n = 0; n <= k; ++n)
			{
				ref[k].process (&y, &x, 1);
				quad[k].process (&y, &x, 1);
			}
		}
		std::vector<float> ref_d0 (len, 0.5f);
		std::vector<float> ref_d1 (len, -0.5f);
		std::vector<float> quad_d0 = ref_d0;
		std::vector<float> quad_d1 = ref_d1;

		Biquad::process_2 (ref[0], ref[1], ref_d0.data (), ref_d1.data (), src[0].data (), src[1].data (), len,
		                   add_flag);
		Biquad::process_2 (ref[2], ref[3], ref_d0.data (), ref_d1.data (), src[2].data (), src[3].data (), len, true);

		Biquad *const f_ptr_arr[4] = { &quad[0], &quad[1], &quad[2], &quad[3] };
		float *const dst_ptr_arr[2] = { quad_d0.data (), quad_d1.data () };
		const float *const src_ptr_arr[4] = { src[0].data (), src[1].data (), src[2].data (), src[3].data () };
		Biquad::process_2x2 (f_ptr_arr, dst_ptr_arr, src_ptr_arr, len, add_flag);

		EXPECT_EQ (ref_d0, quad_d0);
		EXPECT_EQ (ref_d1, quad_d1);
		for (int k = 0; k < 4; ++k)
		{
			float x = 1;
			float ya = 0;
			float yb = 0;
			ref[k].process (&ya, &x, 1);
			quad[k].process (&yb, &x, 1);
			EXPECT_EQ (ya, yb) << "filter " << k;
		}
	}
}
