// The plug-in in a Windows user account that has never seen it: only
// meaningful in a fresh Wine prefix, which the test script makes, installing
// the factory patches between the two steps as an installer would.

#include "PluginUnderTest.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace TestHost;

namespace
{

bool in_fresh_prefix ()
{
	return std::getenv ("CINDRAVEL_FRESH_PREFIX") != nullptr;
}

juce::File get_documents ()
{
	return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
}

juce::File get_patch_root ()
{
	return get_documents ().getChildFile ("Brassmoor").getChildFile ("Cindravel");
}

juce::File get_settings_file ()
{
	return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
	    .getChildFile ("Brassmoor")
	    .getChildFile ("Cindravel.config");
}

juce::File get_common_product ()
{
	return juce::File::getSpecialLocation (juce::File::globalApplicationsDirectoryX86)
	    .getChildFile ("Common Files")
	    .getChildFile ("Brassmoor")
	    .getChildFile ("Cindravel");
}

juce::StringArray list_patches (const juce::File &bank)
{
	juce::StringArray names;
	for (const auto &f : bank.findChildFiles (juce::File::findFiles, true, "*.cvp"))
	{
		names.add (f.getRelativePathFrom (bank));
	}
	names.sort (false);
	return names;
}

} // namespace

TEST (WindowsFolders, FirstStartMakesTheUserBankAndNoSettings)
{
	if (! in_fresh_prefix ())
	{
		GTEST_SKIP () << "needs a fresh prefix";
	}
	ASSERT_TRUE (get_documents ().isDirectory ());
	ASSERT_FALSE (get_documents ().getChildFile ("Brassmoor").exists ());
	ASSERT_FALSE (get_common_product ().exists ());

	auto plugin_uptr = load_plugin ();
	ASSERT_NE (plugin_uptr, nullptr);
	EXPECT_TRUE (get_patch_root ().getChildFile ("User").isDirectory ()) << get_patch_root ().getFullPathName ();
	EXPECT_FALSE (get_patch_root ().getChildFile ("Factory").exists ());
	// No shared product folder yet: nothing is written to the settings.
	EXPECT_FALSE (get_settings_file ().exists ()) << get_settings_file ().getFullPathName ();
}

TEST (WindowsFolders, InstalledFactoryPatchesAreCopiedAndRecorded)
{
	if (! in_fresh_prefix ())
	{
		GTEST_SKIP () << "needs a fresh prefix";
	}
	const juce::File source = get_common_product ().getChildFile ("Factory");
	const juce::StringArray expected = list_patches (source);
	ASSERT_FALSE (expected.isEmpty ()) << source.getFullPathName ();
	EXPECT_TRUE (get_common_product ().getFullPathName ().containsIgnoreCase (
	    "\\Program Files (x86)\\Common Files\\Brassmoor\\Cindravel"))
	    << get_common_product ().getFullPathName ();

	auto plugin_uptr = load_plugin ();
	ASSERT_NE (plugin_uptr, nullptr);
	EXPECT_EQ (list_patches (get_patch_root ().getChildFile ("Factory")), expected);
	EXPECT_TRUE (get_patch_root ().getChildFile ("User").isDirectory ());

	ASSERT_TRUE (get_settings_file ().existsAsFile ()) << get_settings_file ().getFullPathName ();
	EXPECT_TRUE (
	    get_settings_file ().getFullPathName ().endsWithIgnoreCase ("\\AppData\\Roaming\\Brassmoor\\Cindravel.config"))
	    << get_settings_file ().getFullPathName ();
	const juce::var settings = juce::JSON::parse (get_settings_file ());
	EXPECT_TRUE (settings.hasProperty ("dsp_version"));
	// The user bank is empty: the programs are the factory patches.
	EXPECT_EQ (plugin_uptr->getNumPrograms (), expected.size ());
}
