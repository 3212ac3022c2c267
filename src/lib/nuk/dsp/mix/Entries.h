#pragma once

#include "nuk/dsp/mix/Table.h"

#include <atomic>

namespace nuk::dsp::mix
{

// What BasicMixing and BasicMixingAlign share: a table of their own, filled
// once by the class's setup (), and the entries as read-only views of it.
// Owner: the class itself, so each gets its own table.
template <class Owner>
class Entries
{
public:
	using Matrix = mix::Matrix;
	using Table = mix::Table;

	// true once setup () has filled the table.
	static bool is_ready () noexcept { return _done_flag.load (std::memory_order_acquire) != 0; }
	static const Table &use_table () noexcept { return _table; }

protected:
	static inline Table _table{};
	static inline std::atomic<int> _done_flag{ 0 };

public:
	// The entries, read-only views of the table record.
#define NUK_DSP_MIX_ENTRY_REF(name, type) static constexpr mix::type *const &name = _table.name;
	NUK_DSP_MIX_ENTRIES (NUK_DSP_MIX_ENTRY_REF, NUK_DSP_MIX_ENTRY_REF)
#undef NUK_DSP_MIX_ENTRY_REF
};

} // namespace nuk::dsp::mix
