/*
 * Checks what a host reads about the plug-in before using it: its description, meaning name,
 * maker, version, effect flag and VST2 id or VST3 category, and the bus layouts it accepts.
 */
#include "PluginUnderTest.h"

#include <gtest/gtest.h>

using namespace TestHost;

TEST (PluginIdentity, DescribesTheBrassmoorFilterEffect)
{
	FreshHome home;
	juce::String error;
	const juce::PluginDescription desc = describe_plugin (error);
	ASSERT_TRUE (error.isEmpty ()) << error;
	EXPECT_EQ (desc.name, "Cindravel");
	EXPECT_EQ (desc.manufacturerName, "Brassmoor");
	// JUCE's VST2 host writes four parts.
	EXPECT_TRUE (desc.version == "1.0.0" || desc.version == "1.0.0.0") << desc.version;
	EXPECT_FALSE (desc.isInstrument);
	if (is_vst2 ())
	{
		// A VST2 id is its four characters packed big-endian into an int.
		EXPECT_EQ (desc.uniqueId, int (juce::ByteOrder::bigEndianInt ("Cdvx")));
	}
	else
	{
		EXPECT_TRUE (desc.category.contains ("Fx")) << desc.category;
	}
}

TEST (PluginIdentity, AcceptsStereoMonoAndMonoToStereo)
{
	FreshHome home;
	auto plugin_uptr = load_plugin ();
	ASSERT_NE (plugin_uptr, nullptr);
	struct Case
	{
		int nbr_in;
		int nbr_out;
		bool ok;
	};
	// JUCE's hosts do not report a refused layout reliably: accepted ones only.
	const Case case_arr[] = { { 2, 2, true }, { 1, 1, true }, { 1, 2, true } };
	for (const auto &c : case_arr)
	{
		juce::AudioProcessor::BusesLayout layout;
		layout.inputBuses.add (juce::AudioChannelSet::canonicalChannelSet (c.nbr_in));
		layout.outputBuses.add (juce::AudioChannelSet::canonicalChannelSet (c.nbr_out));
		// canonicalChannelSet gives mono for 1 channel and stereo for 2, so the cases are stereo,
		// mono and mono in to stereo out.
		EXPECT_EQ (plugin_uptr->checkBusesLayoutSupported (layout), c.ok) << c.nbr_in << " in, " << c.nbr_out << " out";
	}
}
