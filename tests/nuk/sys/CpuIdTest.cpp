/*
 * Checks the CpuId singleton against the compiler's own CPU-feature probe on x86, and the raw
 * cpuid query of leaf 0. On other architectures the raw query must return all zeros.
 */
#include "nuk/sys/CpuId.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace
{

using nuk::sys::CpuId;

TEST (CpuId, AgreesWithTheCompilersOwnProbe)
{
	const CpuId &cpu = CpuId::get_instance ();
	// Same address on both calls: one shared instance.
	EXPECT_EQ (&cpu, &CpuId::get_instance ());
#if defined(__x86_64__) || defined(__i386__)
	// Sets up the data that __builtin_cpu_supports reads.
	__builtin_cpu_init ();
	EXPECT_EQ (cpu.has_mmx (), __builtin_cpu_supports ("mmx") != 0);
	EXPECT_EQ (cpu.has_sse (), __builtin_cpu_supports ("sse") != 0);
	EXPECT_EQ (cpu.has_sse2 (), __builtin_cpu_supports ("sse2") != 0);
	EXPECT_EQ (cpu.has_sse3 (), __builtin_cpu_supports ("sse3") != 0);
	EXPECT_EQ (cpu.has_simd_float (), cpu.has_sse ());
#endif
	EXPECT_FALSE (cpu.has_altivec ());
}

TEST (CpuId, RawQueryOfLeafZeroNamesTheVendor)
{
	std::uint32_t a, b, c, d;
	CpuId::call_cpuid (0, a, b, c, d);
#if defined(__x86_64__) || defined(__i386__)
	EXPECT_GE (a, 1u); // highest basic leaf: leaf 1 exists
	// Leaf 0 spells the vendor in b, d, c order, lowest byte first.
	const char vendor[] = { char (b), char (b >> 8), char (b >> 16), char (b >> 24),
		                    char (d), char (d >> 8), char (d >> 16), char (d >> 24),
		                    char (c), char (c >> 8), char (c >> 16), char (c >> 24),
		                    '\0' };
	// Length 12 means none of the twelve bytes is zero.
	EXPECT_EQ (std::string (vendor).size (), 12u);
#else
	EXPECT_EQ (a | b | c | d, 0u);
#endif
}

} // namespace
