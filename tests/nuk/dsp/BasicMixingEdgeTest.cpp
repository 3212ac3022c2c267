/*
 * Calls three entries of the aligned mixing table on 16-byte-aligned eight-float buffers after
 * setup: a seven-frame copy must leave the eighth float untouched, and a copy with gain 2 then a
 * scale by 0.25 must halve each source exactly.
 */
#include "nuk/dsp/BasicMixing.h"
#include "nuk/dsp/BasicMixingAlign.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace
{

using nuk::dsp::BasicMixing;
using nuk::dsp::BasicMixingAlign;

struct alignas (16) Buf8
{
	std::array <float, 8> v;
	float * data () noexcept { return v.data (); }
};

TEST (BasicMixingEdge, AlignedCopyAndScaleEntriesUsedByTheFilter)
{
	BasicMixingAlign::setup ();
	ASSERT_TRUE (BasicMixingAlign::is_ready ());
	ASSERT_TRUE (BasicMixing::is_ready ());

	Buf8 src1 { { 1, 2, 3, 4, 5, 6, 7, 8 } };
	Buf8 src2 { { -1, -2, -3, -4, -5, -6, -7, -8 } };
	Buf8 dst1 {};
	Buf8 dst2 {};

	BasicMixingAlign::copy_1_1_gain (dst1.data (), src1.data (), 7, 0.5f);
	for (int i = 0; i < 7; ++i)
	{
		EXPECT_EQ (dst1.v [i], src1.v [i] * 0.5f);
	}
	// Seven frames only: the eighth float, zero from value initialisation, must stay zero.
	EXPECT_EQ (dst1.v [7], 0.f);

	BasicMixingAlign::copy_2_2_gain (dst1.data (), dst2.data (), src1.data (), src2.data (), 8, 2.f);
	BasicMixingAlign::scale_2_gain (dst1.data (), dst2.data (), 8, 0.25f);
	for (int i = 0; i < 8; ++i)
	{
		EXPECT_EQ (dst1.v [i], src1.v [i] * 0.5f);
		EXPECT_EQ (dst2.v [i], src2.v [i] * 0.5f);
	}
}

} // namespace
