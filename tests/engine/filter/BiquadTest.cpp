/*
 * Checks Biquad against its design and against itself. Measured sine gains must match each filter
 * type, and the default design must pass signal through. Output must not depend on block split,
 * in-place use or adding mode. The guard must keep a silent filter out of subnormals, and copied
 * designs must keep separate history. The paired process, guarded and design calls must match
 * single filters bit for bit.
 */
#include "engine/filter/Biquad.h"
#include "engine/filter/FilterTestUtil.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <vector>

using namespace filter_test;

namespace
{

// Gain in dB of a sine at probe_freq through the filter, measured after the
// transient has died out.
double measure_gain_db (Biquad &filter, double probe_freq, double fs)
{
	// One second of signal at fs. The first half is skipped so that only the steady state counts;
	// at 48000 Hz, for example, the last 24000 frames are measured.
	const int len = int (fs);
	const auto sine = make_sine (probe_freq, fs, len);
	std::vector<float> out (len);
	// Starting from rest keeps each probe independent of earlier probes on the same filter.
	filter.clear_states ();
	filter.process (out.data (), sine.data (), len);
	const int skip = len / 2;
	// The gain is the ratio of output RMS to input RMS over the same frames, and to_db turns it
	// into dB.
	return to_db (compute_rms (out.data () + skip, len - skip) / compute_rms (sine.data () + skip, len - skip));
}

// One probe: the filter settings, the probe frequency and the window [min_db, max_db] that the
// measured gain must fall in.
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
	// The bounds follow from reso being the gain at the corner or centre. Reso 4 gives 20·log10 4
	// ≈ 12.04 dB, inside 11.9 to 12.2, and reso 100 gives 40 dB.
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
	// The reference processes the whole signal in one call.
	ref.process (out_ref.data (), src.data (), int (src.size ()));

	// Pieces run from 0 to 7 frames, so zero-length calls are included and must leave the state as
	// it was. The comparison below is exact, not approximate.
	std::uniform_int_distribution<int> len_dist (0, 7);
	int pos = 0;
	while (pos < int (src.size ()))
	{
		// The last piece is cut down to the frames that remain.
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
	// Both filters restart from rest, so each pass must reproduce out_ref: process_add on top of
	// 0.5, and process with one buffer as both source and destination.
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
	// One impulse, then about a million frames of silence (4000 blocks of 256), long enough for a
	// freely decaying state to reach the subnormal range.
	for (int blk = 0; blk < 4000; ++blk)
	{
		filter.process_guarded (buf.data (), src.data (), int (buf.size ()));
		// Only the first block carries the impulse.
		src[0] = 0;
	}
	for (float x : buf)
	{
		// FP_NORMAL also rules out exact zero, so the output must hold a tiny normal value below
		// 1e-12 in size.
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
	// copy_design takes the settings but not the history: b starts cleared, while a still holds
	// the state left by its one frame.
	b.copy_design (a);
	EXPECT_TRUE (b.is_cleared ());
	EXPECT_FALSE (a.is_cleared ());
	EXPECT_EQ (b.get_freq (), 300);
	EXPECT_EQ (b.get_sample_freq (), 48000);
	EXPECT_EQ (b.get_type (), int (Biquad::Type_LOWPASS));
	// Once a is cleared too, both filters must give identical output.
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
		// Noise for the first 100 frames and silence after, so the comparison covers both signal
		// and the silent stretch.
		src_a[k] = (k < 100) ? dist (rnd) : 0.f;
		src_b[k] = (k < 100) ? dist (rnd) : 0.f;
	}
	// Each skew pushes one frame through a channel's filters, putting the two channels' rings out
	// of step. ref and pair get the same frames, so they still start equal.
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
			// The lengths 37, 64, 1 and 98 sum to the 200 frames and include a single lone frame.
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
	// The first 101 frames are processed singly, then the remaining 200 frames in one paired call.
	const int n1 = 101;
	const int n2 = int (src_a.size ()) - n1;
	ref_a.process (ref_out_a.data (), src_a.data (), n1);
	ref_b.process (ref_out_b.data (), src_b.data (), n1);
	ref_a.process_add (ref_out_a.data () + n1, src_a.data () + n1, n2);
	ref_b.process_add (ref_out_b.data () + n1, src_b.data () + n1, n2);
	pair_a.process (pair_out_a.data (), src_a.data (), n1);
	pair_b.process (pair_out_b.data (), src_b.data (), n1);
	// The final true makes process_2 add into the outputs. That is why the references use
	// process_add for the same frames, and why every output starts at 0.25.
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

// Two designs made at once respond exactly as each made alone: every type,
// cutoffs on both sides of a quarter of the rate (the cotangent's two
// reductions), and a lane outside (0, fs/2) that the pair leaves to the
// single design.
TEST (Biquad, TwoDesignsAtOnceMatchEachDesignedAlone)
{
	struct Design
	{
		int type;
		float freq;
		float reso;
		float q;
	};
	const Design design_arr[][2] = {
		{ { Biquad::Type_LOWPASS, 1000, 0.7f, 1 }, { Biquad::Type_BANDPASS, 3000, 1, 2 } },
		{ { Biquad::Type_BANDPASS, 13000, 1, 5 }, { Biquad::Type_BANDPASS, 22700, 1, 15 } },
		{ { Biquad::Type_HIGHPASS, 40, 4, 1 }, { Biquad::Type_RESONATOR, 15000, 2, 3 } },
		{ { Biquad::Type_RESONATOR, 11999, 3, 0.5f }, { Biquad::Type_LOWPASS, 12001, 9, 1 } },
		{ { Biquad::Type_BANDPASS, 500, 1, 1 }, { Biquad::Type_BANDPASS, 24000, 1, 1 } },
		{ { Biquad::Type_LOWPASS, 2000, 1, 1 }, { Biquad::Type_LOWPASS, 30000, 1, 1 } },
	};
	// Takes the impulse response over 64 frames from a fresh filter that carries only the design,
	// so the comparison sees coefficients and no state.
	const auto response = [] (const Biquad &design)
	{
		Biquad f;
		f.copy_design (design);
		std::vector<float> out (64, 0.f);
		out[0] = 1;
		f.process (out.data (), out.data (), int (out.size ()));
		return out;
	};
	std::vector<std::array<Design, 2>> case_arr;
	for (const auto &pair : design_arr)
	{
		case_arr.push_back ({ pair[0], pair[1] });
	}
	// and a sweep, where a lane that rounds differently would show
	for (int k = 0; k < 3000; ++k)
	{
		// f climbs from 20 Hz to about 23922 Hz in steps of 7.97. The low-pass partner at 23900 −
		// f falls below zero from k = 2997 on, which adds lanes outside (0, fs/2).
		const float f = 20 + 7.97f * float (k);
		case_arr.push_back ({ Design{ Biquad::Type_BANDPASS, f, 1, float (k % 15 + 1) },
		                      Design{ Biquad::Type_LOWPASS, 23900 - f, 0.5f + float (k % 7), 1 } });
	}
	for (const auto &pair : case_arr)
	{
		Biquad alone[2];
		Biquad both[2];
		for (int k = 0; k < 2; ++k)
		{
			for (Biquad *f : { &alone[k], &both[k] })
			{
				// alone and both get identical settings; only the way their designs are computed
				// differs.
				f->set_sample_freq (48000);
				f->set_type (pair[k].type);
				f->set_freq (pair[k].freq);
				f->set_reso (pair[k].reso);
				f->set_q (pair[k].q);
			}
			alone[k].update_design ();
		}
		// Designs the two filters together. Their responses must match the singly designed ones
		// exactly, including a lane that the pair leaves to the single design.
		Biquad::update_design_2 (both[0], both[1]);
		for (int k = 0; k < 2; ++k)
		{
			EXPECT_EQ (response (alone[k]), response (both[k])) << pair[k].type << " " << pair[k].freq;
		}
	}
}
