#pragma once

#include <cstddef>
#include <vector>

namespace nuk::mem
{

// Float buffers carved from one allocation, each starting on a 16-byte
// boundary and padded to a multiple of 4 floats, as the aligned mixing
// routines want them.
class AlignedBlocks
{
public:
	static constexpr int _align_flt = 4;

	// nbr_blocks buffers of at least block_len floats, all zero. Allocates;
	// pointers taken before become invalid.
	void make (int nbr_blocks, int block_len);

	// Buffer index (0 ... nbr_blocks - 1).
	float *use_block (int index) noexcept { return _base_ptr + std::size_t (index) * std::size_t (_stride); }

	// Floats from the start of one buffer to the start of the next.
	int get_stride () const noexcept { return _stride; }

private:
	std::vector<float> _storage;
	float *_base_ptr = nullptr;
	int _stride = 0;
};

} // namespace nuk::mem
