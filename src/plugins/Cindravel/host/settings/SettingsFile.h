#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// The per-user settings file: one JSON object shared by every instance,
// read afresh whenever a value is needed and rewritten one key at a time.
//
// One reader judges the file: parsed (a JSON object in strict UTF-8),
// absent (no file, or one with nothing but white space in it), unread (it
// could not be read this time: any error that does not say the file can
// never be read, such as out of descriptors, an I/O error or a network
// home that is slow or gone stale), or unusable (not a regular file, too
// large, one the user may not read, or read whole and not UTF-8, not JSON,
// not an object). An unread file is left as it is: nothing is
// written while it cannot be read, and the instance runs on the defaults.
// An unusable file is never written over either: a rewrite first keeps it
// aside under a new name and writes nothing when that rename fails.
//
// Every rewrite is a read-modify-write of the file as it is now, under a
// lock held across threads and processes, through a temporary file renamed
// over the old one. Nothing is written while the shared product folder does
// not exist. Rewrites may block: never call them on the audio thread.
class SettingsFile
{
public:
	enum class Verdict
	{
		PARSED,
		ABSENT,
		UNREAD,
		UNUSABLE
	};

	struct Contents
	{
		Verdict verdict = Verdict::ABSENT;
		juce::var object;    // the settings object when parsed
		juce::String reason; // why the file is unread or unusable
	};

	static juce::File get_settings_file ();

	// Beside the settings file; it stays there.
	static juce::File get_lock_file ();

	static Contents read ();

	// The settings object, or a void value when there is none.
	static juce::var read_settings ();

	// Replaces the whole file with the object (CRLF line ends, no byte-order
	// mark). false, and the reason in the optional text, when nothing was
	// written.
	static bool write_settings (const juce::var &settings, juce::String *err_ptr = nullptr);

	// Sets one key in the object read afresh from the file (a new key goes at
	// the end, an existing one keeps its place) and writes it back.
	static bool write_key (const juce::Identifier &key, const juce::var &value, juce::String *err_ptr = nullptr);

	// Same, with the new value computed from the key's current value (void
	// when absent), so that a change applies to what the file holds now.
	static bool modify_key (const juce::Identifier &key, const std::function<juce::var (const juce::var &)> &modify,
	                        juce::String *err_ptr = nullptr);

	static bool write_dsp_version (juce::String *err_ptr = nullptr);

	// true when the file could be written now: the shared product folder
	// exists, files can be made beside the settings file, the lock can be
	// taken and the file is not one that cannot be read this time. Else
	// false with the reason in full (err_ptr) and in a few words for the
	// user, without paths (brief_ptr).
	static bool can_store (juce::String *err_ptr = nullptr, juce::String *brief_ptr = nullptr);

	// After a rewrite failed: why, in a few words for the user. The first of
	// can_store's checks that fails now, else that the file could not be
	// written. May block as a rewrite does.
	static juce::String describe_store_failure ();

	static float read_window_size ();
	static bool read_animate_widgets ();

	// Where an unusable settings file is kept before a fresh one is written:
	// beside it, with this suffix (and a number when taken).
	static constexpr const char *_unreadable_suffix = ".unreadable";

	// The key of the engine version the patches on disk were last upgraded
	// to.
	static constexpr const char *_key_dsp_version = "dsp_version";

	// How long a rewrite waits for another one, here or in another process.
	static constexpr int _lock_timeout_ms = 10000;
};
