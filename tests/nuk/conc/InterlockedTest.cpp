/*
 * Checks the atomic primitives. Swap and compare-and-swap on 32- and 64-bit words return the value
 * held before the call. The 128-bit forms report that value through their first argument and store
 * only when both halves match. The modulo add returns the value it replaced. Four threads then
 * drive both kinds at once to show that no update is lost.
 */
#include "nuk/conc/Interlocked.h"
#include "nuk/conc/AioAddMod.h"
#include "nuk/conc/AtomicIntOp.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace
{

using nuk::conc::Data128;
using nuk::conc::Interlocked;

// Runs a swap, a failing compare and a succeeding one; the second argument is the new value, the
// third the comparand.
template <class T>
void check_swap_and_cas ()
{
	std::atomic<T> word{ T (5) };
	EXPECT_EQ (Interlocked::swap (word, T (7)), T (5));
	EXPECT_EQ (word.load (), T (7));
	EXPECT_EQ (Interlocked::cas (word, T (9), T (6)), T (7)); // mismatch: no store
	EXPECT_EQ (word.load (), T (7));
	EXPECT_EQ (Interlocked::cas (word, T (9), T (7)), T (7));
	EXPECT_EQ (word.load (), T (9));
}

TEST (Interlocked, SwapAndCompareAndSwapReturnTheOldValue)
{
	check_swap_and_cas<std::int32_t> ();
	check_swap_and_cas<std::int64_t> ();
}

TEST (Interlocked, DoubleWidthCompareAndSwapComparesBothHalves)
{
	Data128 word{ 1, 2 };
	Data128 old{ 0, 0 };
	Interlocked::cas (old, word, Data128{ 3, 4 }, Data128{ 1, 9 }); // high half differs
	EXPECT_EQ (old, (Data128{ 1, 2 }));
	EXPECT_EQ (word, (Data128{ 1, 2 }));
	Interlocked::cas (old, word, Data128{ 3, 4 }, Data128{ 1, 2 });
	EXPECT_EQ (old, (Data128{ 1, 2 }));
	EXPECT_EQ (word, (Data128{ 3, 4 }));
	Interlocked::swap (old, word, Data128{ 0xFFFFFFFFFFFFFFFFull, 5 });
	EXPECT_EQ (old, (Data128{ 3, 4 }));
	EXPECT_EQ (word, (Data128{ 0xFFFFFFFFFFFFFFFFull, 5 }));
}

TEST (AtomicIntOp, AddModuloWrapsAndReturnsTheValueItChanged)
{
	std::atomic<std::int32_t> pos{ 60 };
	// (60 + 6) mod 64 = 2 is stored, while the call returns 60, the value before.
	EXPECT_EQ (nuk::conc::AtomicIntOp::exec (pos, nuk::conc::AioAddMod<long int> (6, 64)), 60);
	EXPECT_EQ (pos.load (), 2);
}

TEST (InterlockedThreaded, ConcurrentUpdatesLoseNothing)
{
	constexpr int nbr_threads = 4;
	// 4 × 20000 = 80000 increments stay below the modulus 1000003, so the counter never wraps and
	// must end at exactly 80000.
	constexpr int nbr_incr = 20000;
	std::atomic<std::int32_t> counter{ 0 };
	alignas (16) Data128 pair{ 0, 0 };
	std::vector<std::thread> threads;
	for (int t = 0; t < nbr_threads; ++t)
	{
		threads.emplace_back (
		    [&]
		    {
			    for (int i = 0; i < nbr_incr; ++i)
			    {
				    nuk::conc::AtomicIntOp::exec (counter, nuk::conc::AioAddMod<long int> (1, 1000003));
				    // Both halves move together or not at all.
				    Data128 expected{ 0, 0 };
				    Data128 old{ 0, 0 };
				    // Starts from a guess of {0, 0}; each failure leaves the current pair in old,
				    // which becomes the next comparand.
				    for (;;)
				    {
					    Interlocked::cas (old, pair, Data128{ expected._lo + 1, expected._hi + 1 }, expected);
					    if (old == expected)
					    {
						    break;
					    }
					    expected = old;
				    }
			    }
		    });
	}
	for (auto &t : threads)
	{
		t.join ();
	}
	EXPECT_EQ (counter.load (), nbr_threads * nbr_incr);
	Data128 final_val{ 0, 0 };
	// A new value equal to the comparand changes nothing either way but reports the whole pair
	// atomically.
	Interlocked::cas (final_val, pair, Data128{ 0, 0 }, Data128{ 0, 0 }); // reads atomically
	EXPECT_EQ (final_val._lo, std::uint64_t (nbr_threads * nbr_incr));
	EXPECT_EQ (final_val._hi, final_val._lo);
}

} // namespace
