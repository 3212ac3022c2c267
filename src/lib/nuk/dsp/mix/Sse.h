#pragma once

#include "nuk/dsp/mix/Table.h"

// SSE routines exist only where the compiler targets SSE; elsewhere the
// aligned table keeps the plain routines.
#if defined(__SSE__) || defined(_M_X64) || defined(_M_AMD64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 1)
#define NUK_DSP_MIX_SSE 1
#else
#define NUK_DSP_MIX_SSE 0
#endif

#if NUK_DSP_MIX_SSE

namespace nuk::dsp::mix
{

// Four frames at a time on 16-byte-aligned buffers; the last nbr_spl mod 4
// frames (mod 8 for the sums of squares, mod 16 for clears and fills) go to
// the plain routine of the same entry. Entries that always keep the plain
// routine have no member here.
class Sse
{
public:
#define NUK_DSP_MIX_SSE_DECL(name, type) static type name;
#define NUK_DSP_MIX_SSE_SKIP(name, type)
	NUK_DSP_MIX_ENTRIES (NUK_DSP_MIX_SSE_DECL, NUK_DSP_MIX_SSE_SKIP)
#undef NUK_DSP_MIX_SSE_SKIP
#undef NUK_DSP_MIX_SSE_DECL

	// Stores the SSE routines in the record, leaving the plain-only entries
	// as they are.
	static void fill_table (Table &table) noexcept;
};

} // namespace nuk::dsp::mix

#endif // NUK_DSP_MIX_SSE
