/*
 * Tests BitFieldSparse, a bit field with stacked summary levels, and its iterator.
 * BitFieldSparseInspector reads the private level array. With it, check_levels verifies after each
 * operation that bit w of level k+1 is set exactly when word w of level k is non-zero, that each
 * level above has one bit per word below, and that no bit lies past a level's end. find_next is
 * compared with a std::set reference over the half-open range [start, end), where an end of -1
 * means the element count.
 */
#include "nuk/mem/BitFieldSparse.h"
#include "nuk/mem/BitFieldSparseIterator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace nuk::mem
{

// Test-only view of the summary levels.
class BitFieldSparseInspector
{
public:
	static int nbr_levels (const BitFieldSparse &bf) { return bf._nbr_levels; }
	static int nbr_bits (const BitFieldSparse &bf, int level) { return bf._level_arr[level].nbr_bits; }
	static int nbr_words (const BitFieldSparse &bf, int level) { return (nbr_bits (bf, level) + 31) / 32; }
	static std::uint32_t word (const BitFieldSparse &bf, int level, int w)
	{
		// All levels share one word array, each starting at its word_ofs; at() throws rather than
		// reading past the array.
		return bf._word_arr.at (bf._level_arr[level].word_ofs + w);
	}
	static bool bit (const BitFieldSparse &bf, int level, int b)
	{
		return ((word (bf, level, b / 32) >> (b % 32)) & 1) != 0;
	}
	static int total_words (const BitFieldSparse &bf) { return int (bf._word_arr.size ()); }
};

} // namespace nuk::mem

namespace
{

using nuk::mem::BitFieldSparse;
using nuk::mem::BitFieldSparseIterator;
using Insp = nuk::mem::BitFieldSparseInspector;

// Every level's shape and summary invariant; returns a description of the
// first violation, empty when the field is sound.
std::string check_levels (const BitFieldSparse &bf)
{
	const int nbr_levels = Insp::nbr_levels (bf);
	int words_seen = 0;
	for (int k = 0; k < nbr_levels; ++k)
	{
		const int nbr_bits = Insp::nbr_bits (bf, k);
		const int nbr_words = Insp::nbr_words (bf, k);
		words_seen += nbr_words;
		// Only a level's last word can be partial, and any bit at or above nbr_bits % 32 there is
		// a stray. With 33 bits, the second word may hold only bit 0.
		if (nbr_bits % 32 != 0 && nbr_words > 0 && (Insp::word (bf, k, nbr_words - 1) >> (nbr_bits % 32)) != 0)
		{
			return "level " + std::to_string (k) + " has bits past its end";
		}
		if (k + 1 < nbr_levels)
		{
			// Each upper level has exactly one bit per word of the level below.
			if (Insp::nbr_bits (bf, k + 1) != nbr_words)
			{
				return "level " + std::to_string (k + 1) + " has the wrong size";
			}
			for (int w = 0; w < nbr_words; ++w)
			{
				if (Insp::bit (bf, k + 1, w) != (Insp::word (bf, k, w) != 0))
				{
					return "level " + std::to_string (k + 1) + " bit " + std::to_string (w) +
					       " disagrees with the word below";
				}
			}
		}
	}
	// The words of all levels must add up to the array size, so a shrink leaves no old words
	// behind.
	if (words_seen != Insp::total_words (bf))
	{
		return "stray words";
	}
	return {};
}

std::vector<int> level_words (const BitFieldSparse &bf)
{
	std::vector<int> res;
	for (int k = 0; k < Insp::nbr_levels (bf); ++k)
	{
		res.push_back (Insp::nbr_words (bf, k));
	}
	return res;
}

TEST (BitFieldSparse, LevelLayoutFollowsTheElementCount)
{
	struct Case
	{
		int n;
		std::vector<int> words;
	};
	// A level is added when n reaches 2048 and another at 65536, not when a level's word count
	// grows: 65535 and 65536 both have 2048 words at level 0, yet only 65536 gets a third level.
	// For 70000: ceil(70000/32) = 2188 words, then 2188 bits give 69 words, then 69 bits give 3
	// words.
	const Case cases[] = {
		{ 0, { 0 } },
		{ 1, { 1 } },
		{ 31, { 1 } },
		{ 32, { 1 } },
		{ 33, { 2 } },
		{ 614, { 20 } },
		{ 2047, { 64 } },
		{ 2048, { 64, 2 } },
		{ 2049, { 65, 3 } },
		{ 65535, { 2048, 64 } },
		{ 65536, { 2048, 64, 2 } },
		{ 70000, { 2188, 69, 3 } },
	};

	// One field resized through every case, then back down: nothing of an
	// earlier layout may survive.
	BitFieldSparse reused;
	EXPECT_EQ (level_words (reused), (std::vector<int>{ 0 }));
	EXPECT_EQ (reused.get_nbr_elt (), 0);
	std::vector<Case> seq (std::begin (cases), std::end (cases));
	seq.insert (seq.end (), std::rbegin (cases), std::rend (cases));
	for (const auto &c : seq)
	{
		SCOPED_TRACE (c.n);
		reused.resize (c.n);
		EXPECT_EQ (reused.get_nbr_elt (), c.n);
		EXPECT_EQ (level_words (reused), c.words);
		EXPECT_EQ (check_levels (reused), "");
		if (c.n > 0)
		{
			// Setting the last element probes the partial last word of the layout just made.
			reused.activate_bit (c.n - 1);
			EXPECT_EQ (reused.find_next (0, -1), c.n - 1);
		}

		// A field constructed at a size must match one resized to that size.
		const BitFieldSparse built (c.n);
		EXPECT_EQ (built.get_nbr_elt (), c.n);
		EXPECT_EQ (level_words (built), c.words);
	}
}

TEST (BitFieldSparse, SummaryBitFollowsItsWord)
{
	BitFieldSparse bf (2048);
	bf.activate_bit (40);
	EXPECT_EQ (bf.find_next (0, -1), 40);
	// Bit 40 is in word 1 (40 / 32), so bit 1 of level 1 turns on.
	EXPECT_TRUE (Insp::bit (bf, 1, 1));
	EXPECT_EQ (check_levels (bf), "");

	// A second bit in the same word keeps the summary bit through one removal.
	bf.activate_bit (41);
	bf.deactivate_bit (40);
	EXPECT_TRUE (Insp::bit (bf, 1, 1));
	EXPECT_EQ (bf.find_next (0, -1), 41);

	// set_bit with false clears the bit like deactivate_bit; with word 1 now empty, its summary
	// bit goes too.
	bf.set_bit (41, false);
	EXPECT_FALSE (Insp::bit (bf, 1, 1));
	EXPECT_LT (bf.find_next (0, -1), 0);
	EXPECT_EQ (check_levels (bf), "");
}

TEST (BitFieldSparse, FindNextHonoursBothEnds)
{
	for (int n : { 100, 2048, 70000 })
	{
		SCOPED_TRACE (n);
		BitFieldSparse bf (n);
		bf.activate_bit (3);
		bf.activate_bit (70);

		EXPECT_EQ (bf.find_next (0, -1), 3);
		EXPECT_EQ (bf.find_next (3, -1), 3);
		EXPECT_EQ (bf.find_next (4, -1), 70);
		EXPECT_LT (bf.find_next (4, 70), 0); // the end is excluded
		EXPECT_EQ (bf.find_next (4, 71), 70);
		EXPECT_EQ (bf.find_next (64, 71), 70);
		EXPECT_LT (bf.find_next (71, -1), 0);
		// Empty ranges, where start equals end or lies past it, never match, even when start
		// itself is set.
		EXPECT_LT (bf.find_next (5, 5), 0);
		EXPECT_LT (bf.find_next (3, 3), 0);
		// Start equal to n is accepted and finds nothing.
		EXPECT_LT (bf.find_next (n, n), 0);
		EXPECT_LT (bf.find_next (70, 3), 0);
	}

	const BitFieldSparse empty;
	EXPECT_LT (empty.find_next (0, -1), 0);
}

TEST (BitFieldSparse, ActivateAllSetsExactlyTheElementsOnEveryLevel)
{
	BitFieldSparse small (33);
	small.activate_all ();
	EXPECT_EQ (Insp::word (small, 0, 0), 0xFFFFFFFFu);
	// 33 elements fill word 0 and only bit 0 of word 1; check_levels would flag any bit beyond
	// that.
	EXPECT_EQ (Insp::word (small, 0, 1), 1u);

	for (int n : { 0, 1, 33, 2048, 2049, 70000 })
	{
		SCOPED_TRACE (n);
		BitFieldSparse bf (n);
		bf.activate_all ();
		EXPECT_EQ (check_levels (bf), "");
		// With every word below non-zero, every bit of the upper levels must be set; level 0's
		// padding is left to check_levels.
		for (int k = 1; k < Insp::nbr_levels (bf); ++k)
		{
			for (int b = 0; b < Insp::nbr_bits (bf, k); ++b)
			{
				ASSERT_TRUE (Insp::bit (bf, k, b)) << "level " << k << " bit " << b;
			}
		}
		if (n > 0)
		{
			EXPECT_EQ (bf.find_next (0, -1), 0);
			EXPECT_EQ (bf.find_next (n - 1, -1), n - 1);
			EXPECT_TRUE (bf.get_bit (n - 1));
		}
	}
}

TEST (BitFieldSparse, ResizeClearsEveryBit)
{
	BitFieldSparse bf (70000);
	bf.activate_all ();
	// Resizing to the same count still clears every word on every level.
	bf.resize (70000);
	EXPECT_LT (bf.find_next (0, -1), 0);
	EXPECT_FALSE (bf.get_bit (0));
	EXPECT_FALSE (bf.get_bit (69999));
	for (int k = 0; k < Insp::nbr_levels (bf); ++k)
	{
		for (int w = 0; w < Insp::nbr_words (bf, k); ++w)
		{
			ASSERT_EQ (Insp::word (bf, k, w), 0u);
		}
	}
}

TEST (BitFieldSparse, CopiesAreDeepAndIndependent)
{
	BitFieldSparse orig (2048);
	orig.activate_bit (100);

	BitFieldSparse copy (orig);
	copy.deactivate_bit (100);
	copy.activate_bit (2000);
	EXPECT_TRUE (orig.get_bit (100));
	EXPECT_FALSE (orig.get_bit (2000));
	EXPECT_LT (orig.find_next (101, -1), 0);
	EXPECT_EQ (copy.find_next (0, -1), 2000);

	// Assignment takes the other field's layout as well as its bits.
	BitFieldSparse assigned (70000);
	assigned.activate_bit (65000);
	// Assigning a 2048-element field over a 70000-element one must bring in the two-level layout
	// and drop the old bit at 65000.
	assigned = orig;
	EXPECT_EQ (assigned.get_nbr_elt (), 2048);
	EXPECT_EQ (level_words (assigned), (std::vector<int>{ 64, 2 }));
	EXPECT_EQ (assigned.find_next (0, -1), 100);
	EXPECT_EQ (check_levels (assigned), "");
	assigned.activate_bit (5);
	EXPECT_FALSE (orig.get_bit (5));

	const BitFieldSparse &self = assigned;
	assigned = self;
	EXPECT_EQ (assigned.find_next (0, -1), 5);
	EXPECT_EQ (assigned.find_next (6, -1), 100);
}

TEST (BitFieldSparseIterator, WalksTheSetElementsWhileTheVisitClearsThem)
{
	for (int n : { 0, 1, 33, 2048, 70000 })
	{
		SCOPED_TRACE (n);
		BitFieldSparse bf (n);
		std::vector<int> expected;
		// The indices straddle the 32-element word edges and the 1024 elements under one level-1
		// word; any index not below n is dropped.
		for (int i : { 0, 31, 32, 33, 1023, 1024, 2047, 65535, 65536, 69999 })
		{
			if (i < n)
			{
				bf.activate_bit (i);
				expected.push_back (i);
			}
		}

		BitFieldSparseIterator it (bf);
		std::vector<int> seen;
		// Each visited bit is cleared before iterate is called, yet the walk must still yield
		// every set index in rising order.
		for (it.start (); it.is_rem_elt (); it.iterate ())
		{
			seen.push_back (it.get_bit_index ());
			bf.deactivate_bit (it.get_bit_index ());
		}
		EXPECT_EQ (seen, expected);
		EXPECT_LT (bf.find_next (0, -1), 0);

		it.start ();
		EXPECT_FALSE (it.is_rem_elt ());
	}
}

// Random operations against a std::set reference, with find_next probed
// over ranges that end at n, at multiples of 32 and anywhere, and every
// level checked after each step.
TEST (BitFieldSparse, MatchesASetUnderRandomOperations)
{
	std::mt19937 rng (0x5EED);
	auto rand_int = [&rng] (int lo, int hi_incl) { return std::uniform_int_distribution<int> (lo, hi_incl) (rng); };

	for (int n : { 0, 1, 31, 32, 33, 614, 2047, 2048, 2049, 65536, 70000 })
	{
		SCOPED_TRACE (n);
		BitFieldSparse bf (n);
		std::set<int> ref;

		// Indexes cluster around word and summary boundaries half the time.
		auto pick_index = [&] ()
		{
			if (rand_int (0, 1) == 0)
			{
				return rand_int (0, n - 1);
			}
			const int unit = (rand_int (0, 1) == 0) ? 32 : 1024;
			// Centres on a multiple of 32 or 1024 and moves up to 2 either way, clamped into [0,
			// n-1].
			const int centre = rand_int (0, n / unit) * unit;
			return std::clamp (centre + rand_int (-2, 2), 0, n - 1);
		};
		// Unlike indexes, bounds may equal n, which tests a search that ends at the field's end.
		auto pick_bound = [&] ()
		{
			if (n == 0)
			{
				return 0;
			}
			switch (rand_int (0, 3))
			{
			case 0:
				return n;
			case 1:
				return std::min (rand_int (0, n / 32 + 1) * 32, n);
			case 2:
				return std::clamp (pick_index () + rand_int (0, 1), 0, n);
			default:
				return rand_int (0, n);
			}
		};

		const int nbr_steps = (n == 0) ? 20 : 2500;
		for (int step = 0; step < nbr_steps; ++step)
		{
			// An empty field only takes the operations without an index.
			const int op = (n == 0) ? rand_int (995, 999) : rand_int (0, 999);
			// Weights over 0..999: 40% activate, 35% deactivate, 24.5% set_bit, 0.2% activate_all,
			// and 0.3% resize. With n of 0, only the last two occur.
			if (op < 400)
			{
				const int i = pick_index ();
				bf.activate_bit (i);
				ref.insert (i);
			}
			else if (op < 750)
			{
				// Mostly members, so the set does not only grow.
				int i = pick_index ();
				if (! ref.empty () && rand_int (0, 2) != 0)
				{
					auto it = ref.lower_bound (i);
					// Takes the first member at or after i, wrapping to the smallest member.
					i = (it != ref.end ()) ? *it : *ref.begin ();
				}
				bf.deactivate_bit (i);
				ref.erase (i);
			}
			else if (op < 995)
			{
				const int i = pick_index ();
				const bool flag = (rand_int (0, 1) != 0);
				bf.set_bit (i, flag);
				if (flag)
				{
					ref.insert (i);
				}
				else
				{
					ref.erase (i);
				}
			}
			else if (op < 997)
			{
				bf.activate_all ();
				for (int i = 0; i < n; ++i)
				{
					ref.insert (ref.end (), i);
				}
			}
			else
			{
				// Resizing to the same n serves as the clear operation.
				bf.resize (n);
				ref.clear ();
			}
			ASSERT_EQ (check_levels (bf), "") << "step " << step;

			for (int q = 0; q < 4; ++q)
			{
				int start = pick_bound ();
				int end = pick_bound ();
				if (rand_int (0, 3) == 0)
				{
					// A quarter of the queries pass an end of -1, which find_next takes as n.
					end = -1;
				}
				const int end_eff = (end < 0) ? n : end;
				const auto it = ref.lower_bound (start);
				// The expected answer is the first member at or above start and below the
				// effective end, else -1.
				const int exp = (it != ref.end () && *it < end_eff) ? *it : -1;
				const int res = bf.find_next (start, end);
				if (exp < 0)
				{
					ASSERT_LT (res, 0) << "step " << step << " [" << start << ", " << end << ")";
				}
				else
				{
					ASSERT_EQ (res, exp) << "step " << step << " [" << start << ", " << end << ")";
				}
			}

			// Every 250 steps and at the last step, the iterator walk and every get_bit are
			// compared with the set; each check costs O(n), so it is not run on every step.
			if (step % 250 == 0 || step == nbr_steps - 1)
			{
				std::vector<int> walked;
				BitFieldSparseIterator it (bf);
				for (it.start (); it.is_rem_elt (); it.iterate ())
				{
					walked.push_back (it.get_bit_index ());
				}
				ASSERT_EQ (walked, std::vector<int> (ref.begin (), ref.end ()));
				for (int i = 0; i < n; ++i)
				{
					ASSERT_EQ (bf.get_bit (i), ref.count (i) > 0) << i;
				}
			}
		}
	}
}

} // namespace
