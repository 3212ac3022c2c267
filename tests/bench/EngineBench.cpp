// The whole engine rendering host blocks at 48 kHz stereo, as the host
// binding drives it, for host block sizes from 16 to 1024 frames (the engine
// works in sub-blocks of at most 256). The "x_realtime" counter is the
// real-time factor: seconds of audio rendered per second of processing (the
// ratio of two sizes' factors is the inverse ratio of their costs per frame).

#include "../engine/engine/EngineRig.h"

#include <benchmark/benchmark.h>

namespace
{

constexpr double fs = 48000;
constexpr int max_block_len = 1024;

enum class Patch
{
	DEFAULTS,
	HEAVY,
	HEAVY_MACROS
};

void render (benchmark::State &state, Patch patch_type)
{
	const int block_len = int (state.range (0));
	EngineRig rig (2, 2, fs, max_block_len);
	HeavyPatch patch;
	if (patch_type != Patch::DEFAULTS)
	{
		patch.apply (rig._engine, patch_type == Patch::HEAVY_MACROS);
	}

	// A few seconds of noise at -10 dB, played in a loop.
	constexpr int nbr_spl = 1 << 17;
	NoiseGen noise;
	std::vector<float> src (size_t (nbr_spl) * 2);
	for (auto &x : src)
	{
		x = noise (0.3f);
	}

	int pos = 0;
	for (auto _ : state)
	{
		const float *src_ptr = &src[size_t (pos) * 2];
		std::copy (src_ptr, src_ptr + block_len, rig.chn (0));
		std::copy (src_ptr + block_len, src_ptr + 2 * block_len, rig.chn (1));
		rig.render (block_len);
		benchmark::DoNotOptimize (rig.chn (0)[block_len - 1]);
		pos = (pos + block_len) % (nbr_spl - max_block_len);
	}
	state.counters["x_realtime"] =
	    benchmark::Counter (double (state.iterations ()) * block_len / fs, benchmark::Counter::kIsRate);
}

void block_sizes (benchmark::internal::Benchmark *bench)
{
	bench->ArgName ("block");
	for (const int len : { 16, 32, 64, 256, 1024 })
	{
		bench->Arg (len);
	}
}

} // namespace

BENCHMARK_CAPTURE (render, defaults, Patch::DEFAULTS)->Apply (block_sizes);
BENCHMARK_CAPTURE (render, bands16_delay_post_8mods, Patch::HEAVY)->Apply (block_sizes);
BENCHMARK_CAPTURE (render, bands16_delay_post_8mods_4macros, Patch::HEAVY_MACROS)->Apply (block_sizes);
