#pragma once

#include <cstdint>

#if defined(_MSC_VER)
#include <intrin.h>
#endif

namespace nuk::mem
{

// Index of the lowest set bit of word; word must not be zero. One
// instruction on the processors we build for.
inline int find_lowest_bit (std::uint32_t word) noexcept
{
#if defined(_MSC_VER)
	unsigned long pos = 0;
	_BitScanForward (&pos, static_cast<unsigned long> (word));
	return static_cast<int> (pos);
#else
	return __builtin_ctz (word);
#endif
}

inline int find_lowest_bit (std::uint64_t word) noexcept
{
#if defined(_MSC_VER)
	unsigned long pos = 0;
	_BitScanForward64 (&pos, static_cast<unsigned __int64> (word));
	return static_cast<int> (pos);
#else
	return __builtin_ctzll (word);
#endif
}

} // namespace nuk::mem
