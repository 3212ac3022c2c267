/*
 * Converts the MIDI-learn table between its map form and the JSON array stored under one settings
 * key, and saves changes through SettingsFile. Reading goes through merge_json, which checks each
 * entry and drops bad ones without a word. Writing goes through modify_table, which rebuilds the
 * table from the file's current value inside SettingsFile::modify_key, applies one change and
 * writes the result with to_json. A change is therefore always applied to the table as re-read
 * under the file lock, never to a caller's copy.
 */
#include "host/settings/MidiLearnSettings.h"

#include "engine/desc/ParamIds.h"
#include "host/patches/PatchDocument.h"
#include "host/settings/SettingsFile.h"

#include <cmath>
#include <functional>
#include <limits>

namespace
{

const juce::Identifier key_midi_learn ("midi_learn");
const juce::Identifier key_source ("source");
const juce::Identifier key_destinations ("destinations");
const juce::Identifier key_destination ("destination");
const juce::Identifier key_min_range ("min_range");
const juce::Identifier key_max_range ("max_range");

// An integer written as a JSON number or as decimal text.
bool read_int (const juce::var &v, int &result)
{
	// Takes 32- or 64-bit JSON integers only within int's range; 3000000000, for example, is
	// refused rather than wrapped.
	if (v.isInt () || v.isInt64 ())
	{
		const juce::int64 x = juce::int64 (v);
		if (x < std::numeric_limits<int>::min () || x > std::numeric_limits<int>::max ())
		{
			return false;
		}
		result = int (x);
		return true;
	}
	if (v.isDouble ())
	{
		const double x = double (v);
		// Whole-valued doubles up to 1e9 in size are taken: 64.0 reads as 64, while 64.5, NaN or
		// infinity fail.
		if (! std::isfinite (x) || x != std::floor (x) || std::abs (x) > 1e9)
		{
			return false;
		}
		result = int (x);
		return true;
	}
	if (v.isString ())
	{
		const juce::String txt = v.toString ().trim ();
		// At most nine digits keeps the value below 1e9 and so inside int; a sign is not a digit,
		// so "-1" is refused.
		if (txt.isEmpty () || txt.length () > 9 || ! txt.containsOnly ("0123456789"))
		{
			return false;
		}
		result = txt.getIntValue ();
		return true;
	}
	return false;
}

// A missing range member reads as 0.
bool read_range_member (const juce::var &obj, const juce::Identifier &key, double &result)
{
	if (! obj.hasProperty (key))
	{
		result = 0;
		return true;
	}
	const juce::var v = obj[key];
	if (! (v.isInt () || v.isInt64 () || v.isDouble ()))
	{
		return false;
	}
	result = double (v);
	return std::isfinite (result);
}

bool modify_table (const std::function<void (MidiLearnSettings::Table &)> &change, juce::String *err_ptr)
{
	return SettingsFile::modify_key (
	    key_midi_learn,
	    [&change] (const juce::var &current)
	    {
		    MidiLearnSettings::Table table;
		    // keep_empty is on here, so a controller with no destinations left survives the
		    // rewrite, as save_clear leaves it.
		    MidiLearnSettings::merge_json (table, current, true);
		    change (table);
		    return MidiLearnSettings::to_json (table);
	    },
	    err_ptr);
}

} // namespace

juce::var MidiLearnSettings::to_json (const Table &table)
{
	juce::Array<juce::var> arr;
	for (const auto &[controller, dest_map] : table)
	{
		juce::Array<juce::var> dest_arr;
		for (const auto &[dest_id, range] : dest_map)
		{
			auto *dest = new juce::DynamicObject;
			dest->setProperty (key_destination, juce::String (dest_id));
			dest->setProperty (key_min_range, range.min_val);
			dest->setProperty (key_max_range, range.max_val);
			dest_arr.add (juce::var (dest));
		}
		auto *entry = new juce::DynamicObject;
		entry->setProperty (key_source, controller);
		entry->setProperty (key_destinations, dest_arr);
		arr.add (juce::var (entry));
	}
	return arr;
}

void MidiLearnSettings::merge_json (Table &table, const juce::var &midi_learn, bool keep_empty)
{
	const juce::Array<juce::var> *arr_ptr = midi_learn.getArray ();
	if (arr_ptr == nullptr)
	{
		return;
	}
	for (const auto &entry : *arr_ptr)
	{
		int controller = -1;
		if (! PatchText::is_object (entry) || ! read_int (entry[key_source], controller) ||
		    ! is_valid_controller (controller))
		{
			continue;
		}
		DestMap dest_map;
		if (const auto *dest_arr_ptr = entry[key_destinations].getArray ())
		{
			for (const auto &dest : *dest_arr_ptr)
			{
				int dest_id = -1;
				Range range;
				if (PatchText::is_object (dest) && read_int (dest[key_destination], dest_id) &&
				    ParamIds::is_registered (dest_id) && read_range_member (dest, key_min_range, range.min_val) &&
				    read_range_member (dest, key_max_range, range.max_val))
				{
					// A later duplicate destination in the same entry replaces the earlier range.
					dest_map[dest_id] = range;
				}
			}
		}
		if (dest_map.empty () && ! keep_empty)
		{
			continue;
		}
		// Destinations merge into any map the controller already has; those not named in the entry
		// are kept.
		auto &target = table[controller];
		for (const auto &[dest_id, range] : dest_map)
		{
			target[dest_id] = range;
		}
	}
}

bool MidiLearnSettings::load (Table &table)
{
	const juce::var settings = SettingsFile::read_settings ();
	if (! PatchText::is_object (settings) || ! settings.hasProperty (key_midi_learn))
	{
		return false;
	}
	Table merged = table;
	// keep_empty is off here, so an entry with no valid destination adds no controller on load.
	merge_json (merged, settings[key_midi_learn], false);
	table = std::move (merged);
	return true;
}

bool MidiLearnSettings::save_learn (int controller, int dest_id, Range range, juce::String *err_ptr)
{
	if (! is_valid_controller (controller) || ! ParamIds::is_registered (dest_id) || ! std::isfinite (range.min_val) ||
	    ! std::isfinite (range.max_val))
	{
		if (err_ptr != nullptr)
		{
			*err_ptr = "not a valid assignment";
		}
		return false;
	}
	// Captures by value, so the lambda keeps its own controller, destination and range when
	// modify_key calls it.
	return modify_table ([=] (Table &table) { table[controller][dest_id] = range; }, err_ptr);
}

bool MidiLearnSettings::save_clear (int dest_id, juce::String *err_ptr)
{
	return modify_table (
	    [=] (Table &table)
	    {
		    for (auto &[controller, dest_map] : table)
		    {
			    // erase on an absent id does nothing, so clearing an unassigned parameter still
			    // rewrites the key with the same table.
			    dest_map.erase (dest_id);
		    }
	    },
	    err_ptr);
}

bool MidiLearnSettings::is_valid_controller (int controller) noexcept
{
	return controller >= 0 && controller < 128;
}
