#include "nuk/mem/AlignedBlocks.h"

#include <algorithm>
#include <cstdint>

namespace nuk::mem
{

void AlignedBlocks::make (int nbr_blocks, int block_len)
{
	_stride = (std::max (block_len, 0) + _align_flt - 1) & ~(_align_flt - 1);
	// Room to move the start up to the next boundary.
	_storage.assign (std::size_t (std::max (nbr_blocks, 0)) * std::size_t (_stride) + _align_flt, 0.f);
	float *base_ptr = _storage.data ();
	while ((reinterpret_cast<std::uintptr_t> (base_ptr) & (_align_flt * sizeof (float) - 1)) != 0)
	{
		++base_ptr;
	}
	_base_ptr = base_ptr;
}

} // namespace nuk::mem
