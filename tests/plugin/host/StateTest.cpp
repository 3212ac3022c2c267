#include "PluginUnderTest.h"
#include "StateHelpers.h"

#include <gtest/gtest.h>

using namespace TestHost;

namespace
{

// A state with values away from their defaults, the gains among them.
std::unique_ptr<juce::AudioPluginInstance> load_moved (float shift)
{
	auto plugin_uptr = load_plugin ();
	if (plugin_uptr != nullptr)
	{
		auto &param_arr = plugin_uptr->getParameters ();
		for (const int id : { 0, 4, 9, 13, 20, 300, 607 })
		{
			param_arr[find_param_index (id)]->setValue (shift);
		}
		auto buf = make_noise (2, 64);
		juce::MidiBuffer midi;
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
	ASSERT_GT (raw.getSize (), 2u);
	const char *ptr = static_cast<const char *> (raw.getData ());
	EXPECT_EQ (ptr[raw.getSize () - 1], '\0');
	EXPECT_EQ (std::memchr (ptr, '\0', raw.getSize () - 1), nullptr);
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
		return (plugin_uptr != nullptr) ? with_values (get_state_text (*plugin_uptr), { { 4, 100.0 } })
		                                : juce::String ();
	}();
	ASSERT_TRUE (valid.isNotEmpty ());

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
		auto plugin_uptr = load_moved (0.7f);
		ASSERT_NE (plugin_uptr, nullptr);
		const juce::String before = get_state_text (*plugin_uptr);
		set_raw_state (*plugin_uptr, c.data.getData (), c.data.getSize ());
		EXPECT_EQ (get_state_text (*plugin_uptr), before) << c.what;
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
		set_state_text (*plugin_uptr, with_values (get_state_text (*plugin_uptr), { { 4, 1000.0 } }));
		set_state_text (*plugin_uptr, old);
		const juce::String after = get_state_text (*plugin_uptr);
		EXPECT_EQ (parse_state (after)["dsp_version"].toString (), "1.0.0");
		EXPECT_NEAR (get_state_value (after, 4), 500.0, 0.01);
	}
}
