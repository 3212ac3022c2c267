/*
 * Checks that AlignedBlocks::make gives each block its own zero-filled, 16-byte-aligned stride,
 * with one object remade across several sizes.
 */
#include "nuk/mem/AlignedBlocks.h"

#include <gtest/gtest.h>

#include <cstdint>

TEST (AlignedBlocks, EveryBlockStartsOnA16ByteBoundaryWithRoomAndZeros)
{
	nuk::mem::AlignedBlocks blocks;
	// The stride is the length rounded up to a multiple of 4 floats: 1 becomes 4, 5 becomes 8, 255
	// becomes 256, and 0 stays 0.
	const struct
	{
		int nbr;
		int len;
		int stride;
	} cases[] = { { 2, 0, 0 }, { 1, 1, 4 }, { 4, 256, 256 }, { 3, 255, 256 }, { 2, 5, 8 } };
	for (const auto &c : cases)
	{
		blocks.make (c.nbr, c.len);
		EXPECT_EQ (blocks.get_stride (), c.stride) << c.len;
		for (int b = 0; b < c.nbr; ++b)
		{
			float *ptr = blocks.use_block (b);
			EXPECT_EQ (reinterpret_cast<std::uintptr_t> (ptr) % 16, 0u) << c.len << " block " << b;
			for (int i = 0; i < c.stride; ++i)
			{
				ASSERT_EQ (ptr[i], 0.f);
				ptr[i] = float (b + 1); // the whole stride is the block's own
			}
		}
		for (int b = 0; b < c.nbr; ++b)
		{
			for (int i = 0; i < c.stride; ++i)
			{
				ASSERT_EQ (blocks.use_block (b)[i], float (b + 1));
			}
		}
	}
}
