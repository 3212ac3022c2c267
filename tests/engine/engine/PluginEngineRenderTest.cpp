#include "EngineRig.h"

#include "engine/connect/ConnectionChange.h"
#include "engine/desc/LfoModuleDesc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <vector>

namespace
{

constexpr double pi = 3.14159265358979323846;

double rms (const float *ptr, int nbr_spl)
{
	double sum = 0;
	for (int pos = 0; pos < nbr_spl; ++pos)
	{
		sum += double (ptr[pos]) * ptr[pos];
	}
	return std::sqrt (sum / nbr_spl);
}

} // namespace

TEST (PluginEngine, PreparesWithoutLatency)
{
	EngineRig rig (2, 2, 48000);
	EXPECT_EQ (rig._latency, 0);
}

TEST (PluginEngine, PostedValuesReachTheFilterAndTheListsEmptyAfterEachSubBlock)
{
	EngineRig rig (2, 2, 48000);
	rig.set_param (4, 500);    // cutoff
	rig.set_param (12, 20000); // sensitivity, clamped to 64
	rig.set_param (20, 3);     // modulator 1 waveform: saw
	rig.render (256);
	EXPECT_NEAR (rig._engine.use_dsp_state_set ().get_nat (4), 500, 0.01);
	EXPECT_NEAR (rig._engine.use_event_generator ().get_sensitivity (), 64, 1e-4);
	EXPECT_EQ (rig._engine.use_modulator (0).get_waveform (), 3);

	// Ids that no module owns post nothing.
	for (int id : { -1, 11, 14, 607, 608, 619, 620 })
	{
		rig._engine.post_param (id, 1);
	}
	const ParamRouter &router = rig._engine.use_router ();
	EXPECT_EQ (router.use_dsp_list ().get_nbr_evt (), 0);
	EXPECT_EQ (router.use_evtgen_list ().get_nbr_evt (), 0);
	EXPECT_EQ (router.use_modulator_list ().get_nbr_evt (), 0);
	rig._engine.post_param (4, 700);
	rig._engine.post_param (13, 0.2);
	rig._engine.post_param (606, 0.5);
	EXPECT_EQ (router.use_dsp_list ().get_nbr_evt (), 1);
	EXPECT_EQ (router.use_evtgen_list ().get_nbr_evt (), 1);
	EXPECT_EQ (router.use_modulator_list ().get_nbr_evt (), 1);
	rig.render (256);
	EXPECT_EQ (router.use_dsp_list ().get_nbr_evt (), 0);
	EXPECT_EQ (router.use_evtgen_list ().get_nbr_evt (), 0);
	EXPECT_EQ (router.use_modulator_list ().get_nbr_evt (), 0);
}

TEST (PluginEngine, MeasuresTheLevelOfEveryChannel)
{
	EngineRig rig (2, 2, 48000);
	for (int pos = 0; pos < 256; ++pos)
	{
		rig.chn (0)[pos] = float (0.5 * std::sin (2 * pi * 1000 * pos / 48000.0));
		rig.chn (1)[pos] = 0.25f;
	}
	rig.render (256);
	const PluginEngine &e = rig._engine;
	// 256 frames hold 5.33 periods: the RMS is within 1 % of amp / sqrt 2.
	EXPECT_NEAR (e.get_level (PluginEngine::Dir_IN, 0), 0.5 / std::sqrt (2.0), 0.004);
	EXPECT_NEAR (e.get_level (PluginEngine::Dir_IN, 1), 0.25, 1e-6);
	EXPECT_NEAR (e.get_level (PluginEngine::Dir_OUT, 0), rms (rig.chn (0), 256), 1e-6);
	EXPECT_NEAR (e.get_level (PluginEngine::Dir_OUT, 1), rms (rig.chn (1), 256), 1e-6);
	EXPECT_GT (e.get_level (PluginEngine::Dir_OUT, 0), 0.f);

	// A block the host marked silent reads as silence at the input.
	rig.render (256, true);
	EXPECT_EQ (e.get_level (PluginEngine::Dir_IN, 0), 0.f);
	EXPECT_EQ (e.get_level (PluginEngine::Dir_IN, 1), 0.f);

	// An empty sub-block measures 0 everywhere.
	HostBuffer buf{ rig._chn_ptr_arr.data (), 2, false };
	rig._engine.process_dsp (buf, 2, 0, 0);
	for (int dir : { 0, 1 })
	{
		for (int chn : { 0, 1 })
		{
			EXPECT_EQ (e.get_level (dir, chn), 0.f) << dir << chn;
		}
	}
	EXPECT_EQ (e.get_level (2, 0), 0.f);
	EXPECT_EQ (e.get_level (0, 2), 0.f);
}

// The two channels of a stereo input are measured in one pass, a channel
// the modulation stage did not copy on its own: the displays must read the
// same bits either way, remainder frames included.
TEST (PluginEngine, InputLevelsMeasuredTogetherOrAloneAreTheSameBits)
{
	EngineRig rig_arr[2] = { { 2, 2, 48000 }, { 2, 2, 48000 } };
	NoiseGen noise;
	for (const int len : { 256, 37, 8, 1 })
	{
		for (int pos = 0; pos < len; ++pos)
		{
			const float x = noise (0.5f);
			const float y = noise (0.1f);
			for (auto &rig : rig_arr)
			{
				rig.chn (0)[pos] = x;
				rig.chn (1)[pos] = y;
			}
		}
		rig_arr[0].render (len);
		// Only channel 0 copied by the modulation stage: measured alone.
		PluginEngine &alone = rig_arr[1]._engine;
		HostBuffer buf{ rig_arr[1]._chn_ptr_arr.data (), 2, false };
		alone.process_values ();
		alone.apply_macros ();
		alone.process_modulation (buf.chn_arr, 1, len, 0);
		alone.process_dsp (buf, 2, len, 0);
		for (int chn : { 0, 1 })
		{
			const float a = rig_arr[0]._engine.get_level (PluginEngine::Dir_IN, chn);
			const float b = alone.get_level (PluginEngine::Dir_IN, chn);
			EXPECT_EQ (std::memcmp (&a, &b, sizeof (a)), 0) << len << " frames, channel " << chn;
			EXPECT_GT (a, 0.f);
		}
	}
}

// The filter stage reads the slice it is given: the modulation stage's copy
// only when that copy was of the same buffer, frame and length.
TEST (PluginEngine, FilterStageReadsItsOwnSliceOfTheInput)
{
	EngineRig rig (2, 2, 48000);
	std::vector<float> other (512, 0.5f);
	float *const other_ptr_arr[2] = { other.data (), other.data () + 256 };
	const HostBuffer other_buf{ other_ptr_arr, 2, false };
	HostBuffer buf{ rig._chn_ptr_arr.data (), 2, false };
	PluginEngine &e = rig._engine;
	struct Case
	{
		const HostBuffer *mod_buf;
		int mod_pos;
		int mod_len;
	};
	for (const Case c :
	     { Case{ &buf, 0, 128 }, Case{ &other_buf, 0, 128 }, Case{ &buf, 64, 128 }, Case{ &buf, 0, 64 } })
	{
		// The output replaces the input in place.
		std::fill (rig.chn (0), rig.chn (0) + 512, 0.125f);
		std::fill (rig.chn (1), rig.chn (1) + 512, 0.125f);
		e.process_modulation (c.mod_buf->chn_arr, 2, c.mod_len, c.mod_pos);
		buf.clear_flag = false;
		e.process_dsp (buf, 2, 128, 0);
		EXPECT_NEAR (e.get_level (PluginEngine::Dir_IN, 0), 0.125f, 1e-6) << c.mod_pos << " " << c.mod_len;
		EXPECT_NEAR (e.get_level (PluginEngine::Dir_IN, 1), 0.125f, 1e-6) << c.mod_pos << " " << c.mod_len;
	}
	// Without a modulation stage before it, as after one.
	std::fill (rig.chn (0), rig.chn (0) + 512, 0.125f);
	e.process_dsp (buf, 2, 128, 0);
	EXPECT_NEAR (e.get_level (PluginEngine::Dir_IN, 0), 0.125f, 1e-6);
}

TEST (PluginEngine, RendersEveryChannelLayout)
{
	const struct
	{
		int in;
		int out;
	} layout_arr[] = { { 2, 2 }, { 1, 1 }, { 1, 2 }, { 2, 1 } };
	for (const auto &layout : layout_arr)
	{
		EngineRig rig (layout.in, layout.out, 44100);
		rig.set_param (9, 16); // band count
		rig.set_param (3, 20); // band delay
		NoiseGen noise;
		for (int block = 0; block < 8; ++block)
		{
			for (int c = 0; c < rig._nbr_chn; ++c)
			{
				for (int pos = 0; pos < 1000; ++pos)
				{
					rig.chn (c)[pos] = (c < layout.in) ? noise (0.5f) : 0.f;
				}
			}
			rig.render (1000); // 3 full sub-blocks and one of 232 frames
		}
		for (int c = 0; c < layout.out; ++c)
		{
			const double level = rms (rig.chn (c), 1000);
			EXPECT_TRUE (std::isfinite (level)) << layout.in << "/" << layout.out;
			EXPECT_GT (level, 1e-3) << layout.in << "/" << layout.out << " chn " << c;
		}
		EXPECT_GT (rig._engine.get_level (PluginEngine::Dir_IN, 0), 0.f);
		if (layout.in == 1)
		{
			EXPECT_EQ (rig._engine.get_level (PluginEngine::Dir_IN, 1), 0.f);
		}
		if (layout.out == 1)
		{
			EXPECT_EQ (rig._engine.get_level (PluginEngine::Dir_OUT, 1), 0.f);
		}
	}
}

TEST (PluginEngine, SineLfoOnTheCutoffMovesTheSpectralCentroidAtItsRate)
{
	constexpr double fs = 48000;
	constexpr int win = 512;
	constexpr int nbr_win = 375; // 4 s
	constexpr double lfo_freq = 2;

	// Centroid over time of the output, with and without the connection.
	auto centroid_track = [&] (bool connect_flag)
	{
		EngineRig rig (2, 2, fs, win);
		rig.set_param (ParamIds::mod_id (0, LfoModuleDesc::Param_PERIOD_S), 1 / lfo_freq);
		ModulationConnection cnx{ ParamIds::mod_id (0, 0), 4, 1.0 };
		if (connect_flag)
		{
			rig._engine.add_modulation_connection (&cnx);
		}
		NoiseGen noise;
		std::vector<double> track;
		std::vector<std::complex<double>> twiddle (win);
		for (int pos = 0; pos < win; ++pos)
		{
			twiddle[pos] = std::polar (1.0, -2 * pi * pos / win);
		}
		std::vector<double> windowed (win);
		for (int w = 0; w < nbr_win; ++w)
		{
			for (int pos = 0; pos < win; ++pos)
			{
				rig.chn (0)[pos] = noise (0.25f);
				rig.chn (1)[pos] = rig.chn (0)[pos];
			}
			rig.render (win);
			for (int pos = 0; pos < win; ++pos)
			{
				windowed[pos] = (0.5 - 0.5 * std::cos (2 * pi * pos / win)) * rig.chn (0)[pos];
			}
			double num = 0;
			double den = 0;
			for (int bin = 1; bin < win / 2; ++bin)
			{
				std::complex<double> acc;
				for (int pos = 0; pos < win; ++pos)
				{
					acc += windowed[pos] * twiddle[(bin * pos) % win];
				}
				const double mag = std::abs (acc);
				num += mag * bin * fs / win;
				den += mag;
			}
			track.push_back (num / den);
		}
		return track;
	};
	// Amplitude of the track's component at freq.
	auto component = [&] (const std::vector<double> &track, double freq)
	{
		double mean = 0;
		for (double c : track)
		{
			mean += c;
		}
		mean /= track.size ();
		std::complex<double> acc;
		for (size_t w = 0; w < track.size (); ++w)
		{
			const double t = (w + 0.5) * win / fs;
			acc += (track[w] - mean) * std::polar (1.0, -2 * pi * freq * t);
		}
		return 2 * std::abs (acc) / track.size ();
	};

	const auto moving = centroid_track (true);
	const auto still = centroid_track (false);
	const double at_rate = component (moving, lfo_freq);
	EXPECT_GT (at_rate, 500); // Hz of centroid swing
	for (double other : { 0.75, 1.25, 3.25, 5.0 })
	{
		EXPECT_LT (component (moving, other), at_rate / 5) << other;
	}
	EXPECT_LT (component (still, lfo_freq), at_rate / 20);
}

// The onset detector runs only while some modulator plays its ADSR, from
// the sub-block whose events select it: an onset in that very sub-block
// starts the envelope.
TEST (PluginEngine, OnsetsAreDetectedOnlyWhileAnAdsrPlays)
{
	EngineRig rig (2, 2, 48000, 256);
	const EventGenerator &evtgen = rig._engine.use_event_generator ();
	rig.render (256);
	EXPECT_FALSE (evtgen.is_detecting ());

	rig.set_param (ParamIds::mod_id (5, LfoModuleDesc::Param_WAVEFORM), LfoModuleDesc::Waveform_ADSR);
	for (int c = 0; c < 2; ++c)
	{
		std::fill (rig.chn (c), rig.chn (c) + 256, 0.5f);
	}
	rig.render (256);
	EXPECT_TRUE (evtgen.is_detecting ());
	EXPECT_GT (rig._engine.use_modulator (5).get_output (0)->read (0), 0.5);

	rig.set_param (ParamIds::mod_id (5, LfoModuleDesc::Param_WAVEFORM), LfoModuleDesc::Waveform_MSQUARE);
	rig.render (256);
	EXPECT_FALSE (evtgen.is_detecting ());
}

TEST (PluginEngine, InputStepFiresAnAdsrConnectionWithinTheSameSubBlock)
{
	EngineRig rig (2, 2, 48000, 256);
	rig.set_param (ParamIds::mod_id (2, LfoModuleDesc::Param_WAVEFORM), LfoModuleDesc::Waveform_ADSR);
	ModulationConnection cnx{ ParamIds::mod_id (2, 0), 4, 1.0 };
	ASSERT_TRUE (rig._engine.add_modulation_connection (&cnx));
	const Output &adsr_out = *rig._engine.use_modulator (2).get_output (0);

	for (int block = 0; block < 4; ++block)
	{
		rig.render (256);
		EXPECT_EQ (adsr_out.read (0), 0.5) << block;
		EXPECT_NEAR (rig._engine.use_dsp_state_set ().get_nat (4), 1000, 0.01) << block;
	}

	// The step from silence to 0.5, on both channels.
	for (int c = 0; c < 2; ++c)
	{
		std::fill (rig.chn (c), rig.chn (c) + 256, 0.5f);
	}
	rig.render (256);
	EXPECT_GT (adsr_out.read (0), 0.5);
	EXPECT_GT (rig._engine.find_value (4)->get_mod (), 0);
	EXPECT_GT (rig._engine.use_dsp_state_set ().get_nat (4), 1000);
}

TEST (PluginEngine, RemovedConnectionLeavesTheDestinationAtItsBaseValue)
{
	EngineRig rig (2, 2, 48000, 256 * 20);
	ModulationConnection mod_cnx;
	MacroConnection macro_cnx;
	rig._engine.apply_modulation_change ({ &mod_cnx, ParamIds::mod_id (0, 0), 4, 0.5 });
	rig._engine.apply_macro_change ({ &macro_cnx, ParamIds::macro_val_id (1), 7, 0.3, {} });
	rig._engine.find_value (ParamIds::macro_val_id (1))->set_val (1);
	rig.render (256 * 20);
	EXPECT_NE (rig._engine.use_dsp_state_set ().get_nat (4), 1000.0);
	EXPECT_NEAR (rig._engine.use_dsp_state_set ().get_nat (7), 0.8, 1e-6);

	rig._engine.apply_modulation_change ({ &mod_cnx, ParamIds::mod_id (0, 0), 4, 0 });
	rig._engine.apply_macro_change ({ &macro_cnx, ParamIds::macro_val_id (1), 7, 0, {} });
	rig.render (256);
	EXPECT_NEAR (rig._engine.use_dsp_state_set ().get_nat (4), 1000, 0.01);
	EXPECT_NEAR (rig._engine.use_dsp_state_set ().get_nat (7), 0.5, 1e-6);
}

TEST (PluginEngine, PreparingAgainForAnotherLayoutKeepsConnectionsWorking)
{
	// Without the macros: the Tone macro can reach 1 (bands only), and at
	// low rates no band fits, which is silence by design.
	EngineRig rig (2, 2, 48000);
	HeavyPatch patch;
	patch.apply (rig._engine, false);
	NoiseGen noise;
	const struct
	{
		int in;
		int out;
		double fs;
	} step_arr[] = { { 2, 2, 48000 }, { 1, 2, 44100 }, { 1, 1, 96000 }, { 2, 2, 22050 } };
	for (const auto &step : step_arr)
	{
		int latency = -1;
		rig._engine.prepare (step.in, step.out, step.fs, 256, latency);
		for (int block = 0; block < 10; ++block)
		{
			for (int c = 0; c < 2; ++c)
			{
				for (int pos = 0; pos < 600; ++pos)
				{
					rig.chn (c)[pos] = (c < step.in) ? noise (0.3f) : 0.f;
				}
			}
			rig.render (600);
		}
		for (int c = 0; c < step.out; ++c)
		{
			const double level = rms (rig.chn (c), 600);
			EXPECT_TRUE (std::isfinite (level)) << step.in << "/" << step.out;
			EXPECT_GT (level, 1e-3) << step.in << "/" << step.out;
		}
		EXPECT_NE (rig._engine.find_value (CindraveDesc::Param_CUTOFF)->get_mod (), 0);
	}
}

// A connection posts its destination at every sub-block, mostly with the
// value the modulator holds already, and the engine leaves such repeats out
// when nothing would come of them. Whatever modulator 0 is doing, leaving
// them out must change nothing: its twin, which gets a second post at every
// block (so that no repeat is left out), must put out the same bits.
TEST (PluginEngine, RepeatedConnectionValuesLeftOutChangeNoModulatorOutput)
{
	using Desc = LfoModuleDesc;
	const auto id = [] (int k) { return ParamIds::mod_id (0, k); };
	struct Move
	{
		int block;
		int k;
		double nat;
	};
	const struct
	{
		const char *what;
		int macro_k; // the macro's destination, held still
		std::vector<Move> move_arr;
	} case_arr[] = {
		// The steps set while the envelope plays wait for the next notice,
		// which may be a repeat: the smoothing follows them meanwhile.
		{ "steps behind an envelope",
		  Desc::Param_SMOOTH,
		  { { 0, Desc::Param_WAVEFORM, Desc::Waveform_STEP_SEQ },
		    { 0, Desc::Param_NBR_STEPS, 4 },
		    { 0, Desc::Param_STEP_BEG + 1, 0.8 },
		    { 40, Desc::Param_WAVEFORM, Desc::Waveform_ADSR },
		    { 40, Desc::Param_STEP_BEG + 2, -0.7 },
		    { 140, Desc::Param_WAVEFORM, Desc::Waveform_STEP_SEQ } } },
		// Setting the period restarts the count to the next chaos burst,
		// which stays where it was when the chaos is turned off.
		{ "period under chaos",
		  Desc::Param_PERIOD_S,
		  { { 0, Desc::Param_PERIOD_S, 0.01 }, { 0, Desc::Param_CHAOS, 0.7 }, { 200, Desc::Param_CHAOS, 0 } } },
		// Setting the phase offset restarts the phase.
		{ "phase offset", Desc::Param_PHASE_OFS, {} },
	};
	for (const auto &c : case_arr)
	{
		constexpr int block_len = 32;
		EngineRig rig_arr[2] = { { 2, 2, 48000, block_len }, { 2, 2, 48000, block_len } };
		MacroConnection macro_arr[2];
		for (int r = 0; r < 2; ++r)
		{
			PluginEngine &engine = rig_arr[r]._engine;
			engine.find_value (ParamIds::macro_val_id (0))->set_val (0.5);
			macro_arr[r].src_id = ParamIds::macro_val_id (0);
			macro_arr[r].dst_id = id (c.macro_k);
			macro_arr[r].amount = 0.2;
			ASSERT_TRUE (engine.add_macro_connection (&macro_arr[r]));
			rig_arr[r].set_param (id (Desc::Param_PERIOD_S), 0.05);
			rig_arr[r].set_param (id (Desc::Param_SMOOTH), 0.3);
		}

		NoiseGen noise;
		for (int block = 0; block < 240; ++block)
		{
			for (int pos = 0; pos < block_len; ++pos)
			{
				const float x = noise ((block % 50 < 5) ? 0.5f : 0.01f);
				for (auto &rig : rig_arr)
				{
					rig.chn (0)[pos] = x;
					rig.chn (1)[pos] = x;
				}
			}
			for (auto &rig : rig_arr)
			{
				for (const auto &move : c.move_arr)
				{
					if (move.block == block)
					{
						rig.set_param (id (move.k), move.nat);
					}
				}
			}
			// The twin's second post: a setting the modulator does not read.
			const int beats_id = id (Desc::Param_PERIOD_BEATS);
			rig_arr[1].set_param (beats_id, rig_arr[1]._engine.find_value (beats_id)->get_val ());
			for (auto &rig : rig_arr)
			{
				rig.render (block_len);
			}

			for (int out = 0; out < 2; ++out)
			{
				const double a = rig_arr[0]._engine.use_modulator (0).get_output (out)->read ();
				const double b = rig_arr[1]._engine.use_modulator (0).get_output (out)->read ();
				ASSERT_EQ (a, b) << c.what << ", block " << block << ", output " << out;
			}
		}
	}
}

// A connection that posts a filter parameter the value its state holds
// tells the state's observers without an event. That must come to the same
// as the event, also while the filter's smoothers glide towards a cutoff set
// by the host: the twin gets an earlier event for every connected filter
// parameter at every block, so that every connection posts as an event,
// and must put out the same bits and hold the same states.
TEST (PluginEngine, HeldFilterValuesToldWithoutEventsRenderTheSameBits)
{
	using Desc = LfoModuleDesc;
	const struct
	{
		const char *what;
		bool heavy_flag;
	} case_arr[] = { { "heavy patch", true }, { "steps on the resonance alone", false } };
	for (const auto &c : case_arr)
	{
		constexpr int block_len = 32;
		EngineRig rig_arr[2] = { { 2, 2, 48000, block_len }, { 2, 2, 48000, block_len } };
		HeavyPatch heavy_arr[2];
		ModulationConnection steps_arr[2];
		std::vector<int> dst_arr;
		for (int r = 0; r < 2; ++r)
		{
			PluginEngine &engine = rig_arr[r]._engine;
			if (c.heavy_flag)
			{
				heavy_arr[r].apply (engine, false);
			}
			else
			{
				const auto id = [] (int k) { return ParamIds::mod_id (0, k); };
				rig_arr[r].set_param (id (Desc::Param_WAVEFORM), Desc::Waveform_STEP_SEQ);
				rig_arr[r].set_param (id (Desc::Param_NBR_STEPS), 3);
				rig_arr[r].set_param (id (Desc::Param_STEP_BEG + 1), 0.8);
				rig_arr[r].set_param (id (Desc::Param_STEP_BEG + 2), -0.5);
				rig_arr[r].set_param (id (Desc::Param_PERIOD_S), 0.15);
				steps_arr[r] = { ParamIds::mod_id (0, 0), CindraveDesc::Param_RESO, 0.4 };
				ASSERT_TRUE (engine.add_modulation_connection (&steps_arr[r]));
			}
		}
		for (const auto &entry : rig_arr[0]._engine.use_modulation_set ())
		{
			if (ParamIds::is_dsp (entry.dst_id))
			{
				dst_arr.push_back (entry.dst_id);
			}
		}
		ASSERT_FALSE (dst_arr.empty ());

		NoiseGen noise;
		int nbr_repeat = 0;
		std::vector<double> last_sum_arr (dst_arr.size (), -1);
		for (int block = 0; block < 400; ++block)
		{
			for (int pos = 0; pos < block_len; ++pos)
			{
				const float x = noise (0.3f);
				const float y = noise (0.3f);
				for (auto &rig : rig_arr)
				{
					rig.chn (0)[pos] = x;
					rig.chn (1)[pos] = y;
				}
			}
			if (block % 45 == 5)
			{
				for (auto &rig : rig_arr)
				{
					rig.set_param (CindraveDesc::Param_CUTOFF, 300 + 97 * (block % 13));
				}
			}
			for (const int id : dst_arr)
			{
				PluginEngine &twin = rig_arr[1]._engine;
				twin.post_param (id, twin.find_value (id)->get_val ());
			}
			for (auto &rig : rig_arr)
			{
				rig.render (block_len);
			}

			for (int chn = 0; chn < 2; ++chn)
			{
				ASSERT_EQ (std::memcmp (rig_arr[0].chn (chn), rig_arr[1].chn (chn), sizeof (float) * block_len), 0)
				    << c.what << ", block " << block << ", channel " << chn;
				ASSERT_EQ (rig_arr[0]._engine.get_level (PluginEngine::Dir_OUT, chn),
				           rig_arr[1]._engine.get_level (PluginEngine::Dir_OUT, chn));
			}
			for (int index = 0; index < CindraveDesc::Param_NBR_ELT; ++index)
			{
				ASSERT_EQ (rig_arr[0]._engine.use_dsp_state_set ().use_state (index).get_current (),
				           rig_arr[1]._engine.use_dsp_state_set ().use_state (index).get_current ())
				    << c.what << ", block " << block << ", state " << index;
			}
			for (std::size_t d = 0; d < dst_arr.size (); ++d)
			{
				const double sum = rig_arr[0]._engine.find_value (dst_arr[d])->get_mod ();
				nbr_repeat += (sum == last_sum_arr[d]) ? 1 : 0;
				last_sum_arr[d] = sum;
			}
		}
		// The case held values at many blocks, while the cutoff glided.
		EXPECT_GT (nbr_repeat, 100) << c.what;
	}
}

// While nothing reaches a modulator, a sub-block only runs its LFO and the
// envelope that plays; a change to an envelope's setting must still reach
// the envelope at once. Twin 0 gets the setting long before, twin 1 later,
// while the modulator runs on its own: from then on both must put out the
// same bits. Behind an LFO, the ADSR then starts on an onset in the very
// sub-block that selects it.
TEST (PluginEngine, EnvelopeSettingsChangedWhileNothingElseMovesReachTheEnvelope)
{
	using Desc = LfoModuleDesc;
	const struct
	{
		const char *what;
		int waveform;  // at the start
		int k;         // the setting
		double nat;    // its new value
		int switch_to; // the waveform selected at block 20, or -1
	} case_arr[] = {
		{ "ADSR attack behind an LFO", Desc::Waveform_SINE, Desc::Param_ADSR_ATK_S, 0.2, Desc::Waveform_ADSR },
		{ "ADSR gain while it plays", Desc::Waveform_ADSR, Desc::Param_ADSR_GAIN, 0.25, -1 },
		{ "follower gain while it plays", Desc::Waveform_ENV_FOLLOWER, Desc::Param_EF_GAIN, 0.25, -1 },
	};
	for (const auto &c : case_arr)
	{
		constexpr int block_len = 256;
		constexpr int change_block = 5;
		EngineRig rig_arr[2] = { { 2, 2, 48000, block_len }, { 2, 2, 48000, block_len } };
		for (auto &rig : rig_arr)
		{
			rig.set_param (ParamIds::mod_id (0, Desc::Param_WAVEFORM), c.waveform);
		}
		rig_arr[0].set_param (ParamIds::mod_id (0, c.k), c.nat);
		const Output &out_0 = *rig_arr[0]._engine.use_modulator (0).get_output (0);
		const Output &out_1 = *rig_arr[1]._engine.use_modulator (0).get_output (0);
		for (int block = 0; block < 30; ++block)
		{
			if (block == change_block)
			{
				rig_arr[1].set_param (ParamIds::mod_id (0, c.k), c.nat);
			}
			// Silence, then a step to 0.5 at block 20: an onset there.
			const float x = (block >= 20) ? 0.5f : 0.f;
			for (auto &rig : rig_arr)
			{
				std::fill (rig.chn (0), rig.chn (0) + block_len, x);
				std::fill (rig.chn (1), rig.chn (1) + block_len, x);
			}
			for (auto &rig : rig_arr)
			{
				if (block == 20 && c.switch_to >= 0)
				{
					rig.set_param (ParamIds::mod_id (0, Desc::Param_WAVEFORM), c.switch_to);
				}
				rig.render (block_len);
			}
			if (block >= change_block)
			{
				ASSERT_EQ (out_0.read (), out_1.read ()) << c.what << ", block " << block;
			}
		}
		// The envelope moved: an attack or the follower's level.
		EXPECT_GT (out_0.read (), 0.52) << c.what;
	}
}
