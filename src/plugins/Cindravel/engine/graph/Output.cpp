#include "engine/graph/Output.h"

#include <algorithm>

Output::Output (int len)
: _buf (new std::atomic<double>[std::max (len, 1)])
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
	const int n = std::min (nbr_spl, _len);
	for (int pos = 0; pos < n; ++pos)
	{
		_buf[pos].store (val, std::memory_order_relaxed);
	}
}
