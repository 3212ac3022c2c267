#include "nuk/conc/Interlocked.h"

#if ! defined(__x86_64__)
#include <mutex>
#endif

namespace nuk::conc
{

#if ! defined(__x86_64__)
namespace
{
std::mutex &get_lock_128 ()
{
	static std::mutex lock;
	return lock;
}
} // namespace
#endif

void Interlocked::cas (Data128 &old, Data128 &dest, const Data128 &excg, const Data128 &comp) noexcept
{
#if defined(__x86_64__)
	std::uint64_t lo = comp._lo;
	std::uint64_t hi = comp._hi;
	// rdx:rax holds the expected value and receives the current one; rcx:rbx
	// holds the new one. The locked instruction is a full barrier.
	__asm__ __volatile__("lock cmpxchg16b %0"
	                     : "+m"(dest), "+a"(lo), "+d"(hi)
	                     : "b"(excg._lo), "c"(excg._hi)
	                     : "cc", "memory");
	old._lo = lo;
	old._hi = hi;
#else
	std::lock_guard<std::mutex> guard (get_lock_128 ());
	old = dest;
	if (old == comp)
	{
		dest = excg;
	}
#endif
}

void Interlocked::swap (Data128 &old, Data128 &dest, const Data128 &excg) noexcept
{
	// The first guess may be torn; the compare-and-swap then fails and
	// returns the real value for the next round.
	Data128 expected{ dest._lo, dest._hi };
	for (;;)
	{
		cas (old, dest, excg, expected);
		if (old == expected)
		{
			return;
		}
		expected = old;
	}
}

} // namespace nuk::conc
