/*
 * Checks how the VST2 build answers two dispatcher opcodes called directly. The first is canDo
 * with exact strings. The second is vendorSpecific, run over a table of families, sub-codes,
 * values and null or real pointers, checking both the return value and the exact bytes written.
 * Both tests skip under VST3.
 */
#include "PluginUnderTest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

using namespace TestHost;

namespace
{

// VST2 dispatcher opcodes.
constexpr juce::int32 eff_vendor_specific = 50;
constexpr juce::int32 eff_can_do = 51;

juce::int32 family (const char *two_0, int sub)
{
	// Packs the two characters into the top two bytes and sub into the low bits: "NI" with 12
	// gives 0x4E49000C.
	return juce::int32 ((juce::uint32 (juce::uint8 (two_0[0])) << 24) | (juce::uint32 (juce::uint8 (two_0[1])) << 16) |
	                    juce::uint32 (sub));
}

} // namespace

TEST (PluginVst2Callbacks, CanDoNksCallbacksOnly)
{
	if (! is_vst2 ())
	{
		GTEST_SKIP () << "VST2 only";
	}
	FreshHome home;
	auto plugin_uptr = load_plugin ();
	ASSERT_NE (plugin_uptr, nullptr);
	// The arrays are writable because the dispatcher's pointer argument is not const. The second
	// string differs only by its final 's', so only an exact match answers 1.
	char nks_0[] = "NKSCallbacks";
	char other_0[] = "NKSCallback";
	EXPECT_EQ (juce::VSTPluginFormat::dispatcher (plugin_uptr.get (), eff_can_do, 0, 0, nks_0, 0), 1);
	EXPECT_EQ (juce::VSTPluginFormat::dispatcher (plugin_uptr.get (), eff_can_do, 0, 0, other_0, 0), 0);
}

TEST (PluginVst2Callbacks, VendorSpecificAnswersTheirTable)
{
	if (! is_vst2 ())
	{
		GTEST_SKIP () << "VST2 only";
	}
	FreshHome home;
	auto plugin_uptr = load_plugin ();
	ASSERT_NE (plugin_uptr, nullptr);

	// Tells what the call should leave in the buffer: nothing, a 32-bit integer, a 64-bit integer,
	// or a 64-bit integer followed by one byte at offset 8.
	enum class Write
	{
		NONE,
		I32,
		I64,
		I64_BYTE
	};
	const struct
	{
		const char *fam_0;
		int sub;
		juce::pointer_sized_int value;
		bool null_ptr;
		juce::pointer_sized_int result;
		Write write;
		std::int64_t num;
		std::uint8_t byte;
	} case_arr[] = {
		{ "NI", 12, 0, false, 1, Write::I32, 3, 0 },  { "NI", 12, 0, true, 0, Write::NONE, 0, 0 },
		{ "NI", 13, 0, false, 1, Write::I32, 0, 0 },  { "NI", 13, 0, true, 0, Write::NONE, 0, 0 },
		{ "NI", 28, 0, false, 1, Write::NONE, 0, 0 }, { "NI", 28, 0, true, 1, Write::NONE, 0, 0 },
		{ "NI", 32, 0, false, 1, Write::I64, 1, 0 },  { "NI", 32, 0, true, 0, Write::NONE, 0, 0 },
		{ "NI", 99, 0, false, 0, Write::NONE, 0, 0 }, { "Ni", 12, 0, false, 1, Write::I64_BYTE, 4, 0 },
		{ "Ni", 12, 0, true, 1, Write::NONE, 0, 0 },  { "Ni", 13, 0, false, 1, Write::I64_BYTE, 4, 1 },
		{ "Ni", 13, 0, true, 1, Write::NONE, 0, 0 },  { "Ni", 32, 0, false, 1, Write::I64_BYTE, 8, 1 },
		{ "Ni", 32, 0, true, 1, Write::NONE, 0, 0 },  { "Ni", 28, 0, false, 0, Write::NONE, 0, 0 },
		{ "ni", 13, 4, false, 1, Write::NONE, 0, 0 }, { "ni", 13, 5, false, 0, Write::NONE, 0, 0 },
		{ "ni", 13, 4, true, 0, Write::NONE, 0, 0 },  { "ni", 32, 8, false, 1, Write::NONE, 0, 0 },
		{ "ni", 32, 4, false, 0, Write::NONE, 0, 0 }, { "ni", 32, 8, true, 0, Write::NONE, 0, 0 },
		{ "nI", 12, 0, false, 0, Write::NONE, 0, 0 },
	};
	for (const auto &c : case_arr)
	{
		std::uint8_t mem[16];
		// The 0xAB fill marks bytes the call must leave alone.
		std::memset (mem, 0xAB, sizeof (mem));
		const auto result = juce::VSTPluginFormat::dispatcher (
		    plugin_uptr.get (), eff_vendor_specific, family (c.fam_0, c.sub), c.value, c.null_ptr ? nullptr : mem, 0);
		const std::string what = std::string (c.fam_0) + " " + std::to_string (c.sub) + (c.null_ptr ? " null" : "") +
		                         " value " + std::to_string (c.value);
		EXPECT_EQ (result, c.result) << what;

		std::uint8_t expected[16];
		std::memset (expected, 0xAB, sizeof (expected));
		if (c.write == Write::I32)
		{
			// Integers are copied in host byte order, as the callee writes them.
			const std::int32_t n = std::int32_t (c.num);
			std::memcpy (expected, &n, sizeof (n));
		}
		else if (c.write == Write::I64 || c.write == Write::I64_BYTE)
		{
			std::memcpy (expected, &c.num, sizeof (c.num));
			if (c.write == Write::I64_BYTE)
			{
				// For example, the "Ni" 32 row expects 8 as a 64-bit integer in bytes 0-7, 1 in
				// byte 8, and 0xAB in bytes 9-15.
				expected[8] = c.byte;
			}
		}
		EXPECT_EQ (std::memcmp (mem, expected, sizeof (mem)), 0) << what << ": memory";
	}
}
