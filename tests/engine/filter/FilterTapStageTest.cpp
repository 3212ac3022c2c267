/*
 * Exercises FilterTapStage alone, with TapStageRig playing the owner: OwnerStub records the mix
 * target and counts mix jumps, and each 64-frame chunk is preceded by update_control (64). Band
 * delays come from the difference of impulse responses with and without a band, tone and band
 * fades are timed in whole chunks, and the stereo path is checked against the mono one, including
 * after a stereo switch, a rate change and delay-line wraps.
 */
#include "engine/filter/FilterTapStage.h"
#include "engine/filter/FilterTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace filter_test;

namespace
{

class OwnerStub : public FilterTapStage::OwnerInterface
{
public:
	void set_filter_mix_target (double x) noexcept override { _mix_target = x; }
	void jump_filter_mix () noexcept override { ++_nbr_jumps; }
	// Starts at -1, which no case expects, so a target that was never sent fails the check.
	double _mix_target = -1;
	int _nbr_jumps = 0;
};

// A stage on its own, with the owner's side of the protocol: one control
// update before every 64-frame chunk.
class TapStageRig
{
public:
	explicit TapStageRig (float fs, bool stereo_flag = false)
	{
		float *const scratch_ptr_arr[2] = { _scratch[0], _scratch[1] };
		_stage.setup (_owner, scratch_ptr_arr);
		_stage.set_stereo (stereo_flag);
		_stage.set_sample_freq (fs);
	}

	// Bands 0 … nbr - 1 spaced like the filter module does it, all at full
	// level, everything settled and cleared.
	void set_bands (int nbr, float spacing, float delay_ms, float tone)
	{
		for (int band = 0; band < nbr; ++band)
		{
			// Band b sits at spacing × (b + 1) Hz with Q b + 1, so three bands at 200 Hz spacing
			// are at 200, 400 and 600 Hz.
			_stage.set_band_freq (band, spacing * float (band + 1));
			_stage.set_band_q (band, float (band + 1));
		}
		_stage.set_active_count (nbr);
		_stage.set_band_delay (delay_ms);
		_stage.set_tone (tone);
		// One update_control runs after the jump and before any audio; ToneScalesBandOutput
		// expects the owner to have seen one mix jump and the matching target by then.
		_stage.jump ();
		_stage.update_control (64);
	}

	// Runs the input through the stage, 64 frames at a time.
	std::vector<float> run (const std::vector<float> &src0, const std::vector<float> *src1_ptr = nullptr,
	                        std::vector<float> *dst1_ptr = nullptr)
	{
		const int len = int (src0.size ());
		std::vector<float> dst0 (len);
		std::vector<float> dst1 (len);
		for (int pos = 0; pos < len; pos += 64)
		{
			// The last chunk may be shorter than 64 frames, yet update_control still advances a
			// full 64.
			const int n = std::min (64, len - pos);
			_stage.update_control (64);
			float *const dst_ptr_arr[2] = { dst0.data () + pos, dst1.data () + pos };
			const float *const src_ptr_arr[2] = { src0.data () + pos, (src1_ptr != nullptr) ? src1_ptr->data () + pos
				                                                                            : src0.data () + pos };
			_stage.process (dst_ptr_arr, src_ptr_arr, n);
		}
		if (dst1_ptr != nullptr)
		{
			*dst1_ptr = dst1;
		}
		return dst0;
	}

	OwnerStub _owner;
	float _scratch[2][64] = {};
	FilterTapStage _stage;
};

// Returns the first index where the responses differ by more than 1e-6, or -1 if none does; b must
// be at least as long as a.
int find_onset (const std::vector<float> &a, const std::vector<float> &b)
{
	for (size_t pos = 0; pos < a.size (); ++pos)
	{
		if (std::fabs (a[pos] - b[pos]) > 1e-6f)
		{
			return int (pos);
		}
	}
	return -1;
}

} // namespace

// An impulse through i + 1 bands minus the same through i bands leaves band
// i alone; its first sample shows the band's delay.
TEST (FilterTapStage, BandDelaysFollowBandIndexAndSign)
{
	struct Case
	{
		float delay_ms;
		float fs;
		int band;
		int expected;
	};
	// Positive delays grow with the index: 10 ms at 44100 Hz gives band 5 a delay of 5 × 441 =
	// 2205. Negative delays count down from 15: band 3 gets (15 − 3) × 441 = 5292, and band 0 at
	// −50 ms and 96 kHz gets 15 × 4800 = 72000.
	const Case case_arr[] = {
		{ 0, 44100, 0, 0 },      { 0, 44100, 7, 0 },       { 10, 44100, 0, 0 },      { 10, 44100, 1, 441 },
		{ 10, 44100, 5, 2205 },  { 10, 44100, 14, 6174 },  { -10, 44100, 0, 6615 },  { -10, 44100, 3, 5292 },
		{ -10, 44100, 14, 441 }, { 50, 96000, 14, 67200 }, { -50, 96000, 0, 72000 },
	};
	for (const auto &c : case_arr)
	{
		const int len = c.expected + 500;
		std::vector<float> impulse (len, 0.0f);
		impulse[10] = 1;

		auto with_rig = std::make_unique<TapStageRig> (c.fs);
		with_rig->set_bands (c.band + 1, 200, c.delay_ms, 1);
		const auto with_band = with_rig->run (impulse);

		std::vector<float> without_band (len, 0.0f);
		if (c.band > 0)
		{
			auto without_rig = std::make_unique<TapStageRig> (c.fs);
			without_rig->set_bands (c.band, 200, c.delay_ms, 1);
			without_band = without_rig->run (impulse);
		}
		EXPECT_EQ (with_rig->_stage.get_band_delay_spl (c.band), c.expected);
		// The impulse sits at frame 10, so that offset is taken off the onset.
		EXPECT_EQ (find_onset (with_band, without_band) - 10, c.expected)
		    << "delay " << c.delay_ms << " band " << c.band;
	}
}

TEST (FilterTapStage, DelayLinesHoldLongestDelayAsPowerOfTwoAndNeverShrink)
{
	TapStageRig rig (44100);
	// Each expected size is the next power of two above 15 × 50 ms of frames: 33075 gives 65536 at
	// 44100 Hz, 72000 gives 131072 at 96 kHz, and 144000 gives 262144 at 192 kHz. At 22050 Hz the
	// 131072-frame line is kept.
	EXPECT_EQ (rig._stage.get_delay_line_len (), 65536);
	rig._stage.set_sample_freq (96000);
	EXPECT_EQ (rig._stage.get_delay_line_len (), 131072);
	rig._stage.set_sample_freq (22050);
	EXPECT_EQ (rig._stage.get_delay_line_len (), 131072);
	rig._stage.set_sample_freq (192000);
	EXPECT_EQ (rig._stage.get_delay_line_len (), 262144);
}

TEST (FilterTapStage, ToneScalesBandOutput)
{
	const float fs = 44100;
	const auto sine = make_sine (1000, fs, 8192, 0.5);
	struct Case
	{
		float tone;
		double gain;
		double mix;
	};
	// gain² + mix² is 0.5 in every case: 0 + 0.5 at tone 0, 0.25 + 0.25 at tone 0.5, and 0.5 + 0
	// at tone 1.
	const Case case_arr[] = {
		{ 0, 0, std::sqrt (0.5) },
		{ 0.5f, 0.5, 0.5 },
		{ 1, std::sqrt (0.5), 0 },
	};
	for (const auto &c : case_arr)
	{
		TapStageRig rig (fs);
		rig.set_bands (1, 1000, 0, c.tone);
		EXPECT_EQ (rig._owner._nbr_jumps, 1);
		EXPECT_NEAR (rig._owner._mix_target, c.mix, 1e-7);
		EXPECT_NEAR (rig._stage.get_tap_gain (), c.gain, 1e-7);
		const auto out = rig.run (sine);
		// Only the second half is measured, past the filter's start-up transient.
		const double gain = compute_rms (out.data () + 4096, 4096) / compute_rms (sine.data () + 4096, 4096);
		// A zero gain is checked sample by sample, since an RMS ratio near zero would pass with
		// small leakage.
		if (c.gain == 0)
		{
			for (float x : out)
			{
				ASSERT_EQ (x, 0.0f);
			}
		}
		else
		{
			EXPECT_NEAR (gain, c.gain, 0.002) << "tone " << c.tone;
		}
	}
}

TEST (FilterTapStage, ToneChangeRampsOver640Frames)
{
	TapStageRig rig (44100);
	rig.set_bands (1, 1000, 0, 0);
	rig._stage.set_tone (1);
	std::vector<float> dc (64, 1.0f);
	int nbr_spl = 0;
	// Counts whole chunks until the gain lands exactly on its tone-1 value; the 10000-frame limit
	// stops the loop if it never does.
	while (rig._stage.get_tap_gain () != float (std::sqrt (0.5)) && nbr_spl < 10000)
	{
		rig.run (dc);
		nbr_spl += 64;
	}
	EXPECT_NEAR (rig._owner._mix_target, 0, 1e-9);
	// 640 frames is ten chunks; two more are allowed for where the ramp starts and ends on the
	// chunk grid.
	EXPECT_GE (nbr_spl, 640);
	EXPECT_LE (nbr_spl, 640 + 128);
}

TEST (FilterTapStage, BandsFadeInAndOutWithFiltersCleared)
{
	TapStageRig rig (44100, true);
	rig.set_bands (2, 1000, 0, 0.5f);
	for (int band = 2; band < 4; ++band)
	{
		rig._stage.set_band_freq (band, 1000.0f * float (band + 1));
		rig._stage.set_band_q (band, float (band + 1));
	}
	const auto noise = make_sine (1700, 44100, 64, 0.5);

	// 2 → 4 bands: bands 2 and 3 fade in
	rig._stage.set_active_count (4);
	rig._stage.set_target_count (4);
	int nbr_spl = 0;
	while (rig._stage.get_full_count () < 4 && nbr_spl < 10000)
	{
		rig.run (noise);
		nbr_spl += 64;
		if (nbr_spl == 320)
		{
			EXPECT_NEAR (rig._stage.get_band_fade_gain (2), 0.5, 0.01);
			EXPECT_NEAR (rig._stage.get_band_fade_gain (3), 0.5, 0.01);
		}
	}
	EXPECT_NEAR (nbr_spl, 640, 64);
	EXPECT_EQ (rig._stage.get_band_fade_gain (3), 1.0f);
	EXPECT_FALSE (rig._stage.is_band_cleared (1, 3));

	// and back out
	rig._stage.set_full_count (2);
	rig._stage.set_target_count (2);
	nbr_spl = 0;
	while (rig._stage.get_active_count () > 2 && nbr_spl < 10000)
	{
		rig.run (noise);
		nbr_spl += 64;
	}
	EXPECT_NEAR (nbr_spl, 640, 64);
	for (int band = 2; band < 4; ++band)
	{
		EXPECT_EQ (rig._stage.get_band_fade_gain (band), 0.0f);
		EXPECT_TRUE (rig._stage.is_band_cleared (0, band));
		EXPECT_TRUE (rig._stage.is_band_cleared (1, band));
	}
	EXPECT_FALSE (rig._stage.is_band_cleared (0, 1));
}

TEST (FilterTapStage, StereoSwitchCopiesChannelZeroDesign)
{
	// The designs are made in mono before the switch to stereo; identical inputs must give
	// identical outputs, so channel 1 runs channel 0's designs.
	TapStageRig rig (48000, false);
	rig.set_bands (3, 1500, 5, 1);
	rig._stage.set_stereo (true);
	rig._stage.jump ();
	const auto sine = make_sine (2500, 48000, 2048);
	std::vector<float> out1;
	const auto out0 = rig.run (sine, &sine, &out1);
	EXPECT_EQ (out0, out1);
	for (int band = 0; band < 3; ++band)
	{
		EXPECT_EQ (rig._stage.use_band_design (band).get_freq (), 1500.0f * float (band + 1));
	}
}

TEST (FilterTapStage, RateChangeKeepsBandDesignsBelowNyquistLimit)
{
	TapStageRig rig (96000, true);
	// Fifteen bands at 3000 Hz spacing reach 45000 Hz, which is allowed at 96 kHz; at 44100 Hz
	// every design must fall under 0.475 × 44100 = 20947.5 Hz.
	rig.set_bands (15, 3000, 0, 0.5f);
	rig._stage.set_sample_freq (44100);
	for (int band = 0; band < 15; ++band)
	{
		EXPECT_LT (rig._stage.use_band_design (band).get_freq (), 0.475f * 44100);
	}
}

// The stereo path filters bands two at a time and cuts chunks at every wrap
// of the delay lines; channel 0 must match the mono path sample for sample.
TEST (FilterTapStage, StereoMatchesMonoAcrossDelayLineWraps)
{
	// An even and an odd band count, so the stereo path ends on a full pair in one case and on a
	// lone band in the other.
	for (int nbr_bands : { 6, 7 })
	{
		TapStageRig mono (44100, false);
		TapStageRig stereo (44100, true);
		mono.set_bands (nbr_bands, 1100, -37, 0.7f);
		stereo.set_bands (nbr_bands, 1100, -37, 0.7f);
		// 65536 + 20000 frames run past the end of the 65536-frame delay line used at 44100 Hz.
		std::vector<float> noise (65536 + 20000);
		uint32_t r = 1;
		for (auto &x : noise)
		{
			r = r * 1664525u + 1013904223u;
			x = float (int32_t (r)) * (1.0f / 2147483648.0f);
		}
		std::vector<float> out1;
		const auto out_m = mono.run (noise);
		const auto out_s0 = stereo.run (noise, &noise, &out1);
		ASSERT_EQ (out_m, out_s0) << nbr_bands << " bands";
		ASSERT_EQ (out_m, out1) << nbr_bands << " bands";
	}
}
