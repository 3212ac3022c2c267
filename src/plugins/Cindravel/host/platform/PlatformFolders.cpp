/*
 * Resolves the three places the plug-in stores to. By default they come from the user's documents
 * and application-data folders and a shared product folder; otherwise they come from roots
 * injected by set_roots. get_roots checks the injected copy on every call, so an injection applies
 * from the next call on, and set_roots (nullptr) returns to the platform's locations.
 */
#include "host/platform/PlatformFolders.h"

#include <optional>

namespace
{

std::optional<PlatformFolders::Roots> &use_injected ()
{
	// Holds a copy, so the caller's Roots may go out of scope once set_roots returns.
	static std::optional<PlatformFolders::Roots> roots;
	return roots;
}

} // namespace

PlatformFolders::Roots PlatformFolders::get_roots ()
{
	const auto &injected = use_injected ();
	return injected.has_value () ? *injected : get_platform_roots ();
}

void PlatformFolders::set_roots (const Roots *roots_ptr)
{
	if (roots_ptr == nullptr)
	{
		use_injected ().reset ();
	}
	else
	{
		use_injected () = *roots_ptr;
	}
}

PlatformFolders::Roots PlatformFolders::get_platform_roots ()
{
	Roots roots;
	const juce::File docs = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
	const juce::File app_data = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
	roots.patch_root = docs.getChildFile ("Brassmoor").getChildFile ("Cindravel");
	roots.settings_file = app_data.getChildFile ("Brassmoor").getChildFile ("Cindravel.config");

#if JUCE_WINDOWS
	roots.common_product = juce::File::getSpecialLocation (juce::File::globalApplicationsDirectoryX86)
	                           .getChildFile ("Common Files")
	                           .getChildFile ("Brassmoor")
	                           .getChildFile ("Cindravel");
#else
	const juce::File home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
	const juce::File candidates[] = { home.getChildFile (".local/share/Brassmoor/Cindravel"),
		                              juce::File ("/usr/local/share/Brassmoor/Cindravel"),
		                              juce::File ("/usr/share/Brassmoor/Cindravel") };
	// The per-user folder is the answer when none of the three exists, since the loop only
	// overwrites it on a match.
	roots.common_product = candidates[0];
	for (const auto &candidate : candidates)
	{
		if (candidate.isDirectory ())
		{
			roots.common_product = candidate;
			break;
		}
	}
#endif

	return roots;
}
