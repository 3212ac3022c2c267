#pragma once

#include "nuk/dsp/mix/Table.h"

#include <atomic>

namespace nuk::dsp
{

// The same entries as BasicMixing for buffers that start on a 16-byte
// boundary (every buffer argument, source or destination). On a processor
// with SSE most entries work four frames at a time and may use aligned
// packed loads and stores; the other frames go to the plain routines.
// setup() also sets up BasicMixing.
//
//     BasicMixingAlign::setup ();
//     BasicMixingAlign::copy_2_2_gain (dst1, dst2, src1, src2, nbr_spl, gain);
class BasicMixingAlign
{
public:
	using Matrix = mix::Matrix;
	using Table = mix::Table;

	static void setup ();
	static bool is_ready () noexcept;
	static const Table &use_table () noexcept;

private:
	static inline Table _table{};
	static inline std::atomic<int> _done_flag{ 0 };

	static void setup_internal ();

public:
#define NUK_DSP_MIX_ENTRY_REF(name, type) static constexpr mix::type *const &name = _table.name;
	NUK_DSP_MIX_ENTRIES (NUK_DSP_MIX_ENTRY_REF, NUK_DSP_MIX_ENTRY_REF)
#undef NUK_DSP_MIX_ENTRY_REF
};

} // namespace nuk::dsp
