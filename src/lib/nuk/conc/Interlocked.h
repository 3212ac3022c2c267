#pragma once

#include <atomic>
#include <cstdint>

namespace nuk::conc
{

// A 128-bit word for the double-width compare-and-swap; 16-byte aligned as
// the instruction requires.
struct alignas (16) Data128
{
	std::uint64_t _lo;
	std::uint64_t _hi;
};

inline bool operator== (const Data128 &a, const Data128 &b) noexcept
{
	return a._lo == b._lo && a._hi == b._hi;
}

// Sequentially consistent swaps and compare-and-swaps. Each returns the value
// the word held before the call; a compare-and-swap stores only when that
// value equals the expected one.
class Interlocked
{
public:
	static std::int32_t swap (std::atomic<std::int32_t> &dest, std::int32_t excg) noexcept
	{
		return dest.exchange (excg, std::memory_order_seq_cst);
	}
	static std::int64_t swap (std::atomic<std::int64_t> &dest, std::int64_t excg) noexcept
	{
		return dest.exchange (excg, std::memory_order_seq_cst);
	}

	static std::int32_t cas (std::atomic<std::int32_t> &dest, std::int32_t excg, std::int32_t comp) noexcept
	{
		dest.compare_exchange_strong (comp, excg, std::memory_order_seq_cst);
		return comp; // holds the old value whether or not the swap happened
	}
	static std::int64_t cas (std::atomic<std::int64_t> &dest, std::int64_t excg, std::int64_t comp) noexcept
	{
		dest.compare_exchange_strong (comp, excg, std::memory_order_seq_cst);
		return comp;
	}

	// 128-bit forms, on a word that is accessed only through them. On x86-64
	// this is the processor's cmpxchg16b, so nothing extra is linked; other
	// targets serialise through a lock of the library (not lock-free there).
	static void cas (Data128 &old, Data128 &dest, const Data128 &excg, const Data128 &comp) noexcept;
	static void swap (Data128 &old, Data128 &dest, const Data128 &excg) noexcept;
};

} // namespace nuk::conc
