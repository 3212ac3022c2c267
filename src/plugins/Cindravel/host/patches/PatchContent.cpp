/*
 * Turns an untrusted patch document into PatchContent: read starts from an empty value, then takes
 * numeric values under decimal keys of "settings", macro and modulation connections from its
 * arrays, and text metadata from the top level. Every check lives in the small readers of the
 * anonymous namespace; an entry that fails any of them is dropped alone, and the read as a whole
 * still succeeds.
 */
#include "host/patches/PatchContent.h"

#include "host/patches/PatchDocument.h"

#include "engine/desc/ParamIds.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <utility>

namespace
{

bool is_number (const juce::var &v)
{
	return v.isInt () || v.isInt64 () || v.isDouble ();
}

// A finite number; absent members read as 0, anything else is refused.
bool read_number (const juce::var &obj, const char *key, double &x)
{
	const juce::var &v = obj[key];
	if (v.isVoid ())
	{
		x = 0;
		return true;
	}
	if (! is_number (v))
	{
		return false;
	}
	x = double (v);
	return std::isfinite (x);
}

// A whole number within int range; absent members read as 0.
bool read_int (const juce::var &obj, const char *key, int &n)
{
	double x = 0;
	// Example: 3.0 gives 3; 2.5 fails the floor test and 3e9 fails the range test, so the
	// connection holding it is dropped.
	if (! read_number (obj, key, x) || x != std::floor (x) || x < double (std::numeric_limits<int>::min ()) ||
	    x > double (std::numeric_limits<int>::max ()))
	{
		return false;
	}
	n = int (x);
	return true;
}

const juce::Array<juce::var> *use_array (const juce::var &obj, const char *key)
{
	// Null when obj is no object or the member is no array, so the caller skips that section.
	return PatchText::is_object (obj) ? obj[key].getArray () : nullptr;
}

double clamp_amount (double a)
{
	// The editor's range: larger amounts could only add up to infinities.
	return std::max (-1.0, std::min (a, 1.0));
}

// A decimal id key; -1 for anything else.
int read_id_key (const juce::String &key)
{
	// At most four digits keeps ids within 0 ... 9999: "0042" reads as 42, while "-1", "1.5" and
	// "12345" give -1.
	if (key.isEmpty () || key.length () > 4 || ! key.containsOnly ("0123456789"))
	{
		return -1;
	}
	return key.getIntValue ();
}

} // namespace

bool PatchContent::read (const juce::var &doc)
{
	*this = PatchContent ();
	if (! PatchText::is_object (doc))
	{
		return false;
	}

	const juce::var &settings = doc["settings"];
	if (juce::DynamicObject *obj_ptr = settings.getDynamicObject ())
	{
		const auto &props = obj_ptr->getProperties ();
		for (int i = 0; i < props.size (); ++i)
		{
			const int id = read_id_key (props.getName (i).toString ());
			const juce::var &v = props.getValueAt (i);
			// Keys that are not decimal ids, such as "macros" and "modulations", are passed over
			// here.
			if (id >= 0 && is_number (v) && std::isfinite (double (v)))
			{
				value_map[id] = double (v);
			}
		}
	}

	std::set<std::pair<int, int>> pair_set;
	if (const auto *arr_ptr = use_array (settings, "macros"))
	{
		for (const juce::var &elt : *arr_ptr)
		{
			Macro m;
			// The conditions stop at the first failure and the pair is inserted last, so an entry
			// rejected for any other reason never blocks a later valid entry with the same pair.
			if (PatchText::is_object (elt) && read_int (elt, "source", m.src_id) &&
			    read_int (elt, "destination", m.dst_id) && read_int (elt, "curve_type", m.curve_type) &&
			    read_number (elt, "curve_min", m.curve_min) && read_number (elt, "curve_max", m.curve_max) &&
			    read_number (elt, "amount", m.amount) && ParamIds::is_macro_source (m.src_id) &&
			    ParamIds::is_modulatable (m.dst_id) && m.curve_type >= 0 && m.curve_type <= 4 &&
			    pair_set.insert ({ m.src_id, m.dst_id }).second)
			{
				m.amount = clamp_amount (m.amount);
				macro_list.push_back (m);
			}
		}
	}

	// Macros and modulations keep separate pair sets: one pair may appear in both lists.
	pair_set.clear ();
	if (const auto *arr_ptr = use_array (settings, "modulations"))
	{
		for (const juce::var &elt : *arr_ptr)
		{
			Modulation m;
			if (PatchText::is_object (elt) && read_int (elt, "source", m.src_id) &&
			    read_int (elt, "destination", m.dst_id) && read_number (elt, "amount", m.amount) &&
			    ParamIds::is_mod_source (m.src_id) && ParamIds::is_modulatable (m.dst_id) &&
			    pair_set.insert ({ m.src_id, m.dst_id }).second)
			{
				m.amount = clamp_amount (m.amount);
				mod_list.push_back (m);
			}
		}
	}

	for (const char *key : { "author", "patch_name", "folder_name" })
	{
		const juce::var &v = doc[key];
		if (v.isString ())
		{
			info_map[key] = v.toString ();
		}
	}
	// Index k holds "Macro k+1"; a member that is not text gives an empty string, as a missing one
	// does.
	for (int k = 0; k < 4; ++k)
	{
		const juce::var &v = doc[juce::Identifier ("Macro " + juce::String (k + 1))];
		macro_name_arr[std::size_t (k)] = v.isString () ? v.toString () : juce::String ();
	}

	return true;
}
