// The whole engine rendering host blocks of 512 frames at 48 kHz stereo, as
// the host binding drives it. The "x_realtime" counter is the real-time
// factor: seconds of audio rendered per second of processing.

#include "../engine/engine/EngineRig.h"

#include <benchmark/benchmark.h>

namespace
{

constexpr double fs = 48000;
constexpr int block_len = 512;

enum class Patch
{
	DEFAULTS,
	HEAVY,
	HEAVY_MACROS
};

void render (benchmark::State &state, Patch patch_type)
{
	EngineRig rig (2, 2, fs, block_len);
	HeavyPatch patch;
	if (patch_type != Patch::DEFAULTS)
	{
		patch.apply (rig._engine, patch_type == Patch::HEAVY_MACROS);
	}

	// A few seconds of noise at -10 dB, played in a loop.
	constexpr int nbr_blocks = 64;
	NoiseGen noise;
	std::vector<float> src (size_t (nbr_blocks) * block_len * 2);
	for (auto &x : src)
	{
		x = noise (0.3f);
	}

	int block = 0;
	for (auto _ : state)
	{
		const float *src_ptr = &src[size_t (block) * block_len * 2];
		std::copy (src_ptr, src_ptr + block_len, rig.chn (0));
		std::copy (src_ptr + block_len, src_ptr + 2 * block_len, rig.chn (1));
		rig.render (block_len);
		benchmark::DoNotOptimize (rig.chn (0)[block_len - 1]);
		block = (block + 1) % nbr_blocks;
	}
	state.counters["x_realtime"] =
	    benchmark::Counter (double (state.iterations ()) * block_len / fs, benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK_CAPTURE (render, defaults, Patch::DEFAULTS);
BENCHMARK_CAPTURE (render, bands16_delay_post_8mods, Patch::HEAVY);
BENCHMARK_CAPTURE (render, bands16_delay_post_8mods_4macros, Patch::HEAVY_MACROS);
