#include "engine/filter/BiquadBank.h"
#include "engine/filter/WideLanes.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace
{

constexpr int max_lanes = BiquadBank::_max_lanes;

std::vector<float> make_noise (int len, unsigned seed)
{
	std::mt19937 rnd (seed);
	std::uniform_real_distribution<float> dist (-1, 1);
	std::vector<float> v (len);
	for (auto &x : v)
	{
		x = dist (rnd);
	}
	return v;
}

// Band-passes with histories in either ring phase, as a band's filter has
// them; lane k of channel c is filter c * max_lanes + k, loaded into the
// bank.
void make_filters (Biquad (&ref)[2 * max_lanes], BiquadBank &bank)
{
	for (int k = 0; k < 2 * max_lanes; ++k)
	{
		ref[k].set_type (Biquad::Type_BANDPASS);
		ref[k].set_freq (300.0f * float (k % max_lanes + 1) + 7.0f * float (k / max_lanes));
		ref[k].set_q (float (k % 8 + 1));
		ref[k].update_design ();
		float x = float (k) * 0.25f;
		float y = 0;
		for (int n = 0; n <= k % 3; ++n)
		{
			ref[k].process (&y, &x, 1);
		}
		bank.load_lane (k / max_lanes, k % max_lanes, ref[k]);
	}
}

} // namespace

// A bank gives exactly what its filters give one after the other (lane 0
// writing or adding, the others adding), on one channel or two, for every
// count of summed lanes whether it fills its groups of four or not, lengths
// with and without a tail of lone frames, with 128-bit lanes and (where the
// processor has them) 256-bit ones. Every lane then goes on alone exactly
// as its filter does: the summed ones from where the bank left them, the
// others (fading bands live there) from where they were.
TEST (BiquadBank, MatchesFiltersOneAfterTheOtherAndKeepsOtherLanes)
{
	const auto src = make_noise (2 * max_lanes + 90, 3);
	for (const bool wide_flag : { false, true })
	{
		if (WideLanes::use (wide_flag) != wide_flag)
		{
			continue;
		}
		for (const int nbr_chn : { 1, 2 })
		{
			for (const int nbr_lanes : { 1, 3, 4, 5, 8, 9, 12, 15, 16 })
			{
				for (const int len : { 1, 3, 64, 77 })
				{
					for (const bool add_flag : { false, true })
					{
						Biquad ref[2 * max_lanes];
						BiquadBank bank;
						make_filters (ref, bank);
						const float *src_arr[2][max_lanes];
						for (int k = 0; k < 2 * max_lanes; ++k)
						{
							src_arr[k / max_lanes][k % max_lanes] = src.data () + k;
						}
						std::vector<float> ref_dst[2] = { std::vector<float> (len, 0.5f),
							                              std::vector<float> (len, -0.5f) };
						std::vector<float> bank_dst[2] = { ref_dst[0], ref_dst[1] };
						for (int chn = 0; chn < nbr_chn; ++chn)
						{
							for (int k = 0; k < nbr_lanes; ++k)
							{
								Biquad &f = ref[chn * max_lanes + k];
								if (k == 0 && ! add_flag)
								{
									f.process (ref_dst[chn].data (), src_arr[chn][k], len);
								}
								else
								{
									f.process_add (ref_dst[chn].data (), src_arr[chn][k], len);
								}
							}
						}
						float *const dst_ptr_arr[2] = { bank_dst[0].data (), bank_dst[1].data () };
						bank.process (src_arr, nbr_lanes, dst_ptr_arr, nbr_chn, len, add_flag, nullptr);

						const auto what = [&] ()
						{
							return std::to_string (nbr_chn) + " channels, " + std::to_string (nbr_lanes) + " lanes, " +
							       std::to_string (len) + " frames, add " + std::to_string (add_flag) + ", wide " +
							       std::to_string (wide_flag);
						};
						for (int chn = 0; chn < nbr_chn; ++chn)
						{
							EXPECT_EQ (ref_dst[chn], bank_dst[chn]) << what ();
						}
						for (int k = 0; k < max_lanes; ++k)
						{
							float ref_y[2][5];
							float lane_y[2][5];
							const float *const x_arr[2] = { src.data () + 50, src.data () + 60 };
							float *const lane_y_arr[2] = { lane_y[0], lane_y[1] };
							bank.process_lane (k, lane_y_arr, x_arr, nbr_chn, 5);
							for (int chn = 0; chn < nbr_chn; ++chn)
							{
								ref[chn * max_lanes + k].process (ref_y[chn], x_arr[chn], 5);
								EXPECT_EQ (std::vector<float> (ref_y[chn], ref_y[chn] + 5),
								           std::vector<float> (lane_y[chn], lane_y[chn] + 5))
								    << what () << ", lane " << k << ", channel " << chn;
							}
						}
					}
				}
			}
		}
	}
	WideLanes::use (true);
}

// A pair of guarded filters in the lane a stereo bank leaves free comes out
// exactly as process_guarded_2 gives it, in silence (where only the guard
// plays), over odd pieces and rings out of step, and the bank's sums stay
// as without it; with either lane width.
TEST (BiquadBank, FreeLaneRunsAGuardedPairExactly)
{
	for (int nbr_lanes = 0; nbr_lanes <= max_lanes; ++nbr_lanes)
	{
		EXPECT_EQ (BiquadBank::has_free_lane (nbr_lanes), nbr_lanes % 4 != 0) << nbr_lanes;
	}
	constexpr int total = 220;
	// The bands hear noise, the pair silence: all it plays is its guard.
	const auto src = make_noise (total + 2 * max_lanes, 11);
	const std::vector<float> silence (total, 0.f);
	for (const bool wide_flag : { false, true })
	{
		if (WideLanes::use (wide_flag) != wide_flag)
		{
			continue;
		}
		for (const int nbr_lanes : { 1, 3, 6, 7, 9, 14, 15 })
		{
			for (const int skew : { 0, 1, 2 })
			{
				Biquad ref_main[2];
				Biquad lane_main[2];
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
				Biquad ref_band[2 * max_lanes];
				Biquad lane_band[2 * max_lanes];
				BiquadBank ref_bank;
				BiquadBank lane_bank;
				make_filters (ref_band, ref_bank);
				make_filters (lane_band, lane_bank);

				std::vector<float> ref_out[2] = { std::vector<float> (total), std::vector<float> (total) };
				std::vector<float> lane_out[2] = { std::vector<float> (total), std::vector<float> (total) };
				std::vector<float> ref_sum[2] = { std::vector<float> (total), std::vector<float> (total) };
				std::vector<float> lane_sum[2] = { std::vector<float> (total), std::vector<float> (total) };
				int pos = 0;
				for (const int len : { 37, 4, 1, 64, 3, 8, 103 })
				{
					const float *src_arr[2][max_lanes];
					for (int k = 0; k < 2 * max_lanes; ++k)
					{
						src_arr[k / max_lanes][k % max_lanes] = src.data () + k + pos;
					}
					float *const ref_sum_arr[2] = { ref_sum[0].data () + pos, ref_sum[1].data () + pos };
					float *const lane_sum_arr[2] = { lane_sum[0].data () + pos, lane_sum[1].data () + pos };
					ref_bank.process (src_arr, nbr_lanes, ref_sum_arr, 2, len, false, nullptr);
					Biquad::process_guarded_2 (ref_main[0], ref_main[1], ref_out[0].data () + pos,
					                           ref_out[1].data () + pos, silence.data () + pos, silence.data () + pos,
					                           len);
					const BiquadBank::Extra extra{ { &lane_main[0], &lane_main[1] },
						                           { silence.data () + pos, silence.data () + pos },
						                           { lane_out[0].data () + pos, lane_out[1].data () + pos } };
					lane_bank.process (src_arr, nbr_lanes, lane_sum_arr, 2, len, false, &extra);
					pos += len;
				}
				ASSERT_EQ (pos, total);
				for (int c = 0; c < 2; ++c)
				{
					EXPECT_EQ (ref_out[c], lane_out[c])
					    << nbr_lanes << " lanes, skew " << skew << ", channel " << c << ", wide " << wide_flag;
					EXPECT_EQ (ref_sum[c], lane_sum[c])
					    << nbr_lanes << " lanes, skew " << skew << ", channel " << c << ", wide " << wide_flag;
					// and the filter carries on from the same state
					const float zero[5] = {};
					float ya[5];
					float yb[5];
					ref_main[c].process_guarded (ya, zero, 5);
					lane_main[c].process_guarded (yb, zero, 5);
					EXPECT_EQ (std::vector<float> (ya, ya + 5), std::vector<float> (yb, yb + 5));
				}
				// The free lane's own band was left as it was.
				const float *const x_arr[2] = { src.data (), src.data () + 1 };
				float ya[2][5];
				float yb[2][5];
				float *const ya_arr[2] = { ya[0], ya[1] };
				float *const yb_arr[2] = { yb[0], yb[1] };
				ref_bank.process_lane (nbr_lanes, ya_arr, x_arr, 2, 5);
				lane_bank.process_lane (nbr_lanes, yb_arr, x_arr, 2, 5);
				for (int c = 0; c < 2; ++c)
				{
					EXPECT_EQ (std::vector<float> (ya[c], ya[c] + 5), std::vector<float> (yb[c], yb[c] + 5));
				}
			}
		}
	}
	WideLanes::use (true);
}
