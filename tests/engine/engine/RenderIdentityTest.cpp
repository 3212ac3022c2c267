// Guards the exact sound of the whole engine while its inner loops are
// reworked for speed: a few seconds of noise through each benchmark patch,
// in host blocks of varied lengths, hashed bit for bit. A change to them
// means the output changed, not merely that it got faster or slower. They
// were recorded once more when the saturation went to single precision and
// the side chains began to rest while nothing plays them; the
// render-reference test (tests/host) shows that this sound stays within
// -120 dB of the one before.

#include "EngineRig.h"

#include "engine/desc/CindraveDesc.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace
{

// FNV-1a over the output's bit patterns.
class BitHash
{
public:
	void add (const float *ptr, int nbr_spl) noexcept
	{
		for (int pos = 0; pos < nbr_spl; ++pos)
		{
			std::uint32_t bits;
			std::memcpy (&bits, ptr + pos, sizeof (bits));
			for (int b = 0; b < 4; ++b)
			{
				_hash ^= (bits >> (b * 8)) & 0xFFu;
				_hash *= 0x100000001B3ull;
			}
		}
	}
	std::uint64_t get () const noexcept { return _hash; }

private:
	std::uint64_t _hash = 0xCBF29CE484222325ull;
};

enum class Patch
{
	DEFAULTS,
	HEAVY,
	HEAVY_MACROS,
	HEAVY_AUTOMATED,
	MODULATORS_AUTOMATED
};

std::uint64_t render_hash (Patch patch_type)
{
	constexpr double fs = 48000;
	constexpr int buf_len = 1024;
	EngineRig rig (2, 2, fs, buf_len);
	HeavyPatch patch;
	if (patch_type != Patch::DEFAULTS)
	{
		patch.apply (rig._engine, patch_type == Patch::HEAVY_MACROS);
	}

	// Lengths that cross, fill and split the engine's sub-blocks.
	const int len_arr[] = { 512, 37, 256, 1000, 1, 300 };
	NoiseGen noise;
	BitHash hash;
	const int total = int (3 * fs);
	int k = 0;
	for (int done = 0; done < total; ++k)
	{
		const int len = std::min (len_arr[k % 6], total - done);
		// A quiet stretch in the middle lets followers and envelopes settle.
		const float amp = (done > fs && done < 1.5 * fs) ? 0.f : 0.3f;
		for (int pos = 0; pos < len; ++pos)
		{
			rig.chn (0)[pos] = noise (amp);
			rig.chn (1)[pos] = noise (amp);
		}
		if (patch_type == Patch::HEAVY_AUTOMATED && k % 40 == 20)
		{
			// Parameter moves between blocks, as host automation makes them.
			rig.set_param (CindraveDesc::Param_BAND_COUNT, 4 + (k / 40) % 13);
			rig.set_param (CindraveDesc::Param_CUTOFF, 200 + 37 * (k % 97));
			rig.set_param (ParamIds::mod_id ((k / 40) % 8, LfoModuleDesc::Param_WAVEFORM), (k / 40) % 13);
		}
		if (patch_type == Patch::MODULATORS_AUTOMATED && k % 40 == 10)
		{
			// Single moves of the modulators' own settings: phase, chaos,
			// period, sample and hold, an envelope time.
			const int m = (k / 40) % 8;
			rig.set_param (ParamIds::mod_id (m, LfoModuleDesc::Param_PHASE_OFS), 0.125 * ((k / 40) % 8));
			rig.set_param (ParamIds::mod_id (m, LfoModuleDesc::Param_CHAOS), 0.2 * ((k / 80) % 5));
			rig.set_param (ParamIds::mod_id ((m + 3) % 8, LfoModuleDesc::Param_PERIOD_S), 0.05 + 0.03 * m);
			rig.set_param (ParamIds::mod_id ((m + 5) % 8, LfoModuleDesc::Param_SNH), 0.1 * (m % 4));
			rig.set_param (ParamIds::mod_id (6, LfoModuleDesc::Param_ADSR_ATK_S), 0.001 + 0.01 * m);
		}
		rig.render (len);
		hash.add (rig.chn (0), len);
		hash.add (rig.chn (1), len);
		done += len;
	}
	return hash.get ();
}

} // namespace

TEST (RenderIdentity, EveryBenchmarkPatchRendersTheRecordedBits)
{
#if defined(_WIN32)
	// The engine's sin, exp and the like come from the platform's C library,
	// whose last bits differ between systems.
	GTEST_SKIP () << "the hashes were recorded with the GNU C library's maths";
#endif
	const struct
	{
		Patch patch;
		std::uint64_t hash;
	} case_arr[] = {
		{ Patch::DEFAULTS, 0x8a38982910a72974ull },
		{ Patch::HEAVY, 0x01e7b2d667cbf865ull },
		{ Patch::HEAVY_MACROS, 0xc844792ff7937479ull },
		{ Patch::HEAVY_AUTOMATED, 0x48b4e85d3e8effc1ull },
		{ Patch::MODULATORS_AUTOMATED, 0xf4a6ba5ad471ee9aull },
	};
	for (const auto &c : case_arr)
	{
		const std::uint64_t hash = render_hash (c.patch);
		EXPECT_EQ (hash, c.hash) << "patch " << int (c.patch) << ": 0x" << std::hex << hash;
	}
}
