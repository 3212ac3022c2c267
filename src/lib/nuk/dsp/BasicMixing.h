#pragma once

#include "nuk/dsp/mix/Table.h"

#include <atomic>

namespace nuk::dsp
{

// Block routines on float buffers of any alignment, one frame at a time.
// Call setup() once (any thread, any number of times) before the first use
// of an entry; the entries are then plain function pointers that any thread
// may call: no state, no lock, no allocation.
//
//     BasicMixing::setup ();
//     BasicMixing::copy_1_1_gain (dst, src, nbr_spl, gain);
class BasicMixing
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
	// The entries, read-only views of the table record.
#define NUK_DSP_MIX_ENTRY_REF(name, type) static constexpr mix::type *const &name = _table.name;
	NUK_DSP_MIX_ENTRIES (NUK_DSP_MIX_ENTRY_REF, NUK_DSP_MIX_ENTRY_REF)
#undef NUK_DSP_MIX_ENTRY_REF
};

} // namespace nuk::dsp
