#include "engine/mod/AdsrGenerator.h"
#include "engine/mod/FollowerCoefs.h"
#include "engine/mod/PeakFollower.h"
#include "engine/mod/RmsFollower.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace
{

// Frames until the stage changes, run one frame at a time.
int run_stage (AdsrGenerator &adsr)
{
	const int stage = adsr.get_stage ();
	int nbr = 0;
	while (adsr.get_stage () == stage && nbr < 1000000)
	{
		adsr.process (1);
		++nbr;
	}
	return nbr;
}

} // namespace

TEST (AdsrGenerator, DefaultTimesGiveTheirFrameCountsAndLevels)
{
	AdsrGenerator adsr;
	adsr.set_sample_freq (44100);
	adsr.set_attack (0.01f);
	adsr.set_decay (0.1f);
	adsr.set_sustain_time (1);
	adsr.set_sustain_level (0.5f);
	adsr.set_release (0.25f);
	EXPECT_EQ (adsr.get_val (), 0.0);

	adsr.start_attack ();
	EXPECT_EQ (run_stage (adsr), 441);
	EXPECT_EQ (adsr.get_val (), 1.0);
	EXPECT_EQ (run_stage (adsr), 4410);
	EXPECT_EQ (adsr.get_val (), 0.5);
	EXPECT_EQ (run_stage (adsr), 44100);
	EXPECT_EQ (adsr.get_stage (), AdsrGenerator::Stage_RELEASE);
	EXPECT_EQ (run_stage (adsr), 11025);
	EXPECT_EQ (adsr.get_stage (), AdsrGenerator::Stage_IDLE);
	EXPECT_EQ (adsr.get_val (), 0.0);

	// Half way through the attack.
	adsr.start_attack ();
	adsr.process (220);
	EXPECT_NEAR (adsr.get_val (), 220.0 / 441, 1e-12);
	// A new attack starts from there and still takes the attack time.
	adsr.start_attack ();
	adsr.process (440);
	EXPECT_LT (adsr.get_val (), 1.0);
	adsr.process (1);
	EXPECT_EQ (adsr.get_val (), 1.0);
}

TEST (AdsrGenerator, ZeroTimesLastOneFrame)
{
	AdsrGenerator adsr;
	adsr.set_attack (0);
	adsr.set_decay (0);
	adsr.set_sustain_time (0);
	adsr.set_sustain_level (0.25f);
	adsr.set_release (0);
	adsr.start_attack ();
	adsr.process (1);
	EXPECT_EQ (adsr.get_val (), 1.0);
	adsr.process (1);
	EXPECT_EQ (adsr.get_val (), 0.25);
	adsr.process (2);
	EXPECT_EQ (adsr.get_stage (), AdsrGenerator::Stage_IDLE);
	EXPECT_EQ (adsr.get_val (), 0.0);
}

TEST (AdsrGenerator, ZeroSustainLevelSkipsTheRelease)
{
	AdsrGenerator adsr;
	adsr.set_sustain_level (0);
	adsr.set_sustain_time (0.001f);
	adsr.start_attack ();
	adsr.process (441 + 4410 + 43);
	EXPECT_EQ (adsr.get_stage (), AdsrGenerator::Stage_SUSTAIN);
	adsr.process (1);
	EXPECT_EQ (adsr.get_stage (), AdsrGenerator::Stage_IDLE);
	// release() is not a note-off: nothing happens.
	adsr.start_attack ();
	adsr.process (10);
	const double v = adsr.get_val ();
	adsr.release ();
	EXPECT_EQ (adsr.get_stage (), AdsrGenerator::Stage_ATTACK);
	EXPECT_EQ (adsr.get_val (), v);
	adsr.clear ();
	EXPECT_EQ (adsr.get_stage (), AdsrGenerator::Stage_IDLE);
	EXPECT_EQ (adsr.get_val (), 0.0);
}

TEST (PeakFollower, AttackHoldAndRelease)
{
	PeakFollower pk;
	pk.set_sample_freq (1000);
	pk.set_attack (0);     // below one frame: instant
	pk.set_hold (0.01f);   // 10 frames
	pk.set_release (0.1f); // 100 frames
	pk.clear ();
	EXPECT_EQ (pk.process_sample (-0.8f), 0.8f);
	for (int i = 0; i < 10; ++i)
	{
		EXPECT_EQ (pk.process_sample (0), 0.8f) << i;
	}
	pk.process_sample (0);
	EXPECT_NEAR (pk.get_val (), 0.8 * std::exp (-1.0 / 100), 1e-6);

	// A one-pole attack: 1 - 1/e of a step after the attack time.
	PeakFollower slow;
	slow.set_sample_freq (1000);
	slow.set_attack (0.05f);
	slow.clear ();
	for (int i = 0; i < 50; ++i)
	{
		slow.process_sample (1);
	}
	EXPECT_NEAR (slow.get_val (), 1 - std::exp (-1.0), 1e-4);
}

TEST (RmsFollower, FullScaleSineStaysNearOne)
{
	// Default envelope-follower times: attack, hold and release 10 ms.
	for (double freq : { 100.0, 440.0, 5000.0 })
	{
		RmsFollower rms;
		rms.set_sample_freq (44100);
		rms.set_attack (0.01f);
		rms.set_hold (0.01f);
		rms.set_release (0.01f);
		rms.clear ();
		std::vector<float> buf (256);
		int pos = 0;
		float lo = 2;
		float hi = 0;
		for (int blk = 0; blk < 44100 * 3 / 256; ++blk)
		{
			for (auto &x : buf)
			{
				x = float (std::sin (2 * M_PI * freq * pos / 44100));
				++pos;
			}
			const float v = rms.process (buf.data (), int (buf.size ()));
			if (pos > 44100 * 2)
			{
				lo = std::min (lo, v);
				hi = std::max (hi, v);
			}
		}
		EXPECT_GT (lo, 0.995f) << freq;
		EXPECT_LE (hi, 1.0f) << freq;
	}
}

TEST (RmsFollower, AnswersTheRootOfTheMeanSquareAndFlushesDenormals)
{
	RmsFollower rms;
	rms.set_sample_freq (1000);
	rms.set_attack (0);
	rms.set_hold (0);
	rms.set_release (0);
	rms.clear ();
	const float half[2] = { 0.5f, -0.5f };
	EXPECT_FLOAT_EQ (rms.process (half, 2), 0.5f);
	const float tiny[3] = { 1e-20f, 1e-25f, 0 };
	// Both squares underflow: the value leaves the block at 0, not denormal.
	EXPECT_EQ (rms.process (tiny, 3), 0.f);
	EXPECT_EQ (rms.process (tiny, 0), 0.f);
}

// Held frames are searched four at a time for the next rise, up to the
// block's last frame; the follower must still give the bits of one frame
// at a time (the peak follower's steps on the square, the subnormal flush
// before each block's last frame), whatever the block lengths and holds.
TEST (RmsFollower, FourFrameSearchGivesTheBitsOfFrameByFrame)
{
	constexpr float fs = 48000;
	for (const float hold : { 0.f, 0.0005f, 0.01f })
	{
		RmsFollower rms;
		rms.set_sample_freq (fs);
		rms.set_attack (0.002f);
		rms.set_hold (hold);
		rms.set_release (0.005f);
		rms.clear ();

		const float coef_atk = follower_coefs::compute_coef (0.002f, fs);
		const float coef_rls = follower_coefs::compute_coef (0.005f, fs);
		const int hold_len = follower_coefs::compute_len (hold, fs);

		std::uint32_t state = 3;
		float val = 0;
		int hold_cnt = hold_len;
		int pos = 0;
		for (int blk = 0; blk < 3000; ++blk)
		{
			state = state * 1664525u + 1013904223u;
			const int len = 1 + int ((state >> 16) % 40);
			std::vector<float> buf (std::size_t (len), 0.f);
			for (auto &x : buf)
			{
				state = state * 1664525u + 1013904223u;
				const float noise = float (state >> 8) * (2.f / 16777216.f) - 1.f;
				// Bursts with quiet gaps: rises, holds and releases.
				x = noise * ((pos % 2400 < 300) ? 0.8f : 0.02f);
				++pos;
			}
			const float got = rms.process (buf.data (), len);
			for (int i = 0; i < len; ++i)
			{
				if (i == len - 1 && std::fpclassify (val) == FP_SUBNORMAL)
				{
					val = 0;
				}
				const float d = buf[std::size_t (i)] * buf[std::size_t (i)] - val;
				if (d > 0)
				{
					hold_cnt = hold_len;
					val += d * coef_atk;
				}
				else if (hold_cnt <= 0)
				{
					val += d * coef_rls;
				}
				else
				{
					--hold_cnt;
				}
			}
			ASSERT_EQ (got, std::sqrt (val)) << "hold " << hold << ", block " << blk;
		}
	}
}
