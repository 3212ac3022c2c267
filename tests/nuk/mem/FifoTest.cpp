/*
 * Checks nuk::mem::Fifo as a fixed-length history: get_oldest(0) is the oldest of the last N
 * values, and slots not yet pushed read the fill value given at construction.
 */
#include "nuk/mem/Fifo.h"

#include <gtest/gtest.h>

namespace
{

TEST (Fifo, FreshHistoryReadsItsFillValueEverywhere)
{
	const nuk::mem::Fifo<float> fifo (512, 0.25f);
	for (int i = 0; i < 512; ++i)
	{
		ASSERT_EQ (fifo.get_oldest (i), 0.25f) << i;
	}
}

TEST (Fifo, KeepsTheLastNPushesOldestFirst)
{
	// 513 pushes into 512 slots: push 1 is gone, pushes 2..513 remain.
	nuk::mem::Fifo<float> fifo (512, 0.f);
	for (int v = 1; v <= 513; ++v)
	{
		fifo.push (float (v));
	}
	for (int i = 0; i < 512; ++i)
	{
		ASSERT_EQ (fifo.get_oldest (i), float (i + 2)) << i;
	}
}

TEST (Fifo, PartlyFilledHistoryShowsFillValuesBeforeThePushes)
{
	nuk::mem::Fifo<float> fifo (4, -1.f);
	fifo.push (1.f);
	fifo.push (2.f);
	// After two pushes into four slots, the two oldest positions still hold the fill value.
	const float expected[] = { -1.f, -1.f, 1.f, 2.f };
	for (int i = 0; i < 4; ++i)
	{
		EXPECT_EQ (fifo.get_oldest (i), expected[i]) << i;
	}
}

} // namespace
