/*
 * Tests LockFreeRingFifo<int>. The writer asks get_write_ptr for a slot and the count it may fill,
 * writes, then publishes with advance_write; the reader does the same with get_read_ptr and
 * advance_read. Counts run only to the buffer's end, not across the wrap, and one slot stays empty
 * so that a full ring differs from an empty one. The threaded test runs one producer and one
 * consumer on this protocol.
 */
#include "nuk/mem/LockFreeRingFifo.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{

using Ring = nuk::mem::LockFreeRingFifo<int>;

// Moves a fresh ring to the given indices (write first, so nothing is
// released before it was filled).
void place_indices (Ring &ring, int write_pos, int read_pos)
{
	const int size = ring.get_size ();
	// Advancing write and then read by read_pos leaves both indices there and the ring empty; the
	// write index then moves on by the gap modulo the size. For write 5 and read 60 on 64 slots,
	// that gap is (5 - 60 + 64) % 64 = 9.
	ASSERT_TRUE (ring.advance_write (read_pos));
	ASSERT_TRUE (ring.advance_read (read_pos));
	ASSERT_TRUE (ring.advance_write ((write_pos - read_pos + size) % size));
}

TEST (LockFreeRingFifo, HoldsOneElementLessThanItsSlots)
{
	Ring ring (64);
	for (int i = 0; i < 63; ++i)
	{
		int free_cnt = 0;
		*ring.get_write_ptr (free_cnt) = i;
		ASSERT_GE (free_cnt, 1) << i;
		ASSERT_TRUE (ring.advance_write (1)) << i;
	}
	int free_cnt = -1;
	int *const full_ptr = ring.get_write_ptr (free_cnt);
	EXPECT_EQ (free_cnt, 0);
	EXPECT_FALSE (ring.advance_write (1));
	int dummy = 0;
	EXPECT_EQ (ring.get_write_ptr (dummy), full_ptr); // write index unchanged

	int fill_cnt = 0;
	const int *read_ptr = ring.get_read_ptr (fill_cnt);
	EXPECT_EQ (fill_cnt, 63);
	EXPECT_EQ (read_ptr[0], 0);
	EXPECT_EQ (read_ptr[62], 62);
}

TEST (LockFreeRingFifo, CountsStopAtTheEndOfTheBuffer)
{
	struct Case
	{
		int write_pos;
		int read_pos;
		int free_cnt;
		int fill_cnt;
	};
	const Case cases[] = {
		{ 0, 0, 63, 0 },  { 60, 10, 4, 50 }, // free up to the buffer's end only, not 13
		{ 5, 60, 54, 4 },                    // filled 60..63 before the wrap
		{ 9, 10, 0, 54 },                    // full, wrapped
		{ 63, 0, 0, 63 },                    // full, not wrapped
	};
	for (const Case &c : cases)
	{
		Ring ring (64);
		place_indices (ring, c.write_pos, c.read_pos);
		int free_cnt = -1;
		int fill_cnt = -1;
		ring.get_write_ptr (free_cnt);
		ring.get_read_ptr (fill_cnt);
		EXPECT_EQ (free_cnt, c.free_cnt) << c.write_pos << "/" << c.read_pos;
		EXPECT_EQ (fill_cnt, c.fill_cnt) << c.write_pos << "/" << c.read_pos;
	}
}

TEST (LockFreeRingFifo, AdvancePastWhatIsAvailableChangesNothing)
{
	Ring ring (8);
	EXPECT_FALSE (ring.advance_read (1));
	// Writing 8 into 8 slots would fill every slot, which the one-empty-slot rule forbids.
	EXPECT_FALSE (ring.advance_write (8));
	ASSERT_TRUE (ring.advance_write (3));
	EXPECT_FALSE (ring.advance_read (4));
	EXPECT_FALSE (ring.advance_write (5));
	ASSERT_TRUE (ring.advance_read (3));
	EXPECT_TRUE (ring.is_empty ());
	// Wrapping advances land modulo the size.
	ASSERT_TRUE (ring.advance_write (7));
	ASSERT_TRUE (ring.advance_read (7));
	int cnt = 0;
	ring.get_read_ptr (cnt);
	EXPECT_EQ (cnt, 0);
	ring.get_write_ptr (cnt);
	EXPECT_EQ (cnt, 6); // indices at 2: slots 2..7 before the end
}

TEST (LockFreeRingFifoThreaded, ProducerAndConsumerPassEveryItemOnceInOrder)
{
	constexpr int nbr_items = 200000;
	Ring ring (16);
	std::thread producer (
	    [&ring]
	    {
		    int next = 0;
		    while (next < nbr_items)
		    {
			    int free_cnt = 0;
			    int *const slot_ptr = ring.get_write_ptr (free_cnt);
			    // When the ring is full, yield and retry.
			    if (free_cnt < 1)
			    {
				    std::this_thread::yield ();
				    continue;
			    }
			    *slot_ptr = next;
			    ASSERT_TRUE (ring.advance_write (1));
			    ++next;
		    }
	    });

	int expected = 0;
	while (expected < nbr_items)
	{
		int fill_cnt = 0;
		const int *const data_ptr = ring.get_read_ptr (fill_cnt);
		if (fill_cnt == 0)
		{
			std::this_thread::yield ();
			continue;
		}
		// The consumer takes the whole readable run up to the buffer's end and checks that the
		// values continue the sequence with no gap or repeat.
		for (int i = 0; i < fill_cnt; ++i)
		{
			ASSERT_EQ (data_ptr[i], expected + i);
		}
		ASSERT_TRUE (ring.advance_read (fill_cnt));
		expected += fill_cnt;
	}
	producer.join ();
	EXPECT_EQ (expected, nbr_items);
	EXPECT_TRUE (ring.is_empty ());
}

} // namespace
