/*
 * Tests saving and restoring the plug-in's state through the host interface. It covers the chunk's
 * byte layout, a round trip into a second instance, and rejection of malformed, truncated and
 * oddly sized chunks. It also covers the upgrade of documents lacking the current dsp_version, and
 * bypass travelling with the state. Most tests compare whole state texts before and after a
 * restore, so any change at all is caught. Each test holds a FreshHome for its duration.
 */
#include "PluginUnderTest.h"
#include "StateHelpers.h"

#include <gtest/gtest.h>

using namespace TestHost;

namespace
{

// A state with values away from their defaults, the gains among them.
std::unique_ptr<juce::AudioPluginInstance> load_moved (float shift)
{
	// Returns null when loading fails, and callers assert on that.
	auto plugin_uptr = load_plugin ();
	if (plugin_uptr != nullptr)
	{
		auto &param_arr = plugin_uptr->getParameters ();
		for (const int id : { 0, 4, 9, 13, 20, 300, 607 })
		{
			// setValue takes the normalised 0..1 value, so every listed id gets the same shift
			// whatever its native range.
			param_arr[find_param_index (id)]->setValue (shift);
		}
		auto buf = make_noise (2, 64);
		juce::MidiBuffer midi;
		// Processes one block of two-channel, 64-sample noise, so the instance has run with the
		// moved values before its state is read.
		process (*plugin_uptr, buf, midi);
	}
	return plugin_uptr;
}

} // namespace

TEST (PluginState, ChunkIsJsonTextEndedByOneZeroByte)
{
	FreshHome home;
	auto plugin_uptr = load_moved (0.3f);
	ASSERT_NE (plugin_uptr, nullptr);
	const juce::MemoryBlock raw = get_raw_state (*plugin_uptr);
	// Requires at least three bytes, so the size minus one used below is positive and leaves text
	// to parse.
	ASSERT_GT (raw.getSize (), 2u);
	const char *ptr = static_cast<const char *> (raw.getData ());
	EXPECT_EQ (ptr[raw.getSize () - 1], '\0');
	// Searches all but the last byte: the terminating zero must be the only one in the chunk.
	EXPECT_EQ (std::memchr (ptr, '\0', raw.getSize () - 1), nullptr);
	// The text handed to the parser excludes that trailing zero.
	const juce::String text = juce::String::fromUTF8 (ptr, int (raw.getSize () - 1));
	const juce::var doc = parse_state (text);
	ASSERT_NE (doc.getDynamicObject (), nullptr);
	EXPECT_EQ (doc["dsp_version"].toString (), "1.0.0");
	EXPECT_EQ (doc["settings"].getDynamicObject ()->getProperties ().size (), 614 + 2);
}

TEST (PluginState, RoundTripsThroughAFreshInstance)
{
	FreshHome home;
	auto src_uptr = load_moved (0.3f);
	auto dst_uptr = load_plugin ();
	ASSERT_TRUE (src_uptr != nullptr && dst_uptr != nullptr);
	const juce::String src_text = get_state_text (*src_uptr);
	// Ensures that a restore which did nothing would fail the final comparison.
	ASSERT_NE (src_text, get_state_text (*dst_uptr));

	juce::MemoryBlock blob;
	src_uptr->getStateInformation (blob);
	dst_uptr->setStateInformation (blob.getData (), int (blob.getSize ()));
	EXPECT_EQ (get_state_text (*dst_uptr), src_text);
}

TEST (PluginState, InvalidTruncatedOrHostileChunksChangeNothing)
{
	FreshHome home;
	const juce::String valid = []
	{
		auto plugin_uptr = load_moved (0.7f);
		// The lambda's instance is gone once valid is built; value 4 is set to 100 in the text
		// only.
		return (plugin_uptr != nullptr) ? with_values (get_state_text (*plugin_uptr), { { 4, 100.0 } })
		                                : juce::String ();
	}();
	ASSERT_TRUE (valid.isNotEmpty ());

	// A fixed seed makes the random case the same on every run.
	juce::Random rnd (3);
	juce::MemoryBlock garbage (1000);
	rnd.fillBitsRandomly (garbage.getData (), garbage.getSize ());
	static_cast<char *> (garbage.getData ())[0] = 'x';
	const struct
	{
		const char *what;
		juce::MemoryBlock data;
	} case_arr[] = {
		{ "random bytes", garbage },
		{ "truncated", juce::MemoryBlock (valid.toRawUTF8 (), valid.getNumBytesAsUTF8 () / 2) },
		{ "zero inside", juce::MemoryBlock ("{\"dsp_version\"\0:\"1.0.0\"}", 26) },
		{ "array root", juce::MemoryBlock ("[1,2,3]", 8) },
		{ "number root", juce::MemoryBlock ("42", 3) },
		{ "deep nesting", juce::MemoryBlock (juce::String::repeatedString ("[", 200000).toRawUTF8 (), 200000) },
		{ "huge string",
		  juce::MemoryBlock ((juce::String ("\"") + juce::String::repeatedString ("a", 12 << 20) + "\"").toRawUTF8 (),
		                     (12 << 20) + 2) },
		{ "bad utf-8", juce::MemoryBlock ("{\"patch_name\":\"\xff\xfe\"", 20) },
	};
	for (const auto &c : case_arr)
	{
		// A fresh instance per case keeps one case's effect out of another case's baseline.
		auto plugin_uptr = load_moved (0.7f);
		ASSERT_NE (plugin_uptr, nullptr);
		const juce::String before = get_state_text (*plugin_uptr);
		set_raw_state (*plugin_uptr, c.data.getData (), c.data.getSize ());
		EXPECT_EQ (get_state_text (*plugin_uptr), before) << c.what;
	}
}

namespace
{

juce::MemoryBlock make_bytes (std::initializer_list<juce::MemoryBlock> parts)
{
	juce::MemoryBlock block;
	for (const auto &part : parts)
	{
		block.append (part.getData (), part.getSize ());
	}
	return block;
}

juce::MemoryBlock text_bytes (const char *txt_0)
{
	// Takes the characters without their terminating zero.
	return juce::MemoryBlock (txt_0, std::strlen (txt_0));
}

juce::MemoryBlock be32 (juce::uint32 x)
{
	// be32 (8) yields the bytes 00 00 00 08 on any host, while le32 and le64 write the least
	// significant byte first.
	const juce::uint32 be = juce::ByteOrder::swapIfLittleEndian (x);
	return juce::MemoryBlock (&be, 4);
}

juce::MemoryBlock le32 (juce::uint32 x)
{
	const juce::uint32 le = juce::ByteOrder::swapIfBigEndian (x);
	return juce::MemoryBlock (&le, 4);
}

juce::MemoryBlock le64 (juce::uint64 x)
{
	const juce::uint64 le = juce::ByteOrder::swapIfBigEndian (x);
	return juce::MemoryBlock (&le, 8);
}

juce::MemoryBlock zeros (size_t len)
{
	// The second argument asks for a zero-filled block.
	return juce::MemoryBlock (len, true);
}

// A VST2 bank header ("CcnK", 160 bytes) whose chunk claims chunk_size bytes.
juce::MemoryBlock ccnk (juce::uint32 chunk_size)
{
	// Nine parts of 4 + 4 + 4 + 4 + 4 + 4 + 4 + 128 + 4 bytes, 160 in all, with the claimed chunk
	// size as the last field.
	return make_bytes ({ text_bytes ("CcnK"), be32 (0), text_bytes ("FBCh"), be32 (2), be32 (0x43647678), be32 (1),
	                     be32 (1), zeros (128), be32 (chunk_size) });
}

// A VST3 preset file header whose chunk list sits at list_pos.
juce::MemoryBlock vst3_preset (juce::uint32 list_pos, std::initializer_list<juce::MemoryBlock> after)
{
	// The fixed part is 4 + 4 + 32 + 4 = 44 bytes, so the first block of after begins at offset
	// 44.
	return make_bytes ({ text_bytes ("VST3"), le32 (1), zeros (32), le32 (list_pos), make_bytes (after) });
}

} // namespace

// The framework's VST3 wrapper reads VST2-compatible states itself ("VstW",
// "CcnK", VST3 preset files) and its own private-data trailer: no size
// written inside a chunk may lead a read out of it (the suite runs under
// valgrind too). The previous state, bypass included, stays in effect.
TEST (PluginState, ChunksWithHostileSizesChangeNothing)
{
	FreshHome home;
	// Cut short: what a lying size would hand on is no state either.
	const juce::MemoryBlock json = text_bytes ("{\"dsp_version\": \"1.0.0\", \"settings\": {\"4\": 10");
	// 20 << 20 gives 20,971,520 bytes, all filled with '['.
	juce::MemoryBlock nested (std::size_t (20) << 20);
	std::memset (nested.getData (), '[', nested.getSize ());
	const struct
	{
		const char *what;
		juce::MemoryBlock data;
	} case_arr[] = {
		{ "VstW, huge length", make_bytes ({ text_bytes ("VstW"), be32 (0x7ffffff0), be32 (1), be32 (0) }) },
		{ "VstW, negative length", make_bytes ({ text_bytes ("VstW"), be32 (0xfffffff0), be32 (1), be32 (0) }) },
		{ "VstW, 4 bytes", text_bytes ("VstW") },
		{ "VstW, 9 bytes", make_bytes ({ text_bytes ("VstW"), be32 (8), text_bytes ("x") }) },
		{ "VstW then a short bank",
		  make_bytes ({ text_bytes ("VstW"), be32 (8), be32 (1), be32 (0), text_bytes ("CcnK") }) },
		{ "CcnK, 20 bytes", make_bytes ({ text_bytes ("CcnK"), zeros (16) }) },
		{ "CcnK, huge chunk", make_bytes ({ ccnk (0x7fffffff), json }) },
		{ "CcnK, negative chunk", make_bytes ({ ccnk (0x80000000), json }) },
		{ "CcnK, header only", ccnk (64) },
		{ "VstW then a bank with a huge chunk",
		  make_bytes ({ text_bytes ("VstW"), be32 (8), be32 (1), be32 (0), ccnk (0xfffffff0), text_bytes ("{") }) },
		{ "trailer, huge private size",
		  make_bytes ({ text_bytes ("garbage"), le64 (0xfffffffffff0ULL), text_bytes ("JUCEPrivateData") }) },
		{ "trailer, private size one too many",
		  make_bytes ({ zeros (8), text_bytes ("abc"), le64 (12), text_bytes ("JUCEPrivateData") }) },
		{ "trailer alone", make_bytes ({ le64 (0), text_bytes ("JUCEPrivateData") }) },
		{ "VST3 preset, list far away", vst3_preset (0x7ffffff0, { zeros (16) }) },
		{ "VST3 preset, list before the start", vst3_preset (0xfffffff0, { zeros (16) }) },
		{ "VST3 preset, chunk far away", vst3_preset (48, { text_bytes ("List"), le32 (1), text_bytes ("Comp"),
		                                                    le64 (0x7ffffffffff0ULL), le64 (64) }) },
		{ "VST3 preset, negative chunk size",
		  vst3_preset (48, { text_bytes ("List"), le32 (1), text_bytes ("Comp"), le64 (48), le64 (~0ULL) }) },
		{ "20 MB of nesting", nested },
	};

	auto plugin_uptr = load_plugin ();
	ASSERT_NE (plugin_uptr, nullptr);
	// All cases run on this one instance, so a change left by any case would also fail every later
	// comparison against before.
	auto *bypass_ptr = &use_bypass (*plugin_uptr);
	// getName (64) allows up to 64 characters; this confirms that use_bypass hands back the
	// parameter named Bypass.
	ASSERT_EQ (bypass_ptr->getName (64), "Bypass");
	bypass_ptr->setValueNotifyingHost (1.0f);
	// Bypass on and value 4 at 777 give a baseline that differs from what a fresh instance holds.
	set_state_text (*plugin_uptr, with_values (get_state_text (*plugin_uptr), { { 4, 777.0 } }));
	const juce::String before = get_state_text (*plugin_uptr);
	ASSERT_NEAR (get_state_value (before, 4), 777.0, 0.01);
	for (const auto &c : case_arr)
	{
		set_raw_state (*plugin_uptr, c.data.getData (), c.data.getSize ());
		EXPECT_EQ (get_state_text (*plugin_uptr), before) << c.what;
		// Bypass counts as on at 0.5 or above.
		EXPECT_GE (bypass_ptr->getValue (), 0.5f) << c.what;
	}
}

TEST (PluginState, OlderVersionIsUpgradedAndApplied)
{
	FreshHome home;
	auto plugin_uptr = load_plugin ();
	ASSERT_NE (plugin_uptr, nullptr);
	const juce::String base = with_values (get_state_text (*plugin_uptr), { { 4, 500.0 } });
	for (const juce::String &old :
	     { with_root_member (base, "dsp_version", "0.9.0"), without_root_member (base, "dsp_version") })
	{
		// Resetting value 4 to 1000 before each load means an ignored load leaves 1000 instead of
		// the expected 500.
		set_state_text (*plugin_uptr, with_values (get_state_text (*plugin_uptr), { { 4, 1000.0 } }));
		set_state_text (*plugin_uptr, old);
		const juce::String after = get_state_text (*plugin_uptr);
		// The upgraded document carries the current version string.
		EXPECT_EQ (parse_state (after)["dsp_version"].toString (), "1.0.0");
		EXPECT_NEAR (get_state_value (after, 4), 500.0, 0.01);
	}
}

// The host's side of the parameter and the plug-in's agree after a restore,
// on a fresh home and on one where a default patch loads at start.
TEST (PluginState, BypassIsSavedAndRestoredWithTheState)
{
	for (const bool installed : { false, true })
	{
		// Each pass gets a new home; when installed is true, a shared patch that sets 4 to 300
		// exists before the instances load.
		FreshHome home;
		if (installed)
		{
			home.add_shared_patch ("f", "Za dide vezorad 1",
			                       "{\"dsp_version\": \"1.0.0\", \"settings\": {\"4\": 300}}");
		}
		auto src_uptr = load_plugin ();
		auto dst_uptr = load_plugin ();
		ASSERT_TRUE (src_uptr != nullptr && dst_uptr != nullptr);
		use_bypass (*src_uptr).setValueNotifyingHost (1.0f);
		juce::MemoryBlock blob;
		src_uptr->getStateInformation (blob);

		// dst starts unbypassed, so only the restore can turn bypass on.
		ASSERT_LT (use_bypass (*dst_uptr).getValue (), 0.5f);
		dst_uptr->setStateInformation (blob.getData (), int (blob.getSize ()));
		EXPECT_GE (use_bypass (*dst_uptr).getValue (), 0.5f) << "installed: " << installed;
		const juce::String state = get_state_text (*dst_uptr);
		EXPECT_TRUE (bool (parse_state (state)["bypass"])) << "installed: " << installed;

		// Bypassed, the audio passes untouched.
		const auto noise = make_noise (2, 256);
		auto buf = noise;
		juce::MidiBuffer midi;
		process (*dst_uptr, buf, midi);
		// Compares the first channel bit for bit.
		EXPECT_EQ (std::memcmp (buf.getReadPointer (0), noise.getReadPointer (0), 256 * sizeof (float)), 0);

		// A document without "bypass" switches it off again.
		set_state_text (*dst_uptr, without_root_member (state, "bypass"));
		EXPECT_LT (use_bypass (*dst_uptr).getValue (), 0.5f) << "installed: " << installed;
	}
}
