#include "engine/filter/Biquad.h"
#include "engine/filter/FilterTestUtil.h"
#include "engine/filter/WideLanes.h"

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

// The main filters' guarded pair gives exactly what each guarded filter
// gives alone, from either ring phase and over odd lengths; rings out of
// step still work.
TEST (Biquad, GuardedPairMatchesGuardedSingleFilters)
{
	std::mt19937 rnd (5);
	std::uniform_real_distribution<float> dist (-1, 1);
	std::vector<float> src_a (200);
	std::vector<float> src_b (200);
	for (size_t k = 0; k < src_a.size (); ++k)
	{
		src_a[k] = (k < 100) ? dist (rnd) : 0.f;
		src_b[k] = (k < 100) ? dist (rnd) : 0.f;
	}
	for (const int skew_a : { 0, 1 })
	{
		for (const int skew_b : { 0, 1 })
		{
			Biquad ref[2];
			Biquad pair[2];
			for (int k = 0; k < 2; ++k)
			{
				ref[k].set_type (Biquad::Type_LOWPASS);
				ref[k].set_freq (300.0f + 4000.0f * float (k));
				ref[k].set_reso (4);
				ref[k].update_design ();
				pair[k].copy_design (ref[k]);
			}
			float y = 0;
			const float x = 0.5f;
			for (int n = 0; n < skew_a; ++n)
			{
				ref[0].process_guarded (&y, &x, 1);
				pair[0].process_guarded (&y, &x, 1);
			}
			for (int n = 0; n < skew_b; ++n)
			{
				ref[1].process_guarded (&y, &x, 1);
				pair[1].process_guarded (&y, &x, 1);
			}
			std::vector<float> ref_out[2] = { std::vector<float> (200), std::vector<float> (200) };
			std::vector<float> pair_out[2] = { std::vector<float> (200), std::vector<float> (200) };
			int pos = 0;
			for (const int len : { 37, 64, 1, 98 })
			{
				ref[0].process_guarded (ref_out[0].data () + pos, src_a.data () + pos, len);
				ref[1].process_guarded (ref_out[1].data () + pos, src_b.data () + pos, len);
				Biquad::process_guarded_2 (pair[0], pair[1], pair_out[0].data () + pos, pair_out[1].data () + pos,
				                           src_a.data () + pos, src_b.data () + pos, len);
				pos += len;
			}
			EXPECT_EQ (ref_out[0], pair_out[0]) << skew_a << skew_b;
			EXPECT_EQ (ref_out[1], pair_out[1]) << skew_a << skew_b;
		}
	}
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

// A bank gives exactly what its filters give one after the other (the
// first writing or adding, the others adding), on one channel or two, for
// any number of filters up to eight, lengths with and without a tail of
// lone frames, and histories in either ring phase, with 128-bit lanes and
// (where the processor has them) 256-bit ones; the histories it leaves go
// on alike.
TEST (Biquad, BankMatchesFiltersOneAfterTheOther)
{
	constexpr int max_nbr = 2 * Biquad::_max_bank;
	std::mt19937 rnd (3);
	std::uniform_real_distribution<float> dist (-1, 1);
	std::vector<float> src[max_nbr];
	for (auto &s : src)
	{
		s.resize (77 + max_nbr);
		for (auto &x : s)
		{
			x = dist (rnd);
		}
	}
	for (const bool wide_flag : { false, true })
	{
		if (WideLanes::use (wide_flag) != wide_flag)
		{
			continue;
		}
		for (const int nbr_chn : { 1, 2 })
		{
			for (const int nbr_filters : { 1, 3, 4, 5, 8 })
			{
				for (const int len : { 1, 3, 64, 77 })
				{
					for (const bool add_flag : { false, true })
					{
						const int nbr = nbr_chn * nbr_filters;
						Biquad ref[max_nbr];
						Biquad bank[max_nbr];
						Biquad *f_ptr_arr[max_nbr];
						const float *src_ptr_arr[max_nbr];
						for (int k = 0; k < nbr; ++k)
						{
							ref[k].set_type (Biquad::Type_BANDPASS);
							ref[k].set_freq (300.0f * float (k + 1));
							ref[k].set_q (float (k % 8 + 1));
							ref[k].update_design ();
							bank[k].copy_design (ref[k]);
							float x = float (k) * 0.25f;
							float y = 0;
							for (int n = 0; n <= k % 3; ++n)
							{
								ref[k].process (&y, &x, 1);
								bank[k].process (&y, &x, 1);
							}
							f_ptr_arr[k] = &bank[k];
							src_ptr_arr[k] = src[k].data () + k;
						}
						std::vector<float> ref_dst[2] = { std::vector<float> (len, 0.5f),
							                              std::vector<float> (len, -0.5f) };
						std::vector<float> bank_dst[2] = { ref_dst[0], ref_dst[1] };
						for (int k = 0; k < nbr; ++k)
						{
							float *dst_ptr = ref_dst[k / nbr_filters].data ();
							if (k % nbr_filters == 0 && ! add_flag)
							{
								ref[k].process (dst_ptr, src_ptr_arr[k], len);
							}
							else
							{
								ref[k].process_add (dst_ptr, src_ptr_arr[k], len);
							}
						}
						float *const dst_ptr_arr[2] = { bank_dst[0].data (), bank_dst[1].data () };
						Biquad::process_bank (f_ptr_arr, src_ptr_arr, nbr_filters, dst_ptr_arr, nbr_chn, len, add_flag);

						for (int chn = 0; chn < nbr_chn; ++chn)
						{
							EXPECT_EQ (ref_dst[chn], bank_dst[chn])
							    << nbr_chn << " channels, " << nbr_filters << " filters, " << len << " frames, wide "
							    << wide_flag;
						}
						for (int k = 0; k < nbr; ++k)
						{
							float x[3] = { 1, -0.5f, 0.25f };
							float ya[3];
							float yb[3];
							ref[k].process (ya, x, 3);
							bank[k].process (yb, x, 3);
							EXPECT_EQ (ya[2], yb[2]) << "filter " << k;
						}
					}
				}
			}
		}
	}
	WideLanes::use (true);
}

// A pair of guarded filters in the lane a bank leaves free (or after a bank
// that has none) comes out exactly as process_guarded_2 gives it, in
// silence (where only the guard plays), over odd pieces and rings out of
// step, and the bank's sums stay as they were; with either lane width.
TEST (Biquad, BankFreeLaneRunsAGuardedPairExactly)
{
	std::mt19937 rnd (11);
	std::uniform_real_distribution<float> dist (-1, 1);
	constexpr int total = 220;
	// The bands hear noise, the pair silence: all it plays is its guard.
	constexpr int src_len = total + 2 * Biquad::_max_bank;
	std::vector<float> src[2] = { std::vector<float> (src_len), std::vector<float> (src_len) };
	for (int k = 0; k < src_len; ++k)
	{
		src[0][k] = dist (rnd);
		src[1][k] = dist (rnd);
	}
	const std::vector<float> silence (total, 0.f);
	// 4 and 8 leave no lane free: the pair then runs after the bank.
	for (const bool wide_flag : { false, true })
	{
		if (WideLanes::use (wide_flag) != wide_flag)
		{
			continue;
		}
		for (const int nbr_filters : { 1, 3, 4, 6, 7, 8 })
		{
			EXPECT_EQ (Biquad::has_free_lane (nbr_filters), nbr_filters % 4 != 0);
			for (const int skew : { 0, 1, 2 })
			{
				Biquad ref_main[2];
				Biquad lane_main[2];
				Biquad ref_band[2 * Biquad::_max_bank];
				Biquad lane_band[2 * Biquad::_max_bank];
				Biquad *ref_ptr_arr[2 * Biquad::_max_bank];
				Biquad *lane_ptr_arr[2 * Biquad::_max_bank];
				const float *band_src_arr[2 * Biquad::_max_bank];
				for (int c = 0; c < 2; ++c)
				{
					ref_main[c].set_type (Biquad::Type_LOWPASS);
					ref_main[c].set_freq (300.0f + 4000.0f * float (c));
					ref_main[c].set_reso (4);
					ref_main[c].update_design ();
					// skew 1 shifts channel 0's ring only, skew 2 both
					if (skew == 2 || (skew == 1 && c == 0))
					{
						float y = 0;
						const float x = 0;
						ref_main[c].process_guarded (&y, &x, 1);
					}
					lane_main[c] = ref_main[c];
				}
				for (int k = 0; k < 2 * nbr_filters; ++k)
				{
					ref_band[k].set_type (Biquad::Type_BANDPASS);
					ref_band[k].set_freq (200.0f * float (k + 1));
					ref_band[k].set_q (float (k % 4 + 1));
					ref_band[k].update_design ();
					lane_band[k] = ref_band[k];
					ref_ptr_arr[k] = &ref_band[k];
					lane_ptr_arr[k] = &lane_band[k];
					band_src_arr[k] = src[k / nbr_filters].data () + k;
				}

				std::vector<float> ref_out[2] = { std::vector<float> (total), std::vector<float> (total) };
				std::vector<float> lane_out[2] = { std::vector<float> (total), std::vector<float> (total) };
				std::vector<float> ref_sum[2] = { std::vector<float> (total), std::vector<float> (total) };
				std::vector<float> lane_sum[2] = { std::vector<float> (total), std::vector<float> (total) };
				int pos = 0;
				for (const int len : { 37, 4, 1, 64, 3, 8, 103 })
				{
					const float *piece_src_arr[2 * Biquad::_max_bank];
					for (int k = 0; k < 2 * nbr_filters; ++k)
					{
						piece_src_arr[k] = band_src_arr[k] + pos;
					}
					float *const ref_sum_arr[2] = { ref_sum[0].data () + pos, ref_sum[1].data () + pos };
					float *const lane_sum_arr[2] = { lane_sum[0].data () + pos, lane_sum[1].data () + pos };
					Biquad::process_bank (ref_ptr_arr, piece_src_arr, nbr_filters, ref_sum_arr, 2, len, false);
					Biquad::process_guarded_2 (ref_main[0], ref_main[1], ref_out[0].data () + pos,
					                           ref_out[1].data () + pos, silence.data () + pos, silence.data () + pos,
					                           len);
					const Biquad::Extra extra{ { &lane_main[0], &lane_main[1] },
						                       { silence.data () + pos, silence.data () + pos },
						                       { lane_out[0].data () + pos, lane_out[1].data () + pos } };
					Biquad::process_bank (lane_ptr_arr, piece_src_arr, nbr_filters, lane_sum_arr, 2, len, false, extra);
					pos += len;
				}
				ASSERT_EQ (pos, total);
				for (int c = 0; c < 2; ++c)
				{
					EXPECT_EQ (ref_out[c], lane_out[c])
					    << nbr_filters << " filters, skew " << skew << ", channel " << c << ", wide " << wide_flag;
					EXPECT_EQ (ref_sum[c], lane_sum[c])
					    << nbr_filters << " filters, skew " << skew << ", channel " << c << ", wide " << wide_flag;
					// and the filter carries on from the same state
					const float zero[5] = {};
					float ya[5];
					float yb[5];
					ref_main[c].process_guarded (ya, zero, 5);
					lane_main[c].process_guarded (yb, zero, 5);
					EXPECT_EQ (std::vector<float> (ya, ya + 5), std::vector<float> (yb, yb + 5));
				}
			}
		}
	}
	WideLanes::use (true);
}
