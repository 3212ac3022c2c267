/*
 * Allocates output buffers, with sample 0 in the object and the rest on the heap, zeroes them at
 * construction and fills their leading samples.
 */
#include "engine/graph/Output.h"

#include <algorithm>

Output::Output (int len)
: _rest ((len > 1) ? new std::atomic<double>[std::size_t (len - 1)] : nullptr)
, _len (std::max (len, 1))
{
	fill (0.0);
}

const Output &Output::use_silent () noexcept
{
	static const Output silent (_max_block_size);
	return silent;
}

void Output::fill (double val, int nbr_spl) noexcept
{
	// A count above the length is clipped to it, and a count of zero or less writes nothing.
	const int n = std::min (nbr_spl, _len);
	if (n >= 1)
	{
		_first.store (val, std::memory_order_relaxed);
	}
	for (int pos = 1; pos < n; ++pos)
	{
		_rest[pos - 1].store (val, std::memory_order_relaxed);
	}
}
