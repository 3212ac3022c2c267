// The built plug-in rendering host blocks at 48 kHz stereo through JUCE's
// hosting code, in the engine benchmark's three patches; the block size is
// the test host's --block-size option (512 frames by default). The
// "x_realtime" counter is the real-time factor: seconds of audio rendered per
// second of processing; the engine's own figure is cindravel_bench's.

#include "PluginRenderBench.h"

#include "PluginUnderTest.h"
#include "StateHelpers.h"

#include "engine/desc/CindraveDesc.h"
#include "engine/desc/LfoModuleDesc.h"
#include "engine/desc/ParamIds.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace
{

constexpr double fs = 48000;
// Not const so set_block_size can change it before the benchmarks run; each render reads it once,
// when loading the plug-in and sizing its buffers.
int block_len = 512;

enum class Patch
{
	DEFAULTS,
	HEAVY,
	HEAVY_MACROS
};

// 16 bands with delay, saturation after the mix, eight modulators of
// different shapes connected, and optionally the four macros.
juce::String make_heavy_state (const juce::String &base, bool macro_flag)
{
	using namespace TestHost;
	// Each with_values call returns the state text with the listed ids set, so the text is
	// threaded through every call.
	juce::String text = with_values (base, { { CindraveDesc::Param_BAND_COUNT, 16 },
	                                         { CindraveDesc::Param_BAND_DELAY, 20 },
	                                         { CindraveDesc::Param_ROUTING, CindraveDesc::Routing_POST },
	                                         { CindraveDesc::Param_DISTO_GAIN, 4 },
	                                         { CindraveDesc::Param_BAND_WIDTH, 1.5 } });
	// Modulator m gets waveform wave_arr[m] and destination dst_arr[m]; the last two destinations
	// are modulator 1's period and modulator 2's gain, so modulators also feed other modulators.
	const int wave_arr[8] = { 0, 1, 3, 7, 8, 10, 11, 12 };
	const int dst_arr[8] = { CindraveDesc::Param_CUTOFF,
		                     CindraveDesc::Param_BAND_DELAY,
		                     CindraveDesc::Param_BAND_WIDTH,
		                     CindraveDesc::Param_RESO,
		                     CindraveDesc::Param_TONE,
		                     CindraveDesc::Param_DISTO_GAIN,
		                     ParamIds::mod_id (1, LfoModuleDesc::Param_PERIOD_S),
		                     ParamIds::mod_id (2, LfoModuleDesc::Param_LFO_GAIN) };
	juce::Array<juce::var> mod_arr;
	for (int m = 0; m < 8; ++m)
	{
		// Periods rise by 0.07 s per modulator, from 0.1 s at m = 0 to 0.59 s at m = 7, and the
		// third make_modulation argument from 0.3 to 0.65.
		text = with_values (text, { { ParamIds::mod_id (m, LfoModuleDesc::Param_WAVEFORM), wave_arr[m] },
		                            { ParamIds::mod_id (m, LfoModuleDesc::Param_PERIOD_S), 0.1 + 0.07 * m } });
		mod_arr.add (TestHost::make_modulation (m, dst_arr[m], 0.3 + 0.05 * m));
	}
	text = with_settings_member (text, "modulations", mod_arr);
	if (macro_flag)
	{
		const int macro_dst_arr[4] = { CindraveDesc::Param_CUTOFF, CindraveDesc::Param_TONE,
			                           ParamIds::mod_id (0, LfoModuleDesc::Param_PERIOD_S),
			                           ParamIds::mod_id (3, LfoModuleDesc::Param_SMOOTH) };
		juce::Array<juce::var> macro_arr;
		for (int k = 0; k < 4; ++k)
		{
			// Macro k is set to 0.3, 0.5, 0.7, 0.9 for k = 0 ... 3, and the third make_macro
			// argument runs 0.5, 0.25, 0, -0.25.
			text = with_values (text, { { ParamIds::macro_val_id (k), 0.3 + 0.2 * k } });
			juce::var cnx = TestHost::make_macro (k, macro_dst_arr[k], 0.5 - 0.25 * k);
			// Every connection gets curve type k + 1 (1 to 4) and a 0.1 ... 0.9 range.
			cnx.getDynamicObject ()->setProperty ("curve_type", k + 1);
			cnx.getDynamicObject ()->setProperty ("curve_min", 0.1);
			cnx.getDynamicObject ()->setProperty ("curve_max", 0.9);
			macro_arr.add (cnx);
		}
		text = with_settings_member (text, "macros", macro_arr);
	}
	return text;
}

void render (benchmark::State &state, Patch patch_type)
{
	TestHost::FreshHome home;
	auto plugin_uptr = TestHost::load_plugin (fs, block_len);
	if (plugin_uptr == nullptr)
	{
		// SkipWithError requires returning before entering the state loop, which the return below
		// does.
		state.SkipWithError ("the plug-in did not load");
		return;
	}
	if (patch_type != Patch::DEFAULTS)
	{
		// The heavy patch is made by editing the plug-in's current state text and loading the
		// result back.
		TestHost::set_state_text (*plugin_uptr, make_heavy_state (TestHost::get_state_text (*plugin_uptr),
		                                                          patch_type == Patch::HEAVY_MACROS));
	}

	// 64 blocks of noise are prepared once and the loop cycles through them, so no noise is
	// generated inside the timed loop; at 512 frames that is 32768 frames per channel.
	constexpr int nbr_blocks = 64;
	const auto src = TestHost::make_noise (2, nbr_blocks * block_len, 5);
	juce::AudioBuffer<float> buf (2, block_len);
	juce::MidiBuffer midi;
	int block = 0;
	for (auto _ : state)
	{
		for (int c = 0; c < 2; ++c)
		{
			// The buffer is refilled every block because processBlock works in place and would
			// otherwise be fed its own output.
			buf.copyFrom (c, 0, src, c, block * block_len, block_len);
		}
		// Cleared each block because processBlock takes the MIDI buffer as both input and output.
		midi.clear ();
		plugin_uptr->processBlock (buf, midi);
		benchmark::DoNotOptimize (buf.getSample (0, block_len - 1));
		block = (block + 1) % nbr_blocks;
	}
	// kIsRate divides by elapsed time: 1000 iterations of 512 frames is 10.67 s of audio, and if
	// they took 0.1 s the counter reads 106.7.
	state.counters["x_realtime"] =
	    benchmark::Counter (double (state.iterations ()) * block_len / fs, benchmark::Counter::kIsRate);
}

} // namespace

void PluginRenderBench::set_block_size (int nbr_spl)
{
	// Sizes below 1 become 1, so the buffer and the copy length are never zero or negative.
	block_len = std::max (nbr_spl, 1);
}

BENCHMARK_CAPTURE (render, plugin_defaults, Patch::DEFAULTS);
BENCHMARK_CAPTURE (render, plugin_bands16_delay_post_8mods, Patch::HEAVY);
BENCHMARK_CAPTURE (render, plugin_bands16_delay_post_8mods_4macros, Patch::HEAVY_MACROS);
