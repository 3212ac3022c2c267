#include "ModTestHost.h"

#include "engine/desc/LfoModuleDesc.h"
#include "engine/desc/ParamIds.h"
#include "engine/mod/AdsrGenerator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{

using Desc = LfoModuleDesc;

const std::vector<float> silence (256, 0.f);

// Runs nbr_spl frames of silence in blocks of at most blk_len (one empty
// block for 0).
void run (ModTestHost &host, int nbr_spl, int blk_len = 256)
{
	int pos = 0;
	do
	{
		const int len = std::min (blk_len, nbr_spl - pos);
		host.process (silence.data (), len);
		pos += len;
	} while (pos < nbr_spl);
}

EventGenerator::Listener &adsr_listener (ModTestHost &host, int m)
{
	return const_cast<EnvAdsr &> (host.mods[std::size_t (m)]->use_env_adsr ());
}

int adsr_stage (const ModTestHost &host, int m)
{
	return host.mods[std::size_t (m)]->use_env_adsr ().use_generator ().get_stage ();
}

} // namespace

TEST (PluginModulator, EightModulatorsShareOneSetAndReadBackEveryDefault)
{
	ModTestHost host;
	ASSERT_EQ (host.state_set.get_nbr_param (), ParamIds::_nbr_mod * ParamIds::_mod_nbr_param);
	for (int m = 0; m < ParamIds::_nbr_mod; ++m)
	{
		for (int k = 0; k < ParamIds::_mod_nbr_param; ++k)
		{
			const int index = m * ParamIds::_mod_nbr_param + k;
			const double def = Desc::get_default (k);
			EXPECT_NEAR (host.state_set.get_nat_target (index), def, 1e-9 * std::max (1.0, def))
			    << "m " << m << " k " << k;
			EXPECT_NEAR (host.mods[std::size_t (m)]->get_param_val (index),
			             host.desc.use_desc_set ().use_desc (0, index).conv_nat_to_nrm (def), 1e-9);
		}
	}
	// A few entries straight from the table.
	EXPECT_NEAR (host.state_set.get_nat_target (Desc::Param_PERIOD_BEATS), 14, 1e-9);
	EXPECT_NEAR (host.state_set.get_nat_target (74 * 3 + Desc::Param_UNUSED), 120, 1e-9);
	EXPECT_NEAR (host.state_set.get_nat_target (74 * 7 + Desc::Param_EF_ATK_BEATS), 1.0 / 64, 1e-12);
	EXPECT_NEAR (host.state_set.get_nat_target (74 * 5 + Desc::Param_ADSR_SUS_LVL), 0.5, 1e-12);
	EXPECT_NEAR (host.state_set.get_nat_target (74 * 1 + Desc::Param_NBR_STEPS), 2, 1e-12);
}

TEST (PluginModulator, RegistersItsOutputsUnderItsIds)
{
	ModTestHost host;
	ASSERT_EQ (host.monitor_map.size (), 16u);
	ASSERT_EQ (host.mod_source_map.size (), 8u);
	for (int m = 0; m < ParamIds::_nbr_mod; ++m)
	{
		const int id = 15 + 74 * m;
		EXPECT_EQ (host.monitor_map.at (id), host.mods[std::size_t (m)]->get_output (0));
		EXPECT_EQ (host.mod_source_map.at (id), host.mods[std::size_t (m)]->get_output (0));
		EXPECT_EQ (host.monitor_map.at (30 + 74 * m), host.mods[std::size_t (m)]->get_output (1));
	}
	EXPECT_EQ (host.mods[0]->get_nbr_inputs (), 0);
	EXPECT_EQ (host.mods[0]->get_state (), 0);
}

TEST (PluginModulator, SineOutputFollowsThePhase)
{
	ModTestHost host (1);
	host.prepare (44100);
	EXPECT_EQ (host.mods[0]->get_state (), 1);
	host.settle ();
	EXPECT_NEAR (host.out (0, 1), 1 / 44100.0, 1e-12);
	int frame = 1;
	for (int blk = 0; blk < 200; ++blk)
	{
		run (host, 256);
		frame += 256;
		const double p = std::fmod (frame / 44100.0, 1.0);
		ASSERT_NEAR (host.out (0, 1), p, 1e-9) << frame;
		ASSERT_NEAR (host.out (0, 0), (std::sin (2 * M_PI * p) + 1) / 2, 0.001) << frame;
	}
}

TEST (PluginModulator, ParametersReachTheLfo)
{
	ModTestHost host (2);
	host.prepare (48000);
	host.settle ();
	host.post (1, Desc::Param_WAVEFORM, Desc::Waveform_SAW);
	host.post (1, Desc::Param_PERIOD_S, 0.5);
	host.post (1, Desc::Param_LFO_GAIN, 0.5);
	host.post (1, Desc::Param_PHASE_OFS, 0.25);
	run (host, 240);
	// The saw started at 0.25 and ran 240 frames of a 24000-frame period.
	// (Events carry single-precision values.)
	EXPECT_NEAR (host.out (1, 1), 0.26, 1e-6);
	EXPECT_NEAR (host.out (1, 0), ((2 * 0.26 - 1) * 0.5 + 1) / 2, 1e-6);
	// Modulator 0 saw the events of modulator 1 but kept its own values.
	EXPECT_NEAR (host.out (0, 1), 241 / 48000.0, 1e-9);

	// Transport sync: back to the phase offset plus the position.
	host.mods[1]->set_position (12000);
	run (host, 0);
	EXPECT_NEAR (host.out (1, 1), 0.75, 1e-6);
}

TEST (PluginModulator, AdsrWaveformMapsTheEnvelopeWhileOutput1ShowsThePhase)
{
	ModTestHost host (1);
	host.evtgen_flag = false;
	host.prepare (44100);
	host.post (0, Desc::Param_WAVEFORM, Desc::Waveform_ADSR);
	host.settle ();
	EXPECT_EQ (host.mods[0]->get_waveform (), Desc::Waveform_ADSR);
	EXPECT_EQ (host.out (0, 0), 0.5);

	adsr_listener (host, 0).on_trigger (1);
	int frame = 0;
	auto run_to = [&] (int end)
	{
		while (frame < end)
		{
			run (host, 1, 1);
			++frame;
		}
	};
	run_to (440);
	EXPECT_LT (host.out (0, 0), 1.0);
	run_to (441);
	EXPECT_EQ (host.out (0, 0), 1.0);
	run_to (441 + 4410);
	EXPECT_EQ (host.out (0, 0), 0.75);
	run_to (441 + 4410 + 44100);
	EXPECT_EQ (host.out (0, 0), 0.75);
	EXPECT_EQ (adsr_stage (host, 0), AdsrGenerator::Stage_RELEASE);
	run_to (441 + 4410 + 44100 + 11024);
	EXPECT_GT (host.out (0, 0), 0.5);
	run_to (441 + 4410 + 44100 + 11025);
	EXPECT_EQ (host.out (0, 0), 0.5);
	EXPECT_EQ (adsr_stage (host, 0), AdsrGenerator::Stage_IDLE);

	// The LFO kept running underneath.
	EXPECT_NEAR (host.out (0, 1), std::fmod ((1 + frame) / 44100.0, 1.0), 1e-9);
	EXPECT_EQ (host.mods[0]->use_lfo ().get_waveform (), Desc::Waveform_SINE);
}

TEST (PluginModulator, AdsrStartsOnlyOnAChangedTrigger)
{
	struct Case
	{
		std::vector<float> trig;
		int stage_at_500;
	};
	const Case cases[] = {
		{ { 1, 1, 0, 0, 0 }, AdsrGenerator::Stage_DECAY },  // one attack
		{ { 1, 0, 1, 0, 0 }, AdsrGenerator::Stage_ATTACK }, // restarted at 200
		{ { 1, -1, 0, 0, 0 }, AdsrGenerator::Stage_DECAY }, // release ignored
	};
	for (const auto &c : cases)
	{
		ModTestHost host (1);
		host.evtgen_flag = false;
		host.prepare (44100);
		host.post (0, Desc::Param_WAVEFORM, Desc::Waveform_ADSR);
		host.settle ();
		for (float t : c.trig)
		{
			adsr_listener (host, 0).on_trigger (t);
			run (host, 100, 100);
		}
		EXPECT_EQ (adsr_stage (host, 0), c.stage_at_500);
	}
}

TEST (PluginModulator, EventGeneratorOnsetStartsEveryAdsr)
{
	ModTestHost host;
	host.prepare (44100);
	for (int m = 0; m < ParamIds::_nbr_mod; ++m)
	{
		host.post (m, Desc::Param_WAVEFORM, Desc::Waveform_ADSR);
	}
	run (host, 2560);
	const std::vector<float> loud (256, 0.5f);
	host.process (loud.data (), 256);
	for (int m = 0; m < ParamIds::_nbr_mod; ++m)
	{
		EXPECT_EQ (adsr_stage (host, m), AdsrGenerator::Stage_ATTACK) << m;
	}
}

// An envelope runs only while its modulator's output plays it: an onset
// leaves the ADSR of an LFO at rest, and the follower of an LFO reads
// nothing. Played again, each starts from rest: the ADSR at the next onset,
// the follower with the signal.
TEST (PluginModulator, EnvelopesRunOnlyWhileTheirWaveformPlays)
{
	ModTestHost host (2);
	host.evtgen_flag = false;
	host.prepare (44100);
	host.post (1, Desc::Param_WAVEFORM, Desc::Waveform_ADSR);
	host.settle ();
	const std::vector<float> loud (256, 0.5f);
	const auto follower_val = [&host] { return host.mods[0]->use_env_follower ().get_val (); };

	for (const auto m : { 0, 1 })
	{
		adsr_listener (host, m).on_trigger (1);
	}
	host.process (loud.data (), 256);
	EXPECT_EQ (adsr_stage (host, 0), AdsrGenerator::Stage_IDLE);
	EXPECT_EQ (adsr_stage (host, 1), AdsrGenerator::Stage_ATTACK);
	EXPECT_EQ (follower_val (), 0);

	// An onset while the ADSR rests is not kept for later.
	host.post (0, Desc::Param_WAVEFORM, Desc::Waveform_ADSR);
	host.process (loud.data (), 256);
	EXPECT_EQ (adsr_stage (host, 0), AdsrGenerator::Stage_IDLE);
	adsr_listener (host, 0).on_trigger (0);
	host.process (loud.data (), 256);
	adsr_listener (host, 0).on_trigger (1);
	host.process (loud.data (), 256);
	EXPECT_EQ (adsr_stage (host, 0), AdsrGenerator::Stage_ATTACK);

	host.post (0, Desc::Param_WAVEFORM, Desc::Waveform_ENV_FOLLOWER);
	host.process (loud.data (), 256);
	EXPECT_GT (follower_val (), 0.3f);
	host.post (0, Desc::Param_WAVEFORM, 0);
	host.process (silence.data (), 256);
	const float held = follower_val ();
	EXPECT_GT (held, 0.3f);
	host.process (silence.data (), 2560 / 10);
	EXPECT_EQ (follower_val (), held);

	// Played again in silence, the follower starts from rest, not from
	// what it held.
	host.post (0, Desc::Param_WAVEFORM, Desc::Waveform_ENV_FOLLOWER);
	host.process (silence.data (), 256);
	EXPECT_EQ (follower_val (), 0);
}

// An onset told while the ADSR envelope rests behind the other waveforms,
// in blocks with nothing else to do, is not kept for when it plays.
TEST (PluginModulator, OnsetToldInCalmBlocksWhileTheAdsrRestsIsNotKept)
{
	for (const int waveform : { int (Desc::Waveform_SINE), int (Desc::Waveform_ENV_FOLLOWER) })
	{
		ModTestHost host (1);
		host.evtgen_flag = false;
		host.prepare (44100);
		host.post (0, Desc::Param_WAVEFORM, waveform);
		run (host, 256 * 4);
		adsr_listener (host, 0).on_trigger (1);
		run (host, 256 * 2);
		host.post (0, Desc::Param_WAVEFORM, Desc::Waveform_ADSR);
		run (host, 256 * 2);
		EXPECT_EQ (adsr_stage (host, 0), AdsrGenerator::Stage_IDLE) << waveform;
	}
}

TEST (PluginModulator, FollowerWaveformOffsetsTheEnvelopeByAHalf)
{
	ModTestHost host (1);
	host.prepare (44100);
	host.post (0, Desc::Param_WAVEFORM, Desc::Waveform_ENV_FOLLOWER);
	host.settle ();
	std::vector<float> buf (256);
	int pos = 0;
	for (int blk = 0; blk < 44100 / 256; ++blk)
	{
		for (auto &x : buf)
		{
			x = float (std::sin (2 * M_PI * 200 * pos / 44100));
			++pos;
		}
		host.process (buf.data (), 256);
	}
	// Full-scale sine: the follower sits near 1, and nothing clamps.
	EXPECT_NEAR (host.out (0, 0), 1.5, 0.005);
	EXPECT_NEAR (host.out (0, 1), std::fmod ((pos + 1) / 44100.0, 1.0), 1e-9);

	host.post (0, Desc::Param_EF_GAIN, 0.5);
	host.process (buf.data (), 256);
	EXPECT_NEAR (host.out (0, 0), 1.0, 0.005);
}

TEST (PluginModulator, StepChangesWaitWhileAnEnvelopeIsSelected)
{
	ModTestHost host (1);
	host.prepare (44100);
	host.post (0, Desc::Param_WAVEFORM, Desc::Waveform_ADSR);
	run (host, 256);
	host.post (0, Desc::Param_NBR_STEPS, 8);
	host.post (0, Desc::Param_STEP_BEG + 3, 0.5);
	run (host, 256);
	const OscStepSeq &seq = host.mods[0]->use_lfo ().get_step_seq ();
	EXPECT_EQ (seq.get_nbr_steps (), 2);
	EXPECT_EQ (seq.get_step (3), 0.f);

	// An update that is cut short again (the envelope follower) still waits.
	host.post (0, Desc::Param_WAVEFORM, Desc::Waveform_ENV_FOLLOWER);
	run (host, 256);
	EXPECT_EQ (seq.get_nbr_steps (), 2);

	// Leaving the envelopes applies them.
	host.post (0, Desc::Param_WAVEFORM, Desc::Waveform_STEP_SEQ);
	run (host, 256);
	EXPECT_EQ (seq.get_nbr_steps (), 8);
	EXPECT_NEAR (seq.get_step (3), 0.5f, 1e-6);
}

TEST (PluginModulator, WaveformChangeKeepsThePhase)
{
	ModTestHost host (1);
	host.prepare (44100);
	host.settle ();
	run (host, 13229); // phase 0.3
	host.post (0, Desc::Param_WAVEFORM, Desc::Waveform_SAW);
	run (host, 0);
	EXPECT_EQ (host.mods[0]->use_lfo ().get_waveform (), Desc::Waveform_SAW);
	EXPECT_NEAR (host.out (0, 1), 0.3, 1e-9);
	EXPECT_NEAR (host.out (0, 0), 0.3, 1e-9); // (2p - 1 + 1) / 2
}

TEST (PluginModulator, EveryWaveformAndSettingStaysFiniteAndBounded)
{
	ModTestHost host;
	host.prepare (96000);
	for (int m = 0; m < ParamIds::_nbr_mod; ++m)
	{
		host.post (m, Desc::Param_CHAOS, 1.0 - m * 0.1);
		host.post (m, Desc::Param_SNH, m * 0.1);
		host.post (m, Desc::Param_SMOOTH, m * 0.05);
		host.post (m, Desc::Param_PH_DIST_AMT, m / 7.0);
		host.post (m, Desc::Param_PERIOD_S, 0.01 * (m + 1));
		host.post (m, Desc::Param_VAR_TIME, m / 7.0);
		host.post (m, Desc::Param_VAR_SHAPE, 1 - m / 7.0);
		host.post (m, Desc::Param_POLARITY, m & 1);
	}
	for (int w = 0; w < Desc::Waveform_NBR_ELT; ++w)
	{
		for (int m = 0; m < ParamIds::_nbr_mod; ++m)
		{
			host.post (m, Desc::Param_WAVEFORM, w);
		}
		for (int blk = 0; blk < 100; ++blk)
		{
			run (host, 256);
			for (int m = 0; m < ParamIds::_nbr_mod; ++m)
			{
				const double v = host.out (m, 0);
				const double p = host.out (m, 1);
				ASSERT_TRUE (std::isfinite (v)) << w << " " << m;
				// Filtered noise is scaled to a steady RMS, not to a peak.
				const double lim = (w == Desc::Waveform_NOISE_FLT1 || w == Desc::Waveform_NOISE_FLT2) ? 5 : 0.01;
				ASSERT_GE (v, -lim) << w << " " << m;
				ASSERT_LE (v, 1 + lim) << w << " " << m;
				ASSERT_GE (p, 0.0) << w << " " << m;
				ASSERT_LT (p, 1.0) << w << " " << m;
			}
		}
	}
}

// The engine leaves out a repeated value only if the modulator says that
// telling it would change nothing; steps waiting behind an envelope would
// be taken by any notice, however long they have waited.
TEST (PluginModulator, RepeatIsRefusedWhileStepsWaitBehindAnEnvelope)
{
	ModTestHost host (1);
	host.prepare (44100);
	host.settle ();
	host.post (0, Desc::Param_WAVEFORM, Desc::Waveform_STEP_SEQ);
	run (host, 256 * 4);
	EXPECT_TRUE (host.mods[0]->accepts_repeat (Desc::Param_SMOOTH));

	host.post (0, Desc::Param_WAVEFORM, Desc::Waveform_ADSR);
	host.post (0, Desc::Param_STEP_BEG + 3, 0.5);
	run (host, 256 * 4);
	EXPECT_EQ (host.mods[0]->use_lfo ().get_step_seq ().get_step (3), 0.f);
	EXPECT_FALSE (host.mods[0]->accepts_repeat (Desc::Param_SMOOTH));
}
