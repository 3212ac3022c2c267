/*
 * Implements the levelled bit set. Level 0 holds one bit per element, each higher level one bit
 * per word of the level below, and all levels are packed level 0 first in one vector. Setting and
 * clearing climb only while a word switches between zero and nonzero, which keeps each summary bit
 * in step with its word. Searches scan the partial first word at the current level, then recurse
 * into the summary to jump to the next nonempty word.
 */
#include "nuk/mem/BitFieldSparse.h"
#include "nuk/mem/LowestBit.h"

#include <algorithm>
#include <cassert>

namespace nuk::mem
{

BitFieldSparse::BitFieldSparse () noexcept = default;

BitFieldSparse::BitFieldSparse (int nbr_elt)
{
	resize (nbr_elt);
}

void BitFieldSparse::resize (int nbr_elt)
{
	assert (nbr_elt >= 0);

	const int nbr_levels = compute_nbr_levels (nbr_elt);
	std::array<Level, MAX_NBR_LEVELS> level_arr{};
	int nbr_bits = nbr_elt;
	int nbr_words = 0;
	for (int level = 0; level < nbr_levels; ++level)
	{
		level_arr[level].nbr_bits = nbr_bits;
		level_arr[level].word_ofs = nbr_words;
		// The next level needs one bit per word of this one.
		nbr_bits = compute_nbr_words (nbr_bits);
		nbr_words += nbr_bits;
	}

	// Built aside first so a failed allocation leaves the field as it was.
	std::vector<Word> word_arr (nbr_words, Word (0));
	_word_arr.swap (word_arr);
	_level_arr = level_arr;
	_nbr_levels = nbr_levels;
}

int BitFieldSparse::get_nbr_elt () const noexcept
{
	return _level_arr[0].nbr_bits;
}

void BitFieldSparse::activate_all () noexcept
{
	for (int level = 0; level < _nbr_levels; ++level)
	{
		const Level &lvl = _level_arr[level];
		const int nbr_full = lvl.nbr_bits >> BIT_SHIFT;
		const int nbr_rem = lvl.nbr_bits & BIT_MASK;
		Word *word_ptr = _word_arr.data () + lvl.word_ofs;
		std::fill (word_ptr, word_ptr + nbr_full, ~Word (0));
		if (nbr_rem > 0)
		{
			word_ptr[nbr_full] = (Word (1) << nbr_rem) - 1;
		}
	}
}

void BitFieldSparse::activate_bit (int i) noexcept
{
	assert (i >= 0);
	assert (i < get_nbr_elt ());

	for (int level = 0; level < _nbr_levels; ++level)
	{
		const int word_idx = i >> BIT_SHIFT;
		Word &word = _word_arr[_level_arr[level].word_ofs + word_idx];
		// Only a word turning from zero to nonzero has to be marked in the level above.
		const bool was_zero = (word == 0);
		word |= Word (1) << (i & BIT_MASK);
		if (! was_zero)
		{
			// The levels above already mark this word.
			break;
		}
		i = word_idx;
	}
}

void BitFieldSparse::deactivate_bit (int i) noexcept
{
	assert (i >= 0);
	assert (i < get_nbr_elt ());

	for (int level = 0; level < _nbr_levels; ++level)
	{
		const int word_idx = i >> BIT_SHIFT;
		Word &word = _word_arr[_level_arr[level].word_ofs + word_idx];
		word &= ~(Word (1) << (i & BIT_MASK));
		// The summary bit above is cleared only once this word has emptied.
		if (word != 0)
		{
			break;
		}
		i = word_idx;
	}
}

void BitFieldSparse::set_bit (int i, bool flag) noexcept
{
	if (flag)
	{
		activate_bit (i);
	}
	else
	{
		deactivate_bit (i);
	}
}

bool BitFieldSparse::get_bit (int i) const noexcept
{
	assert (i >= 0);
	assert (i < get_nbr_elt ());

	// Level 0 starts at word 0, so the element's word is read directly.
	return ((_word_arr[i >> BIT_SHIFT] >> (i & BIT_MASK)) & 1) != 0;
}

int BitFieldSparse::find_next (int start, int end) const noexcept
{
	assert (start >= 0);

	if (end < 0)
	{
		end = get_nbr_elt ();
	}
	assert (end <= get_nbr_elt ());
	// An empty range returns a negative code without touching the levels.
	if (start >= end)
	{
		return Err_NO_BIT_IN_WORDS;
	}

	return find_next_in_level (0, start, end);
}

int BitFieldSparse::compute_nbr_levels (int nbr_elt) noexcept
{
	int log2_n = 0;
	while ((nbr_elt >> (log2_n + 1)) > 0)
	{
		++log2_n;
	}

	// For example, 100000 elements give floor(log2) = 16 and (16 − 1) / 5 = 3 levels of 3125, 98
	// and 4 words. At least one level is always built, even for 0 elements.
	return std::max ((log2_n - 1) / 5, 1);
}

int BitFieldSparse::compute_nbr_words (int nbr_bits) noexcept
{
	return (nbr_bits + BIT_MASK) >> BIT_SHIFT;
}

// start < end at every level: the summary range of a non-empty range is
// never empty.
int BitFieldSparse::find_next_in_level (int level, int start, int end) const noexcept
{
	if (level + 1 < _nbr_levels)
	{
		// Up to the next word boundary, this level's own words are quicker
		// than asking the summary.
		const int boundary = (start + BIT_MASK) & ~BIT_MASK;
		if (start < boundary)
		{
			const int pos = scan_words (level, start, std::min (boundary, end));
			// A hit, or a head that already reaches end, is final.
			if (pos >= 0 || boundary >= end)
			{
				return pos;
			}
			start = boundary;
		}

		// The words overlapping [start, end) become the summary's range. For example, start 64 and
		// end 100 ask for bits 2 to 3.
		const int word_idx = find_next_in_level (level + 1, start >> BIT_SHIFT, ((end - 1) >> BIT_SHIFT) + 1);
		if (word_idx < 0)
		{
			return Err_NO_WORD_IN_LEVEL;
		}
		// The word found is nonzero, so the scan below finds a bit in it unless that bit lies at
		// or past end.
		start = word_idx << BIT_SHIFT;
	}

	return scan_words (level, start, end);
}

int BitFieldSparse::scan_words (int level, int start, int end) const noexcept
{
	if (start >= end)
	{
		return Err_NO_BIT_IN_WORDS;
	}

	// Bits at or above end in the last word are left in and caught below.
	const Word *word_ptr = _word_arr.data () + _level_arr[level].word_ofs;
	const int word_end = compute_nbr_words (end);
	int word_idx = start >> BIT_SHIFT;
	// Masks off the bits below start in the first word.
	Word word = word_ptr[word_idx] & (~Word (0) << (start & BIT_MASK));
	while (word == 0)
	{
		++word_idx;
		if (word_idx >= word_end)
		{
			return Err_NO_BIT_IN_WORDS;
		}
		word = word_ptr[word_idx];
	}

	const int pos = (word_idx << BIT_SHIFT) + find_lowest_bit (word);

	return (pos < end) ? pos : Err_NO_BIT_IN_WORDS;
}

} // namespace nuk::mem
