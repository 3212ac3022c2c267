#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// The per-user settings file: one JSON object shared by every instance,
// read afresh whenever a value is needed and rewritten one key at a time.
// Nothing is written while the shared product folder does not exist.
class SettingsFile
{
public:
	static juce::File get_settings_file ();

	// The settings object, or a void value when the file is missing, does
	// not parse or does not hold an object.
	static juce::var read_settings ();

	// Replaces the whole file with the object (CRLF line ends, no byte-order
	// mark). A file that exists but does not parse is kept aside under a new
	// name first. false when nothing was written.
	static bool write_settings (const juce::var &settings);

	// Sets one key in the object read afresh from the file (a new key goes at
	// the end, an existing one keeps its place) and writes it back.
	static bool write_key (const juce::Identifier &key, const juce::var &value);

	// Same, with the new value computed from the key's current value (void
	// when absent), so that a change applies to what the file holds now.
	static bool modify_key (const juce::Identifier &key, const std::function<juce::var (const juce::var &)> &modify);

	static bool write_dsp_version ();

	static float read_window_size ();
	static bool read_animate_widgets ();

	// Where a settings file that did not parse is kept before a fresh one is
	// written: beside it, with this suffix (and a number when taken).
	static constexpr const char *_unreadable_suffix = ".unreadable";
};
