#pragma once

#include <juce_core/juce_core.h>

#include <map>

// The MIDI-learn table as the settings file holds it under "midi_learn":
// controller number -> (parameter id -> range). Every change is applied to
// the table read afresh from the file, so instances that share the file do
// not wipe each other's assignments.
class MidiLearnSettings
{
public:
	struct Range
	{
		double min_val = 0;
		double max_val = 0;
	};
	using DestMap = std::map<int, Range>;
	using Table = std::map<int, DestMap>;

	// The "midi_learn" array: controllers in ascending number, each with its
	// destinations in ascending id (written as decimal text); a controller
	// whose map is empty keeps an empty "destinations" array.
	static juce::var to_json (const Table &table);

	// Reads an array in that form into the table (entries added or
	// replaced). Controller numbers must be 0-127, destinations registered
	// parameter ids (a number or a decimal text), ranges finite; anything
	// else is dropped. With keep_empty off, a controller without any valid
	// destination does not enter the table.
	static void merge_json (Table &table, const juce::var &midi_learn, bool keep_empty);

	// Merges the file's table into the given one. false when the settings
	// hold no "midi_learn" (the table is unchanged).
	static bool load (Table &table);

	// Rewrites "midi_learn" with one assignment added (or its range
	// replaced). false, with the reason in the optional text, when nothing
	// was written. May block: never on the audio thread.
	static bool save_learn (int controller, int dest_id, Range range, juce::String *err_ptr = nullptr);

	// Rewrites "midi_learn" with the destination removed from every
	// controller; controllers stay, possibly with no destination.
	static bool save_clear (int dest_id, juce::String *err_ptr = nullptr);

	static bool is_valid_controller (int controller) noexcept;
};
