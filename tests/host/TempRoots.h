#pragma once

#include "host/platform/PlatformFolders.h"

#include <juce_core/juce_core.h>

#include <cstring>
#include <string>

// A patch root, a settings file and a shared product folder inside one fresh
// temporary folder, injected for the life of the object.
class TempRoots
{
public:
	explicit TempRoots (bool with_shared_folder = true)
	: _base (make_unique_base ())
	{
		_roots.patch_root = _base.getChildFile ("Documents/Brassmoor/Cindravel");
		_roots.settings_file = _base.getChildFile ("config/Brassmoor/Cindravel.config");
		_roots.common_product = _base.getChildFile ("share/Brassmoor/Cindravel");
		if (with_shared_folder)
		{
			_roots.common_product.createDirectory ();
		}
		PlatformFolders::set_roots (&_roots);
	}

	~TempRoots ()
	{
		PlatformFolders::set_roots (nullptr);
		_base.deleteRecursively ();
	}

	TempRoots (const TempRoots &) = delete;
	TempRoots &operator= (const TempRoots &) = delete;

	const PlatformFolders::Roots &roots () const { return _roots; }
	juce::File root () const { return _roots.patch_root; }
	juce::File settings () const { return _roots.settings_file; }
	juce::File shared () const { return _roots.common_product; }

	// Creates the file, with its folders, holding the text byte for byte.
	static juce::File put (const juce::File &file, const juce::String &text = "{}")
	{
		file.getParentDirectory ().createDirectory ();
		const char *utf8 = text.toRawUTF8 ();
		file.replaceWithData (utf8, std::strlen (utf8));
		return file;
	}

	// Creates the file, with its folders, holding the bytes as they are.
	static juce::File put_bytes (const juce::File &file, const std::string &bytes)
	{
		file.getParentDirectory ().createDirectory ();
		file.replaceWithData (bytes.data (), bytes.size ());
		return file;
	}

	// The file's bytes; empty when it does not exist.
	static std::string bytes (const juce::File &file)
	{
		juce::MemoryBlock block;
		if (! file.existsAsFile () || ! file.loadFileAsData (block) || block.isEmpty ())
		{
			return {};
		}
		return std::string (static_cast<const char *> (block.getData ()), block.getSize ());
	}

private:
	// ctest runs tests in parallel processes: a name that is merely free at
	// the moment of the check can be taken by another process before use.
	static juce::File make_unique_base ()
	{
		const juce::File tmp_dir = juce::File::getSpecialLocation (juce::File::tempDirectory);
		for (;;)
		{
			const juce::File dir = tmp_dir.getChildFile (
			    "cindravel_patches_" + juce::String::toHexString (juce::Random::getSystemRandom ().nextInt64 ()));
			if (! dir.exists () && dir.createDirectory ().wasOk ())
			{
				return dir;
			}
		}
	}

	juce::File _base;
	PlatformFolders::Roots _roots;
};
