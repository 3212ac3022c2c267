/*
 * Makes a fresh folder with a random hex name under the temporary directory and lays out a patch
 * root, a settings file and a shared folder inside it. It injects them through
 * PlatformFolders::set_roots for the object's lifetime; the destructor clears the injection and
 * deletes the whole folder. put forwards to TempRoots::put.
 */
#pragma once

#include "patches/TempRoots.h"

#include <juce_core/juce_core.h>

// TempRoots under a random folder name, so that tests running in parallel
// processes never share their roots.
class UniqueRoots
{
public:
	explicit       UniqueRoots (bool with_shared_folder = true)
	:	_base (juce::File::getSpecialLocation (juce::File::tempDirectory)
			.getChildFile ("cindravel_roots_" + juce::String::toHexString (juce::Random::getSystemRandom ().nextInt64 ())))
	{
		// Only the base folder and, when asked for, the shared folder are created here. The patch
		// root and the settings folder stay absent until something writes them.
		_base.createDirectory ();
		_roots.patch_root     = _base.getChildFile ("Documents/Brassmoor/Cindravel");
		_roots.settings_file  = _base.getChildFile ("config/Brassmoor/Cindravel.config");
		_roots.common_product = _base.getChildFile ("share/Brassmoor/Cindravel");
		if (with_shared_folder)
		{
			_roots.common_product.createDirectory ();
		}
		PlatformFolders::set_roots (&_roots);
	}
	~UniqueRoots ()
	{
		PlatformFolders::set_roots (nullptr);
		_base.deleteRecursively ();
	}
	UniqueRoots (const UniqueRoots &) = delete;
	UniqueRoots &  operator = (const UniqueRoots &) = delete;

	juce::File     root () const { return _roots.patch_root; }
	juce::File     settings () const { return _roots.settings_file; }
	juce::File     shared () const { return _roots.common_product; }

	static juce::File
	               put (const juce::File &file, const juce::String &text = "{}") { return TempRoots::put (file, text); }

private:
	juce::File     _base;
	PlatformFolders::Roots
	               _roots;
};
