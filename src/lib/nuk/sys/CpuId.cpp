/*
 * Probes processor features once, when the static singleton is built, by reading bits of the
 * standard CPUID leaves into flags.
 */
#include "nuk/sys/CpuId.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace nuk::sys
{

const CpuId &CpuId::get_instance ()
{
	static const CpuId instance;
	return instance;
}

void CpuId::call_cpuid (std::uint32_t leaf, std::uint32_t &eax, std::uint32_t &ebx, std::uint32_t &ecx,
                        std::uint32_t &edx) noexcept
{
	// Zeroing first makes non-x86 builds and rejected leaves report no feature.
	eax = ebx = ecx = edx = 0;
#if defined(__x86_64__) || defined(__i386__)
	// __get_cpuid checks the highest leaf of the leaf's range first.
	unsigned int a = 0, b = 0, c = 0, d = 0;
	if (__get_cpuid (leaf, &a, &b, &c, &d) != 0)
	{
		eax = a;
		ebx = b;
		ecx = c;
		edx = d;
	}
#else
	(void)leaf;
#endif
}

CpuId::CpuId () noexcept
{
	std::uint32_t a, b, c, d;
	call_cpuid (1, a, b, c, d);
	_mmx_flag = ((d >> 23) & 1) != 0;
	_sse_flag = ((d >> 25) & 1) != 0;
	_sse2_flag = ((d >> 26) & 1) != 0;
	_sse3_flag = ((c >> 0) & 1) != 0;
	_cx16_flag = ((c >> 13) & 1) != 0;

	// Leaf 0x80000000 returns the highest extended leaf in eax. 0x80000001 is read only when it
	// exists; otherwise _3dnow_flag stays false.
	call_cpuid (0x80000000u, a, b, c, d);
	if (a > 0x80000000u)
	{
		call_cpuid (0x80000001u, a, b, c, d);
		_3dnow_flag = ((d >> 31) & 1) != 0;
	}
}

} // namespace nuk::sys
