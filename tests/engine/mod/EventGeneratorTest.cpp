#include "engine/mod/EventGenerator.h"
#include "engine/desc/EventGeneratorDesc.h"
#include "engine/module/ParamEvent.h"
#include "engine/module/ProcInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace
{

class TriggerLog : public EventGenerator::Listener
{
public:
	std::vector<float> trig_arr;

protected:
	void do_on_trigger (float val) noexcept override { trig_arr.push_back (val); }
};

// An event generator reset at fs with every listener slot logging, fed
// block by block.
class EvtGenFixture
{
public:
	explicit EvtGenFixture (double fs = 44100)
	{
		for (int i = 0; i < EventGenerator::_max_nbr_listeners; ++i)
		{
			gen.set_listener (i, logs[i]);
		}
		int latency = 0;
		gen.reset (fs, 256, latency);
	}

	void set_param (int index, double nat)
	{
		ParamEvent evt;
		evt.type = ParamEvent::Type_SET_PARAM;
		evt.index = index;
		evt.val = float (gen.use_desc ().use_desc_set ().use_desc (0, index).conv_nat_to_nrm (nat));
		evts.push_back (evt);
	}

	void request_clear ()
	{
		ParamEvent evt;
		evt.type = ParamEvent::Type_REQUEST;
		evt.clear = 1;
		evts.push_back (evt);
	}

	float process (const float *src, int nbr_spl)
	{
		std::vector<const ParamEvent *> ptrs;
		for (const auto &e : evts)
		{
			ptrs.push_back (&e);
		}
		const float *src_arr[1] = { src };
		ProcInfo proc;
		proc.src_arr = src_arr;
		proc.nbr_chn_in = 1;
		proc.nbr_spl = nbr_spl;
		proc.evt_arr = ptrs.empty () ? nullptr : ptrs.data ();
		proc.nbr_evt = int (ptrs.size ());
		gen.process_block (proc);
		evts.clear ();
		return logs[0].trig_arr.back ();
	}

	// Runs a constant level for nbr_spl frames in blocks of blk_len; returns
	// the trigger of every block.
	std::vector<float> run (float level, int nbr_spl, int blk_len = 256)
	{
		std::vector<float> buf (std::size_t (blk_len), level);
		std::vector<float> trig;
		for (int pos = 0; pos < nbr_spl; pos += blk_len)
		{
			trig.push_back (process (buf.data (), std::min (blk_len, nbr_spl - pos)));
		}
		return trig;
	}

	EventGenerator gen;
	TriggerLog logs[EventGenerator::_max_nbr_listeners];
	std::vector<ParamEvent> evts;
};

int count (const std::vector<float> &trig, float val)
{
	return int (std::count (trig.begin (), trig.end (), val));
}

} // namespace

TEST (EventGenerator, DefaultsAreReadAtTheFirstBlock)
{
	EvtGenFixture f;
	EXPECT_EQ (f.gen.get_state (), 1);
	f.run (0, 256);
	EXPECT_NEAR (f.gen.get_sensitivity (), 8, 1e-5);
	EXPECT_NEAR (f.gen.get_density (), 0.5, 1e-6);
	EXPECT_NEAR (f.gen.get_param_val (EventGeneratorDesc::Param_DENSITY), 0.5, 1e-9);
}

// Without detection the listeners hear 0 and the signal is not followed;
// with it again, detection starts afresh: a level already there is an
// onset.
TEST (EventGenerator, DetectionOffReportsNothingAndRestartsWhenOn)
{
	EvtGenFixture f;
	f.run (0, 2560);
	const float detector = f.gen.get_detector_val ();
	f.gen.set_detection (false);
	f.set_param (EventGeneratorDesc::Param_SENSITIVITY, 16);
	const auto off_trig = f.run (0.5f, 2560);
	EXPECT_EQ (count (off_trig, 0), int (off_trig.size ()));
	EXPECT_EQ (f.gen.get_detector_val (), detector);
	EXPECT_NEAR (f.gen.get_sensitivity (), 16, 1e-4);

	f.gen.set_detection (true);
	const auto on_trig = f.run (0.5f, 2560);
	EXPECT_EQ (on_trig[0], 1);
	EXPECT_EQ (count (on_trig, 1), 1);
}

TEST (EventGenerator, SilenceNeverTriggersAndEveryListenerHearsEveryBlock)
{
	EvtGenFixture f;
	const auto trig = f.run (0, 44100 * 2);
	EXPECT_EQ (count (trig, 0), int (trig.size ()));
	EXPECT_EQ (f.gen.get_detect_state (), EventGenerator::DetectState_NEUTRAL);
	for (const auto &log : f.logs)
	{
		EXPECT_EQ (log.trig_arr.size (), trig.size ());
	}
}

TEST (EventGenerator, StepToHalfScaleTriggersOnsetInItsFirstBlock)
{
	EvtGenFixture f;
	f.run (0, 2560);
	const auto trig = f.run (0.5f, 44100);
	EXPECT_EQ (trig[0], 1.f);
	EXPECT_EQ (count (trig, 1), 1);
	EXPECT_EQ (count (trig, -1), 0);
	EXPECT_EQ (f.gen.get_detect_state (), EventGenerator::DetectState_NEUTRAL);

	// Frame by frame, the detector crosses 0.12 about 3.6 ms after the step.
	EvtGenFixture g;
	g.run (0, 2560);
	const auto fine = g.run (0.5f, 1000, 1);
	const auto it = std::find (fine.begin (), fine.end (), 1.f);
	ASSERT_NE (it, fine.end ());
	const int frame = int (it - fine.begin ());
	EXPECT_NEAR (frame, 157, 3);
	EXPECT_GT (g.gen.get_detector_val (), 0.12f);
}

TEST (EventGenerator, ReleaseTriggersUnlessDensityIsBelowAQuarter)
{
	struct Case
	{
		double density;
		float expected;
	};
	for (const Case c : { Case{ 0.5, -1.f }, Case{ 0.2, 0.f } })
	{
		EvtGenFixture f;
		f.set_param (EventGeneratorDesc::Param_DENSITY, c.density);
		f.run (0, 2560);
		f.run (0.5f, 22050);
		bool below_seen = false;
		std::vector<float> trig;
		for (int blk = 0; blk < 44100 / 256; ++blk)
		{
			const auto t = f.run (0, 256);
			trig.push_back (t[0]);
			below_seen |= (f.gen.get_detect_state () == EventGenerator::DetectState_BELOW);
		}
		EXPECT_TRUE (below_seen) << c.density;
		EXPECT_EQ (count (trig, -1), c.expected < 0 ? 1 : 0) << c.density;
		EXPECT_EQ (count (trig, 1), 0) << c.density;
		// Back to neutral once the level has settled.
		EXPECT_EQ (f.gen.get_detect_state (), EventGenerator::DetectState_NEUTRAL) << c.density;
	}
}

TEST (EventGenerator, SensitivityScalesTheDetector)
{
	// At the lowest sensitivity a small step stays below the onset band.
	EvtGenFixture f;
	f.set_param (EventGeneratorDesc::Param_SENSITIVITY, 1);
	f.run (0, 2560);
	EXPECT_EQ (count (f.run (0.2f, 22050), 1), 0);

	EvtGenFixture g;
	g.set_param (EventGeneratorDesc::Param_SENSITIVITY, 64);
	g.run (0, 2560);
	EXPECT_EQ (count (g.run (0.2f, 22050), 1), 1);
}

TEST (EventGenerator, ClearRequestRestartsTheFollowersAndDetector)
{
	EvtGenFixture f;
	f.run (0, 2560);
	f.run (0.5f, 256);
	EXPECT_NE (f.gen.get_detector_val (), 0.f);
	f.request_clear ();
	const float zero = 0;
	f.process (&zero, 0);
	EXPECT_EQ (f.gen.get_detector_val (), 0.f);
	// The level is news again for the cleared followers, but the state
	// still says "above": no second onset.
	EXPECT_EQ (count (f.run (0.5f, 256), 1), 0);
}

// Hits of decaying noise: whatever the block length (lengths below four
// run frame by frame, longer ones four frames at a time with a tail), the
// detector follows the same curve, and a detector that triggered once per
// hit in blocks of three does so in longer blocks too.
TEST (EventGenerator, DetectorFollowsTheSameCurveWhateverTheBlockLength)
{
	constexpr int nbr_spl = 1344 * 40;
	std::vector<float> sig (nbr_spl);
	std::uint32_t state = 1;
	for (int pos = 0; pos < nbr_spl; ++pos)
	{
		state = state * 1664525u + 1013904223u;
		const float noise = float (state >> 8) * (2.f / 16777216.f) - 1.f;
		sig[std::size_t (pos)] = noise * 0.8f * std::exp (-float (pos % 5000) / 600.f);
	}

	const auto run = [&] (int blk_len)
	{
		EvtGenFixture f (48000);
		std::vector<float> curve;
		int nbr_onsets = 0;
		for (int pos = 0; pos < nbr_spl; pos += blk_len)
		{
			nbr_onsets += (f.process (sig.data () + pos, blk_len) > 0) ? 1 : 0;
			if ((pos + blk_len) % 1344 == 0)
			{
				curve.push_back (f.gen.get_detector_val ());
			}
		}
		return std::make_pair (curve, nbr_onsets);
	};
	const auto ref = run (3);
	EXPECT_EQ (ref.second, (nbr_spl + 4999) / 5000);
	for (const int blk_len : { 7, 64, 192 })
	{
		const auto other = run (blk_len);
		ASSERT_EQ (other.first.size (), ref.first.size ());
		for (std::size_t k = 0; k < ref.first.size (); ++k)
		{
			EXPECT_NEAR (other.first[k], ref.first[k], 1e-5f + 1e-5f * std::fabs (ref.first[k])) << blk_len << " " << k;
		}
		EXPECT_EQ (other.second, ref.second) << blk_len;
	}
}

// New settings while the detector runs act at once, as if a reset had found
// them: both generators restart from rest and must then follow the same
// signal to the same bits.
TEST (EventGenerator, SettingsChangedWhileDetectingActAsIfAResetFoundThem)
{
	std::vector<float> sig (2048);
	std::uint32_t state = 7;
	for (std::size_t pos = 0; pos < sig.size (); ++pos)
	{
		state = state * 1664525u + 1013904223u;
		sig[pos] = (float (state >> 8) * (2.f / 16777216.f) - 1.f) * ((pos % 512 < 64) ? 0.7f : 0.05f);
	}
	const struct
	{
		double sensitivity;
		double density;
	} case_arr[] = { { 32, 0.5 }, { 8, 0.9 }, { 2, 0.1 } };
	for (const auto &c : case_arr)
	{
		EvtGenFixture f_arr[2];
		for (int r = 0; r < 2; ++r)
		{
			if (r == 1)
			{
				f_arr[r].process (sig.data (), 256);
			}
			f_arr[r].set_param (EventGeneratorDesc::Param_SENSITIVITY, c.sensitivity);
			f_arr[r].set_param (EventGeneratorDesc::Param_DENSITY, c.density);
			f_arr[r].process (sig.data (), 64);
			if (r == 0)
			{
				int latency = 0;
				f_arr[r].gen.reset (44100, 256, latency);
			}
			f_arr[r].gen.set_detection (false);
			f_arr[r].process (sig.data (), 64);
			f_arr[r].gen.set_detection (true);
		}
		for (std::size_t pos = 0; pos < sig.size (); pos += 64)
		{
			const float trig_0 = f_arr[0].process (sig.data () + pos, 64);
			const float trig_1 = f_arr[1].process (sig.data () + pos, 64);
			ASSERT_EQ (trig_0, trig_1) << c.sensitivity << ", " << pos;
			ASSERT_EQ (f_arr[0].gen.get_detector_val (), f_arr[1].gen.get_detector_val ())
			    << c.sensitivity << ", " << pos;
		}
	}
}
