#include "host/settings/SettingsFile.h"

#include "host/patches/PatchDocument.h"
#include "host/platform/PlatformFolders.h"

namespace
{

const juce::Identifier key_dsp_version ("dsp_version");
const juce::Identifier key_window_size ("window_size");
const juce::Identifier key_animate ("animate_widgets");

bool is_shared_folder_present ()
{
	return PlatformFolders::get_roots ().common_product.isDirectory ();
}

// A file with text in it that is not JSON: the user's data, not ours to
// overwrite. An empty file holds nothing to keep.
bool is_unreadable (const juce::File &file)
{
	if (! file.existsAsFile ())
	{
		return false;
	}
	if (file.getSize () > juce::int64 (PatchText::_max_text_bytes))
	{
		return true;
	}
	juce::var dummy;
	const juce::String text = file.loadFileAsString ();
	return text.trim ().isNotEmpty () && ! PatchText::parse_json (text, dummy);
}

bool keep_aside (const juce::File &file)
{
	const juce::File aside =
	    juce::File (file.getFullPathName () + SettingsFile::_unreadable_suffix).getNonexistentSibling (false);
	return file.moveFileTo (aside);
}

} // namespace

juce::File SettingsFile::get_settings_file ()
{
	return PlatformFolders::get_roots ().settings_file;
}

juce::var SettingsFile::read_settings ()
{
	juce::var json;
	if (PatchText::read_json_file (get_settings_file (), json) && PatchText::is_object (json))
	{
		return json;
	}
	return {};
}

bool SettingsFile::write_settings (const juce::var &settings)
{
	if (! is_shared_folder_present ())
	{
		return false;
	}
	const juce::File file = get_settings_file ();
	if (is_unreadable (file) && ! keep_aside (file))
	{
		return false;
	}
	return file.getParentDirectory ().createDirectory () &&
	       PatchText::replace_file_text (file, PatchText::to_text (settings, PatchText::LineEnd::CRLF));
}

bool SettingsFile::write_key (const juce::Identifier &key, const juce::var &value)
{
	return modify_key (key, [&value] (const juce::var &) { return value; });
}

bool SettingsFile::modify_key (const juce::Identifier &key, const std::function<juce::var (const juce::var &)> &modify)
{
	if (! is_shared_folder_present ())
	{
		return false;
	}

	juce::var settings = read_settings ();
	if (! PatchText::is_object (settings))
	{
		settings = juce::var (new juce::DynamicObject);
	}
	auto *obj = settings.getDynamicObject ();
	obj->setProperty (key, modify (obj->getProperty (key)));

	return write_settings (settings);
}

bool SettingsFile::write_dsp_version ()
{
	return write_key (key_dsp_version, juce::String (PatchText::_dsp_version));
}

float SettingsFile::read_window_size ()
{
	const juce::var settings = read_settings ();
	if (PatchText::is_object (settings) && settings.hasProperty (key_window_size))
	{
		return float (double (settings[key_window_size]));
	}
	return 1.0f;
}

bool SettingsFile::read_animate_widgets ()
{
	const juce::var settings = read_settings ();
	if (PatchText::is_object (settings) && settings.hasProperty (key_animate))
	{
		return bool (settings[key_animate]);
	}
	return true;
}
