#include "PluginUnderTest.h"
#include "StateHelpers.h"

#include <gtest/gtest.h>

using namespace TestHost;

namespace
{

// A patch text: the plug-in's default state with a cutoff of its own.
juce::String make_patch_text (const juce::String &base, double cutoff)
{
	return with_values (base, { { 4, cutoff } });
}

} // namespace

TEST (PluginPrograms, NamesFollowTheTreeOrderAndTheDefaultIsSelected)
{
	const juce::String base = read_default_state ();
	ASSERT_TRUE (base.isNotEmpty ());
	FreshHome home;
	home.add_shared_patch ("b folder", "b2", make_patch_text (base, 200));
	home.add_shared_patch ("b folder", "A1", make_patch_text (base, 300));
	home.add_shared_patch ("A folder", "zz", make_patch_text (base, 400));
	home.add_shared_patch ("A folder", "Za dide vezorad 1", make_patch_text (base, 500));
	const juce::File user = home.get_patch_root ().getChildFile ("User/mine/u1.cvp");
	user.getParentDirectory ().createDirectory ();
	user.replaceWithText (make_patch_text (base, 600));

	auto plugin_uptr = load_plugin ();
	ASSERT_NE (plugin_uptr, nullptr);
	const juce::StringArray expected{ "Za dide vezorad 1", "zz", "A1", "b2", "u1" };
	ASSERT_EQ (plugin_uptr->getNumPrograms (), expected.size ());
	for (int i = 0; i < expected.size (); ++i)
	{
		EXPECT_EQ (plugin_uptr->getProgramName (i), expected[i]) << i;
	}
	EXPECT_EQ (plugin_uptr->getCurrentProgram (), 0);
	const juce::String state = get_state_text (*plugin_uptr);
	EXPECT_EQ (parse_state (state)["patch_name"].toString (), "Za dide vezorad 1");
	EXPECT_NEAR (get_state_value (state, 4), 500, 0.01);
}

TEST (PluginPrograms, SelectingAProgramLoadsItsPatch)
{
	const juce::String base = read_default_state ();
	ASSERT_TRUE (base.isNotEmpty ());
	FreshHome home;
	home.add_shared_patch ("f", "p0", make_patch_text (base, 200));
	home.add_shared_patch ("f", "p1", make_patch_text (base, 300));
	home.add_shared_patch ("f", "p2", make_patch_text (base, 400));
	auto plugin_uptr = load_plugin ();
	ASSERT_NE (plugin_uptr, nullptr);
	ASSERT_EQ (plugin_uptr->getNumPrograms (), 3);

	plugin_uptr->setCurrentProgram (2);
	auto buf = make_noise (2, 64);
	juce::MidiBuffer midi;
	process (*plugin_uptr, buf, midi);
	EXPECT_EQ (plugin_uptr->getCurrentProgram (), 2);
	const juce::String state = get_state_text (*plugin_uptr);
	EXPECT_EQ (parse_state (state)["patch_name"].toString (), "p2");
	EXPECT_EQ (parse_state (state)["folder_name"].toString (), "f");
	EXPECT_NEAR (get_state_value (state, 4), 400, 0.01);
}

// The project's install script puts the plug-ins and the factory patches
// in place; a host started afterwards with a fresh home folder finds the
// default program selected.
TEST (PluginPrograms, InstalledPlugInStartsOnTheDefaultProgram)
{
#if JUCE_WINDOWS
	GTEST_SKIP () << "the install script is the Linux one";
#endif
	FreshHome home;
	ASSERT_TRUE (home.run_install_script ());
	const juce::File installed = is_vst2 () ? home.get_root ().getChildFile (".vst/Cindravel.so")
	                                        : home.get_root ().getChildFile (".vst3/Cindravel.vst3");
	ASSERT_TRUE (installed.exists ());
	ASSERT_TRUE (home.get_shared_folder ().getChildFile ("Factory").isDirectory ());

	auto plugin_uptr = load_plugin_file (installed);
	ASSERT_NE (plugin_uptr, nullptr);
	EXPECT_TRUE (home.get_patch_root ().getChildFile ("Factory").isDirectory ());
	const int cur = plugin_uptr->getCurrentProgram ();
	ASSERT_GE (cur, 0);
	const juce::String name = plugin_uptr->getProgramName (cur);
	EXPECT_EQ (parse_state (get_state_text (*plugin_uptr))["patch_name"].toString (), name);
	if (is_vst2 ())
	{
		// JUCE's VST2 host selects program 0 itself when it opens a plug-in.
		EXPECT_EQ (cur, 0);
	}
	else
	{
		EXPECT_TRUE (name.startsWith ("Za dide vezorad")) << name;
	}
}

// A strict validator wants every program named: with no patch at all there
// is one, "Default".
TEST (PluginPrograms, WithoutPatchesTheOneProgramIsNamedDefault)
{
	FreshHome home;
	auto plugin_uptr = load_plugin ();
	ASSERT_NE (plugin_uptr, nullptr);
	if (is_vst2 ())
	{
		ASSERT_EQ (plugin_uptr->getNumPrograms (), 1);
	}
	for (int i = 0; i < plugin_uptr->getNumPrograms (); ++i)
	{
		EXPECT_EQ (plugin_uptr->getProgramName (i), "Default") << i;
	}
}
