// The three mixing entries the filter runs on every block, plain against
// aligned, on the block sizes the engine uses. Rows come in pairs so the two
// tables read side by side.

#include "nuk/dsp/BasicMixing.h"
#include "nuk/dsp/BasicMixingAlign.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>

namespace
{

using nuk::dsp::BasicMixing;
using nuk::dsp::BasicMixingAlign;
using Table = nuk::dsp::mix::Table;

constexpr int max_len = 256;
constexpr float gain = 0.7f; // no shortcut

// alignas on the struct puts src1 on a 16-byte boundary, and each array is 1024 bytes long, so all
// four arrays start on 16-byte boundaries.
struct alignas (16) Buffers
{
	float src1[max_len];
	float src2[max_len];
	float dst1[max_len];
	float dst2[max_len];

	Buffers ()
	{
		// A fixed seed gives the same data on every run, so both tables are timed on the same
		// inputs.
		std::mt19937 gen (1);
		std::uniform_real_distribution<float> dist (-1.f, 1.f);
		for (int i = 0; i < max_len; ++i)
		{
			src1[i] = dist (gen);
			src2[i] = dist (gen);
			dst1[i] = dist (gen);
			dst2[i] = dist (gen);
		}
	}
};

enum class Entry
{
	COPY_2_2_GAIN,
	COPY_1_1_GAIN,
	SCALE_2_GAIN
};

void run (benchmark::State &state, const Table *t, Entry e, int n)
{
	// Filled before the timing loop, so the random setup is not measured.
	Buffers b;
	for (auto _ : state)
	{
		switch (e)
		{
		case Entry::COPY_2_2_GAIN:
			t->copy_2_2_gain (b.dst1, b.dst2, b.src1, b.src2, n, gain);
			break;
		case Entry::COPY_1_1_GAIN:
			t->copy_1_1_gain (b.dst1, b.src1, n, gain);
			break;
		case Entry::SCALE_2_GAIN:
			// Alternating gains keep the values bounded.
			t->scale_2_gain (b.dst1, b.dst2, n, gain);
			t->scale_2_gain (b.dst1, b.dst2, n, 1.f / gain);
			break;
		}
		// Forces the stores out to memory, so the compiler cannot drop the mixing calls as having
		// no visible effect.
		benchmark::ClobberMemory ();
	}
	// An iteration of scale_2_gain makes two calls, so with n = 64 it counts 128 items per
	// iteration.
	const int calls = (e == Entry::SCALE_2_GAIN) ? 2 : 1;
	state.SetItemsProcessed (state.iterations () * n * calls);
}

const bool registered = []
{
	// Runs during static initialisation of this file, before either table's address is taken.
	BasicMixingAlign::setup ();
	const struct
	{
		const char *name;
		Entry e;
	} entries[] = {
		{ "copy_2_2_gain", Entry::COPY_2_2_GAIN },
		{ "copy_1_1_gain", Entry::COPY_1_1_GAIN },
		{ "scale_2_gain", Entry::SCALE_2_GAIN },
	};
	const struct
	{
		const char *name;
		const Table *t;
	} tables[] = {
		{ "BasicMixing", &BasicMixing::use_table () },
		{ "BasicMixingAlign", &BasicMixingAlign::use_table () },
	};
	for (const auto &e : entries)
	{
		// Tables are the innermost loop, so each entry and size is registered once per table in a
		// row, as in copy_1_1_gain/64/BasicMixing followed by copy_1_1_gain/64/BasicMixingAlign.
		for (int n : { 64, 256 })
		{
			for (const auto &t : tables)
			{
				const std::string name = std::string (e.name) + "/" + std::to_string (n) + "/" + t.name;
				benchmark::RegisterBenchmark (name.c_str (), &run, t.t, e.e, n);
			}
		}
	}
	return true;
}();

} // namespace
