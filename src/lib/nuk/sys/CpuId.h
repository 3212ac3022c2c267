#pragma once

#include <cstdint>

namespace nuk::sys
{

// Processor features, probed once per process on first use.
class CpuId
{
public:
	static const CpuId &get_instance ();

	// Raw query of one processor leaf. All four registers read 0 where the
	// processor has no such instruction or leaf.
	static void call_cpuid (std::uint32_t leaf, std::uint32_t &eax, std::uint32_t &ebx, std::uint32_t &ecx,
	                        std::uint32_t &edx) noexcept;

	bool has_mmx () const noexcept { return _mmx_flag; }
	bool has_sse () const noexcept { return _sse_flag; }
	bool has_sse2 () const noexcept { return _sse2_flag; }
	bool has_sse3 () const noexcept { return _sse3_flag; }
	bool has_cx16 () const noexcept { return _cx16_flag; }
	bool has_3dnow () const noexcept { return _3dnow_flag; }
	bool has_altivec () const noexcept { return _altivec_flag; }

	// SIMD on floats is available (SSE or AltiVec).
	bool has_simd_float () const noexcept { return _sse_flag || _altivec_flag; }

	CpuId (const CpuId &) = delete;
	CpuId &operator= (const CpuId &) = delete;

private:
	CpuId () noexcept;

	bool _mmx_flag = false;
	bool _sse_flag = false;
	bool _sse2_flag = false;
	bool _sse3_flag = false;
	bool _cx16_flag = false;
	bool _3dnow_flag = false;
	bool _altivec_flag = false;
};

} // namespace nuk::sys
