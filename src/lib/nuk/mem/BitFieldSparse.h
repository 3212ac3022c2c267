#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace nuk::mem
{

// A set of the integers 0 to n - 1 kept as a bit field with summary levels:
// bit w of level k + 1 is set exactly when word w of level k is not zero, so
// find_next() skips long empty stretches a word of summary at a time.
//
// Indexes are the caller's contract: nothing here checks that i lies in
// [0, n). Only construction, resize(), copying and destruction allocate; the
// bit operations and find_next() are safe on the audio thread.
class BitFieldSparse
{
public:
	// find_next() results when no element is found. Callers test for a
	// negative result only.
	static constexpr int Err_NO_BIT_IN_WORDS = -1499;
	static constexpr int Err_NO_WORD_IN_LEVEL = -2499;

	BitFieldSparse () noexcept;
	explicit BitFieldSparse (int nbr_elt);
	BitFieldSparse (const BitFieldSparse &other) = default;
	BitFieldSparse &operator= (const BitFieldSparse &other) = default;
	virtual ~BitFieldSparse () = default;

	// Rebuilds the levels for nbr_elt elements, all cleared.
	void resize (int nbr_elt);
	int get_nbr_elt () const noexcept;

	void activate_all () noexcept;
	void activate_bit (int i) noexcept;
	void deactivate_bit (int i) noexcept;
	void set_bit (int i, bool flag) noexcept;
	bool get_bit (int i) const noexcept;

	// Smallest element in [start, end), end < 0 meaning n; negative if none.
	int find_next (int start, int end) const noexcept;

private:
	friend class BitFieldSparseInspector; // lets tests check the levels

	using Word = std::uint32_t;

	static constexpr int BIT_SHIFT = 5;
	static constexpr int BIT_MASK = (1 << BIT_SHIFT) - 1;

	// An int count of elements needs at most (30 - 1) / 5 levels.
	static constexpr int MAX_NBR_LEVELS = 5;

	struct Level
	{
		int nbr_bits = 0;
		int word_ofs = 0; // first word in _word_arr
	};

	static int compute_nbr_levels (int nbr_elt) noexcept;
	static int compute_nbr_words (int nbr_bits) noexcept;

	int find_next_in_level (int level, int start, int end) const noexcept;
	int scan_words (int level, int start, int end) const noexcept;

	// Every level's words, level 0 first.
	std::vector<Word> _word_arr;
	std::array<Level, MAX_NBR_LEVELS> _level_arr{};
	int _nbr_levels = 1;
};

} // namespace nuk::mem
