// Worked examples with values a reader can check by hand, run through both
// tables.

#include "nuk/dsp/BasicMixing.h"
#include "nuk/dsp/BasicMixingAlign.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace
{

using nuk::dsp::BasicMixing;
using nuk::dsp::BasicMixingAlign;
using Table = nuk::dsp::mix::Table;

// Aligned to 16 bytes so the same buffers can go to the aligned table as well as the plain one; 16
// floats leave room past every length used here, so the element just after the last frame shows
// whether a routine wrote too far.
struct alignas (16) Buf16
{
	std::array<float, 16> v;
	float *data () noexcept { return v.data (); }
};

// One set-up call is made before either table is handed out, so each test works whatever order the
// tests run in; true picks the aligned table, false the plain one.
const Table &table (bool align_flag)
{
	BasicMixingAlign::setup ();
	return align_flag ? BasicMixingAlign::use_table () : BasicMixing::use_table ();
}

// The bool parameter is the table choice, so each TEST_P below runs once per table.
class BasicMixingExamples : public ::testing::TestWithParam<bool>
{
};

TEST_P (BasicMixingExamples, RampFromZeroToOneNeverReachesItsEnd)
{
	Buf16 src{};
	Buf16 dst{};
	src.v.fill (1.f);
	dst.v.fill (-1.f);
	// The gain starts at 0 and rises by (1 - 0) / 4 = 0.25 per frame, so frames 0 to 3 get 1 times
	// 0, 0.25, 0.5 and 0.75; the end value 1 is never applied, and dst[4] keeps its -1.
	table (GetParam ()).copy_1_1_ramp (dst.data (), src.data (), 4, 0.f, 1.f);
	EXPECT_EQ (dst.v[0], 0.f);
	EXPECT_EQ (dst.v[1], 0.25f);
	EXPECT_EQ (dst.v[2], 0.5f);
	EXPECT_EQ (dst.v[3], 0.75f);
	EXPECT_EQ (dst.v[4], -1.f);
}

TEST_P (BasicMixingExamples, AutoCopiesClearsOrRampsByItsEnds)
{
	const Table &t = table (GetParam ());
	Buf16 src{};
	Buf16 dst{};
	src.v.fill (2.f);

	// Equal ends of 1 give a plain copy, equal ends of 0 give a clear, and unequal ends ramp: with
	// a source of 2, frame 1 gets 2 * 0.25 = 0.5 and frame 3 gets 2 * 0.75 = 1.5.
	t.copy_1_1_auto (dst.data (), src.data (), 4, 1.f, 1.f);
	EXPECT_EQ (dst.v[3], 2.f);
	t.copy_1_1_auto (dst.data (), src.data (), 4, 0.f, 0.f);
	EXPECT_EQ (dst.v[3], 0.f);
	t.copy_1_1_auto (dst.data (), src.data (), 4, 0.f, 1.f);
	EXPECT_EQ (dst.v[1], 0.5f);
	EXPECT_EQ (dst.v[3], 1.5f);
}

TEST_P (BasicMixingExamples, StridedClearSkipsTheGaps)
{
	Buf16 buf{};
	buf.v.fill (9.f);
	// The expected array reads these arguments as two blocks of three cleared floats, each
	// followed by one untouched float, so 3 and 7 keep their 9.
	table (GetParam ()).clear_strided (buf.data (), 2, 3, 1);
	const std::array<float, 8> expected{ 0, 0, 0, 9, 0, 0, 0, 9 };
	for (int i = 0; i < 8; ++i)
	{
		EXPECT_EQ (buf.v[i], expected[i]) << i;
	}
}

TEST_P (BasicMixingExamples, SumDiffAndSumSquare)
{
	const Table &t = table (GetParam ());
	Buf16 a{};
	Buf16 b{};
	a.v[0] = 1.f;
	b.v[0] = 3.f;
	// In place, a becomes a + b = 1 + 3 = 4 and b becomes a - b = 1 - 3 = -2.
	t.sum_diff (a.data (), b.data (), 1);
	EXPECT_EQ (a.v[0], 4.f);
	EXPECT_EQ (b.v[0], -2.f);

	// a = (4, 0, ...), b = (-2, 0, ...)
	Buf16 dst{};
	const float *list[2] = { a.data (), b.data () };
	// Each frame gets 0.5 plus the squares of both channels: frame 0 is 0.5 + 16 + 4 = 20.5, while
	// frame 8, the last of nine, has zero sources and keeps only the 0.5.
	t.sum_square (dst.data (), list, 9, 2, 0.5f);
	EXPECT_EQ (dst.v[0], 0.5f + 16.f + 4.f);
	EXPECT_EQ (dst.v[8], 0.5f);
	// The gain scales the offset as well as the squares: (0.5 + 16 + 4) * 2 = 41.
	t.sum_square_gain (dst.data (), list, 9, 2, 0.5f, 2.f);
	EXPECT_EQ (dst.v[0], (0.5f + 16.f + 4.f) * 2.f);
}

// Names the two instances after the table, so a failure shows which one broke.
INSTANTIATE_TEST_SUITE_P (BothTables, BasicMixingExamples, ::testing::Values (false, true),
                          [] (const ::testing::TestParamInfo<bool> &info) { return info.param ? "Aligned" : "Plain"; });

// More channels than the SIMD routine keeps in its list for the last frames.
TEST (BasicMixingSumSquare, ManyChannelsStayInBoundsAndAddEveryChannel)
{
	BasicMixingAlign::setup ();
	constexpr int nbr_chn = 70;
	constexpr int n = 13; // one pass of 8, then 5 frames
	struct alignas (16) Chn
	{
		float v[16];
	};
	std::vector<Chn> chn (nbr_chn);
	std::vector<const float *> list;
	for (int c = 0; c < nbr_chn; ++c)
	{
		for (int i = 0; i < 16; ++i)
		{
			// Every value is 0, 0.5, 1, 1.5 or 2, so each square and every partial sum of 70 of
			// them is exact in float and EXPECT_EQ holds in any summing order; for example c = 3,
			// i = 4 gives 7 % 5 = 2, so 1.0.
			chn[c].v[i] = float ((c + i) % 5) * 0.5f;
		}
		list.push_back (chn[c].v);
	}

	for (const Table *t : { &BasicMixing::use_table (), &BasicMixingAlign::use_table () })
	{
		Chn dst;
		for (float &x : dst.v)
		{
			// The -7 fill lets dst.v[n] show that nothing past frame n - 1 was written.
			x = -7.f;
		}
		t->sum_square_gain (dst.v, list.data (), n, nbr_chn, 1.f, 0.5f);
		for (int i = 0; i < n; ++i)
		{
			// The expected value starts from the offset of 1 and is halved by the gain of 0.5
			// afterwards, as the routine is asked to do.
			float sum = 1.f;
			for (int c = 0; c < nbr_chn; ++c)
			{
				sum += chn[c].v[i] * chn[c].v[i];
			}
			EXPECT_EQ (dst.v[i], sum * 0.5f) << i;
		}
		EXPECT_EQ (dst.v[n], -7.f);
	}
}

} // namespace
