// Shortcuts must be real: a gain of 0 never multiplies (so NaN and infinity
// cannot leak through) and a gain of 1 never rounds through the FPU (so
// denormals survive flush-to-zero). Families without shortcuts multiply.

#include "nuk/dsp/BasicMixing.h"
#include "nuk/dsp/BasicMixingAlign.h"
#include "nuk/dsp/mix/Sse.h"

#include <gtest/gtest.h>

#if NUK_DSP_MIX_SSE
#include <xmmintrin.h>
#endif

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

namespace
{

using nuk::dsp::BasicMixing;
using nuk::dsp::BasicMixingAlign;
using Table = nuk::dsp::mix::Table;

// 88 floats. The longest run is 33 frames, so even an interleaved pair at that length (66 floats)
// and the guard element v[n] stay in bounds.
constexpr int cap = 2 * 40 + 8;

// Aligned to 16 bytes so every buffer is valid for the aligned table too.
struct alignas (16) Buf
{
	float v[cap];
};

// Compares exact bit patterns through memcpy, which tells +0 from -0 and a denormal from zero
// where == cannot.
std::uint32_t bits (float x)
{
	std::uint32_t u;
	std::memcpy (&u, &x, sizeof (u));
	return u;
}

// Two destinations and two sources, plus copies of the destinations taken right after filling, so
// untouched elements can be compared with their state before the call.
struct Fixture
{
	Buf d0;
	Buf d1;
	Buf s0;
	Buf s1;
	Buf d0_old;
	Buf d1_old;

	// In place, the destinations hold the data pattern as well.
	void fill (float dst_val, const std::vector<float> &src_vals, bool in_place_flag = false)
	{
		for (int i = 0; i < cap; ++i)
		{
			// s1 is the pattern shifted by one: with values {a, b, c}, s0 runs a, b, c, a, ... and
			// s1 runs b, c, a, b, ...
			s0.v[i] = src_vals[i % src_vals.size ()];
			s1.v[i] = src_vals[(i + 1) % src_vals.size ()];
			d0.v[i] = in_place_flag ? s0.v[i] : dst_val;
			// d1 gets the negated fill value so the two destinations start different.
			d1.v[i] = in_place_flag ? s1.v[i] : -dst_val;
		}
		// Taken after filling and before any call, so the guards compare against the state before
		// the call.
		d0_old = d0;
		d1_old = d1;
	}
};

const float nan_f = std::numeric_limits<float>::quiet_NaN ();
const float inf_f = std::numeric_limits<float>::infinity ();
// Both lengths are odd, one under 8 and one over 32, so each leaves a remainder for any grouping
// by 2, 4 or 8 frames.
const int shortcut_lengths[] = { 7, 33 };

// The name labels failure messages; get is the accessor called for each case.
struct TableRef
{
	const char *name;
	const Table &(*get) () noexcept;
};

const TableRef tables[] = {
	{ "plain", &BasicMixing::use_table },
	{ "aligned", &BasicMixingAlign::use_table },
};

// Call on (dst1, dst2, src1, src2, n); which buffers an entry writes is
// given by the number of destinations.
struct ShortCase
{
	const char *name;
	int nbr_dst;
	std::function<void (const Table &, Fixture &, int)> call;
	// Set for the scale cases, which work in place, so fill puts the data pattern into the
	// destinations.
	bool in_place_flag = false;
};

// Under a zero gain, even -0, every written float must have the bits of +0; a real multiply would
// give NaN, since 0 times infinity or NaN is NaN.
TEST (BasicMixingShortcuts, ZeroGainCopiesAndScalesWritePositiveZeroOverNonFiniteData)
{
	BasicMixingAlign::setup ();
	const std::vector<ShortCase> cases = {
		{ "copy_1_1_gain", 1, [] (const Table &t, Fixture &f, int n) { t.copy_1_1_gain (f.d0.v, f.s0.v, n, 0); } },
		{ "copy_1_1_gain -0", 1,
		  [] (const Table &t, Fixture &f, int n) { t.copy_1_1_gain (f.d0.v, f.s0.v, n, -0.f); } },
		{ "copy_1_1_auto", 1, [] (const Table &t, Fixture &f, int n) { t.copy_1_1_auto (f.d0.v, f.s0.v, n, 0, 0); } },
		{ "copy_1_2_gain", 2,
		  [] (const Table &t, Fixture &f, int n) { t.copy_1_2_gain (f.d0.v, f.d1.v, f.s0.v, n, 0); } },
		{ "copy_1_2_auto", 2,
		  [] (const Table &t, Fixture &f, int n) { t.copy_1_2_auto (f.d0.v, f.d1.v, f.s0.v, n, 0, 0); } },
		{ "copy_2_1_gain", 1,
		  [] (const Table &t, Fixture &f, int n) { t.copy_2_1_gain (f.d0.v, f.s0.v, f.s1.v, n, 0); } },
		{ "copy_2_1_auto", 1,
		  [] (const Table &t, Fixture &f, int n) { t.copy_2_1_auto (f.d0.v, f.s0.v, f.s1.v, n, 0, 0); } },
		{ "copy_2_2_gain", 2,
		  [] (const Table &t, Fixture &f, int n) { t.copy_2_2_gain (f.d0.v, f.d1.v, f.s0.v, f.s1.v, n, 0); } },
		{ "copy_2_2_auto", 2,
		  [] (const Table &t, Fixture &f, int n) { t.copy_2_2_auto (f.d0.v, f.d1.v, f.s0.v, f.s1.v, n, 0, 0); } },
		{ "scale_1_gain", 1, [] (const Table &t, Fixture &f, int n) { t.scale_1_gain (f.d0.v, n, 0); }, true },
		{ "scale_1_auto", 1, [] (const Table &t, Fixture &f, int n) { t.scale_1_auto (f.d0.v, n, 0, 0); }, true },
		{ "scale_2_gain", 2, [] (const Table &t, Fixture &f, int n) { t.scale_2_gain (f.d0.v, f.d1.v, n, 0); }, true },
		{ "scale_2_auto", 2, [] (const Table &t, Fixture &f, int n) { t.scale_2_auto (f.d0.v, f.d1.v, n, 0, 0); },
		  true },
	};

	for (const TableRef &tr : tables)
	{
		for (const ShortCase &c : cases)
		{
			for (int n : shortcut_lengths)
			{
				Fixture f;
				// Destinations start at 5 and -5, or at the data pattern when in place; sources
				// cycle through NaN, infinity, minus infinity and -NaN.
				f.fill (5.f, { nan_f, inf_f, -inf_f, -nan_f }, c.in_place_flag);
				c.call (tr.get (), f, n);
				Buf *const dst[2] = { &f.d0, &f.d1 };
				for (int k = 0; k < c.nbr_dst; ++k)
				{
					for (int i = 0; i < n; ++i)
					{
						// ASSERT stops the whole test at the first wrong float, so one bad case
						// reports once instead of n times.
						ASSERT_EQ (bits (dst[k]->v[i]), 0u)
						    << tr.name << " " << c.name << " n = " << n << " dst " << k << " [" << i << "]";
					}
					const Buf &old = (k == 0) ? f.d0_old : f.d1_old;
					// The element just past the run must keep its old bits.
					EXPECT_EQ (bits (dst[k]->v[n]), bits (old.v[n]))
					    << tr.name << " " << c.name << " n = " << n << " guard";
				}
			}
		}
	}
}

TEST (BasicMixingShortcuts, ZeroGainMixesLeaveDestinationsAloneOverNonFiniteSources)
{
	BasicMixingAlign::setup ();
	const std::vector<ShortCase> cases = {
		{ "mix_1_1_gain", 1, [] (const Table &t, Fixture &f, int n) { t.mix_1_1_gain (f.d0.v, f.s0.v, n, 0); } },
		{ "mix_1_1_auto", 1, [] (const Table &t, Fixture &f, int n) { t.mix_1_1_auto (f.d0.v, f.s0.v, n, 0, 0); } },
		{ "mix_1_2_gain", 2,
		  [] (const Table &t, Fixture &f, int n) { t.mix_1_2_gain (f.d0.v, f.d1.v, f.s0.v, n, 0); } },
		{ "mix_1_2_auto", 2,
		  [] (const Table &t, Fixture &f, int n) { t.mix_1_2_auto (f.d0.v, f.d1.v, f.s0.v, n, 0, 0); } },
		{ "mix_2_1_gain", 1,
		  [] (const Table &t, Fixture &f, int n) { t.mix_2_1_gain (f.d0.v, f.s0.v, f.s1.v, n, 0); } },
		{ "mix_2_1_auto", 1,
		  [] (const Table &t, Fixture &f, int n) { t.mix_2_1_auto (f.d0.v, f.s0.v, f.s1.v, n, 0, 0); } },
		{ "mix_2_2_gain", 2,
		  [] (const Table &t, Fixture &f, int n) { t.mix_2_2_gain (f.d0.v, f.d1.v, f.s0.v, f.s1.v, n, 0); } },
		{ "mix_2_2_auto", 2,
		  [] (const Table &t, Fixture &f, int n) { t.mix_2_2_auto (f.d0.v, f.d1.v, f.s0.v, f.s1.v, n, 0, 0); } },
	};

	for (const TableRef &tr : tables)
	{
		for (const ShortCase &c : cases)
		{
			for (int n : shortcut_lengths)
			{
				Fixture f;
				// A destination of -0 makes any added zero product visible: -0 + 0 gives +0, which
				// memcmp catches, and adding 0 times infinity or NaN would leave NaN.
				f.fill (-0.f, { nan_f, inf_f, -inf_f });
				c.call (tr.get (), f, n);
				// Whole buffers are compared, so a write anywhere, inside or past the run, fails.
				EXPECT_EQ (std::memcmp (&f.d0, &f.d0_old, sizeof (Buf)), 0) << tr.name << " " << c.name << " n = " << n;
				EXPECT_EQ (std::memcmp (&f.d1, &f.d1_old, sizeof (Buf)), 0) << tr.name << " " << c.name << " n = " << n;
			}
		}
	}
}

TEST (BasicMixingShortcuts, FamiliesWithoutShortcutsMultiplyEvenByZero)
{
	BasicMixingAlign::setup ();
	const std::vector<ShortCase> cases = {
		{ "copy_1_2i_gain", 1, [] (const Table &t, Fixture &f, int n) { t.copy_1_2i_gain (f.d0.v, f.s0.v, n, 0); } },
		{ "copy_2_2i_auto", 1,
		  [] (const Table &t, Fixture &f, int n) { t.copy_2_2i_auto (f.d0.v, f.s0.v, f.s1.v, n, 0, 0); } },
		{ "copy_2i_2_gain", 2,
		  [] (const Table &t, Fixture &f, int n) { t.copy_2i_2_gain (f.d0.v, f.d1.v, f.s0.v, n, 0); } },
		{ "mix_1_2i_gain", 1, [] (const Table &t, Fixture &f, int n) { t.mix_1_2i_gain (f.d0.v, f.s0.v, n, 0); } },
		{ "mix_2i_1_auto", 1, [] (const Table &t, Fixture &f, int n) { t.mix_2i_1_auto (f.d0.v, f.s0.v, n, 0, 0); } },
		{ "pan_1_2", 2, [] (const Table &t, Fixture &f, int n) { t.pan_1_2 (f.d0.v, f.d1.v, f.s0.v, n, 0, 0); } },
		{ "mix_pan_1_2_auto", 2,
		  [] (const Table &t, Fixture &f, int n) { t.mix_pan_1_2_auto (f.d0.v, f.d1.v, f.s0.v, n, 0, 0, 0, 0); } },
		{ "matrix_2_2", 2,
		  [] (const Table &t, Fixture &f, int n) {
		      // All four matrix coefficients are 0.
		      t.matrix_2_2 (f.d0.v, f.d1.v, f.s0.v, f.s1.v, n, { 0, 0, 0, 0 });
		  } },
		// A ramp with equal ends is still a ramp.
		{ "copy_1_1_ramp", 1, [] (const Table &t, Fixture &f, int n) { t.copy_1_1_ramp (f.d0.v, f.s0.v, n, 0, 0); } },
		{ "mix_2_2_ramp", 2,
		  [] (const Table &t, Fixture &f, int n) { t.mix_2_2_ramp (f.d0.v, f.d1.v, f.s0.v, f.s1.v, n, 0, 0); } },
	};

	for (const TableRef &tr : tables)
	{
		for (const ShortCase &c : cases)
		{
			for (int n : shortcut_lengths)
			{
				Fixture f;
				// Every source is infinity or NaN, so a gain of 0 yields NaN in each product, and
				// adding NaN to the destination's 1 is NaN too; a NaN in the output proves a
				// multiply took place.
				f.fill (1.f, { inf_f, -inf_f, nan_f });
				c.call (tr.get (), f, n);
				Buf *const dst[2] = { &f.d0, &f.d1 };
				for (int k = 0; k < c.nbr_dst; ++k)
				{
					// Only the first frame is checked: interleaved layouts
					// spread the frames over more floats.
					EXPECT_TRUE (std::isnan (dst[k]->v[0])) << tr.name << " " << c.name << " n = " << n << " dst " << k;
					// The float at n - 1 lies inside what every layout writes, so it is a second
					// frame checked besides the first.
					EXPECT_TRUE (std::isnan (dst[k]->v[n - 1]))
					    << tr.name << " " << c.name << " n = " << n << " dst " << k;
				}
			}
		}
	}
}

#if NUK_DSP_MIX_SSE

// Flush-to-zero and denormals-are-zero for the scope, as the plug-in's
// processing runs.
class ScopedFlushDenormals
{
public:
	// Keeps the current control word and sets the flush bits on top of it, so other settings stay
	// as they were.
	ScopedFlushDenormals () noexcept
	: _old (_mm_getcsr ())
	{
		_mm_setcsr (_old | 0x8040u);
	}
	// Puts the saved word back when the scope ends, so later tests run without the flush mode.
	~ScopedFlushDenormals () { _mm_setcsr (_old); }

private:
	unsigned int _old;
};

TEST (BasicMixingShortcuts, UnityGainCopiesDenormalsBitForBitWithFlushToZero)
{
	BasicMixingAlign::setup ();
	// 12345 times the smallest denormal is exact and still below the normal range, so it stays a
	// denormal.
	const float tiny = std::numeric_limits<float>::denorm_min () * 12345;
	const std::vector<ShortCase> cases = {
		{ "copy_1_1_gain", 1, [] (const Table &t, Fixture &f, int n) { t.copy_1_1_gain (f.d0.v, f.s0.v, n, 1); } },
		{ "copy_1_1_auto", 1, [] (const Table &t, Fixture &f, int n) { t.copy_1_1_auto (f.d0.v, f.s0.v, n, 1, 1); } },
		{ "copy_1_2_gain", 2,
		  [] (const Table &t, Fixture &f, int n) { t.copy_1_2_gain (f.d0.v, f.d1.v, f.s0.v, n, 1); } },
		{ "copy_2_2_gain", 2,
		  [] (const Table &t, Fixture &f, int n) { t.copy_2_2_gain (f.d0.v, f.d1.v, f.s0.v, f.s0.v, n, 1); } },
		{ "copy_2_2_auto", 2,
		  [] (const Table &t, Fixture &f, int n) { t.copy_2_2_auto (f.d0.v, f.d1.v, f.s0.v, f.s0.v, n, 1, 1); } },
		{ "scale_1_gain", 1, [] (const Table &t, Fixture &f, int n) { t.scale_1_gain (f.d0.v, n, 1); }, true },
		{ "scale_2_auto", 2, [] (const Table &t, Fixture &f, int n) { t.scale_2_auto (f.d0.v, f.d1.v, n, 1, 1); },
		  true },
	};

	// Set only after tiny is computed, so the multiplication that makes it is not flushed.
	ScopedFlushDenormals ftz;
	for (const TableRef &tr : tables)
	{
		for (const ShortCase &c : cases)
		{
			for (int n : shortcut_lengths)
			{
				Fixture f;
				// Both sources hold the same pattern, so every destination
				// must end up equal to s0.
				f.fill (3.f, { tiny }, c.in_place_flag);
				c.call (tr.get (), f, n);
				Buf *const dst[2] = { &f.d0, &f.d1 };
				for (int k = 0; k < c.nbr_dst; ++k)
				{
					for (int i = 0; i < n; ++i)
					{
						ASSERT_EQ (bits (dst[k]->v[i]), bits (f.s0.v[i]))
						    << tr.name << " " << c.name << " n = " << n << " dst " << k << " [" << i << "]";
					}
				}
			}
		}
	}

	// Without the shortcut the same denormal is flushed: the check above
	// would notice a multiplication.
	Fixture f;
	f.fill (3.f, { tiny });
	// Called through BasicMixingAlign directly; with a gain of 1 the output is a product, which
	// the flush mode turns into +0 bits.
	BasicMixingAlign::copy_1_2i_gain (f.d0.v, f.s0.v, 7, 1);
	EXPECT_EQ (bits (f.d0.v[0]), 0u);
}

#endif

} // namespace
