#pragma once

#include <juce_core/juce_core.h>

// Where the patch tree, the settings file and the shared product folder (the
// factory source) live. The platform decides; tests and tools put the three
// roots in folders of their own.
class PlatformFolders
{
public:
	struct Roots
	{
		juce::File patch_root; // banks live directly inside
		juce::File settings_file;
		juce::File common_product; // read only here; may not exist
	};

	// The injected roots when there are some, else the platform's.
	static Roots get_roots ();

	// Replaces the platform's roots until called with nullptr. Not
	// synchronised: call it while no instance of the plug-in exists.
	static void set_roots (const Roots *roots_ptr);

	// Windows: Documents\Brassmoor\Cindravel, %APPDATA%\Brassmoor\Cindravel.config,
	// Common Files\Brassmoor\Cindravel. Elsewhere the shared
	// product folder is the first that exists of the per-user, local and
	// system data folders (the per-user one when none does).
	static Roots get_platform_roots ();
};
