#pragma once

#include "nuk/conc/Interlocked.h"

#include <atomic>

namespace nuk::conc
{

// Applies an operation object to an atomic integer with a compare-and-swap
// loop: read, compute, swap in if the word still holds what was read, else
// retry. Returns the value the operation was applied to.
class AtomicIntOp
{
public:
	template <class T, class OP>
	static T exec (std::atomic<T> &dest, const OP &op) noexcept
	{
		T old_val = dest.load (std::memory_order_seq_cst);
		for (;;)
		{
			const T new_val = T (op (old_val));
			const T cur_val = Interlocked::cas (dest, new_val, old_val);
			if (cur_val == old_val)
			{
				return old_val;
			}
			old_val = cur_val;
		}
	}
};

} // namespace nuk::conc
