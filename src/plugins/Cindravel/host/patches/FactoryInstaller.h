#pragma once

#include <juce_core/juce_core.h>

// Puts the factory patches of the shared product folder into the user's
// patch tree and brings older user patches to the current format. The
// user's "Factory" bank is replaced only by a complete copy of a source that
// holds patches.
class FactoryInstaller
{
public:
	// true when the settings are missing, not an object, hold no
	// "dsp_version" or an older one, or when the shared product folder holds
	// no patch file.
	static bool needs_factory_install ();

	// Called once when an instance is built: creates the user bank and, when
	// needed, installs the factory patches, upgrades the user's patches and
	// stores "dsp_version" (the last only when the installation took place).
	// true when the factory patches were installed: the caller then leaves
	// the MIDI-learn table unloaded, otherwise it loads it.
	static bool bootstrap_patch_folders ();

	// Replaces the user's factory bank by a copy of the shared factory
	// folder: the patch files of its sub-folders (at any depth) and the files
	// directly inside it (folder descriptions and thumbnails). The copy is
	// made beside the bank and swapped in at the end. false, and nothing
	// changed, when the source holds no patch or a file cannot be copied.
	static bool install_factory_patches ();

	// Rewrites (LF line ends) every patch file of the tree whose document the
	// upgrade changes; other files keep their bytes.
	static void upgrade_user_patches ();

	// The working names of the installation, beside the "Factory" bank.
	static constexpr const char *_temp_new_name = ".Factory.installing";
	static constexpr const char *_temp_old_name = ".Factory.replaced";
};
