#pragma once

#include "nuk/dsp/mix/Table.h"

namespace nuk::dsp::mix
{

// The plain routine of every entry: one frame at a time in single
// precision, in the order of the family formulas, on buffers of any
// alignment. The SIMD routines hand their last frames to these.
class Plain
{
public:
#define NUK_DSP_MIX_PLAIN_DECL(name, type) static type name;
	NUK_DSP_MIX_ENTRIES (NUK_DSP_MIX_PLAIN_DECL, NUK_DSP_MIX_PLAIN_DECL)
#undef NUK_DSP_MIX_PLAIN_DECL

	// Stores every plain routine in the record.
	static void fill_table (Table &table) noexcept;
};

} // namespace nuk::dsp::mix
