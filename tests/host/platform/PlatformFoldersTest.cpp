/*
 * Checks where the roots point by default, and that a TempRoots overrides them only while it
 * lives. get_platform_roots always gives the platform places. get_roots gives the injected ones
 * inside the inner block and the platform patch root again after it.
 */
#include "host/platform/PlatformFolders.h"
#include "host/TempRoots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

TEST (PlatformFolders, PlatformRootsUnlessInjected)
{
	const auto platform = PlatformFolders::get_platform_roots ();
	EXPECT_EQ (
	    platform.patch_root,
	    juce::File::getSpecialLocation (juce::File::userDocumentsDirectory).getChildFile ("Brassmoor/Cindravel"));
	EXPECT_EQ (platform.settings_file, juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
	                                       .getChildFile ("Brassmoor/Cindravel.config"));
#if ! JUCE_WINDOWS
	const juce::File home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
	const juce::File candidates[] = { home.getChildFile (".local/share/Brassmoor/Cindravel"),
		                              juce::File ("/usr/local/share/Brassmoor/Cindravel"),
		                              juce::File ("/usr/share/Brassmoor/Cindravel") };
	// The home candidate may be chosen even when absent; a system-wide one only when it is a
	// directory.
	EXPECT_TRUE (platform.common_product == candidates[0] || platform.common_product.isDirectory ());
	EXPECT_TRUE (std::find (std::begin (candidates), std::end (candidates), platform.common_product) !=
	             std::end (candidates));
#endif

	{
		TempRoots tmp;
		EXPECT_EQ (PlatformFolders::get_roots ().patch_root, tmp.root ());
		EXPECT_EQ (PlatformFolders::get_roots ().settings_file, tmp.settings ());
		EXPECT_EQ (PlatformFolders::get_roots ().common_product, tmp.shared ());
	}
	// With the TempRoots destroyed, its injection is gone too.
	EXPECT_EQ (PlatformFolders::get_roots ().patch_root, platform.patch_root);
}
