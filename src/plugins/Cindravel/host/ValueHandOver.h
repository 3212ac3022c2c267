#pragma once

#include "engine/desc/ParamIds.h"

#include "nuk/mem/LowestBit.h"

#include <array>
#include <atomic>
#include <cstdint>

// Which parameter values changed since the audio thread last took them.
//
// A change is not carried to the audio thread: the value is stored in the
// engine first and its id marked here after, and the audio thread takes the
// value the parameter holds when it finds the mark. So the engine always
// ends on the newest value, however many threads moved it in whatever order,
// and a load needs to drop nothing that waits. Neither side locks or
// allocates.
class ValueHandOver
{
public:
	ValueHandOver () = default;
	ValueHandOver (const ValueHandOver &other) = delete;
	ValueHandOver &operator= (const ValueHandOver &other) = delete;

	// After the id's value has been stored. Ids outside the id table are
	// ignored.
	void mark (int id) noexcept
	{
		if (id >= 0 && id < ParamIds::_id_table_size)
		{
			_word_arr[std::size_t (id) / _word_bits].fetch_or (bit_of (id), std::memory_order_release);
		}
	}

	// Hands each marked id to fnc (int id), in ascending order, and clears
	// the marks; fnc reads the value as the parameter holds it now. A mark
	// made meanwhile stays for the next call, or goes with this one.
	template <class F>
	void take (F fnc) noexcept
	{
		for (std::size_t w = 0; w < _word_arr.size (); ++w)
		{
			if (_word_arr[w].load (std::memory_order_relaxed) == 0)
			{
				continue;
			}
			for (std::uint64_t bits = _word_arr[w].exchange (0, std::memory_order_acquire); bits != 0; bits &= bits - 1)
			{
				fnc (int (w * _word_bits) + nuk::mem::find_lowest_bit (bits));
			}
		}
	}

	// Clears every mark: the engine keeps the values it has.
	void forget () noexcept
	{
		for (auto &word : _word_arr)
		{
			word.store (0, std::memory_order_relaxed);
		}
	}

	// How many ids are marked.
	int count () const noexcept
	{
		int nbr = 0;
		for (const auto &word : _word_arr)
		{
			for (std::uint64_t bits = word.load (std::memory_order_relaxed); bits != 0; bits &= bits - 1)
			{
				++nbr;
			}
		}
		return nbr;
	}

private:
	static constexpr std::size_t _word_bits = 64;

	static std::uint64_t bit_of (int id) noexcept { return std::uint64_t (1) << (std::size_t (id) % _word_bits); }

	std::array<std::atomic<std::uint64_t>, (ParamIds::_id_table_size + _word_bits - 1) / _word_bits> _word_arr{};
};
