/*
 * Converts between the DSP's state and a JSON patch document: build_patch_json collects parameter
 * values, modulation and macro connections and patch texts into a tree, and apply_patch loads one
 * back, clearing connections first and skipping entries that are malformed, out of range or
 * repeated. Texts from memory, a string or a file are size- and depth-checked before the framework
 * parser sees them. Numbers are rounded to 15 decimal places on the way out. Versions are compared
 * part by part as whole numbers, and patch files are rewritten through a temporary file so the
 * target is only replaced after a complete write.
 */
#include "host/PatchDocument.h"

#include "host/DspInterface.h"

#include "engine/graph/Value.h"
#include "engine/param/ParamDescInterface.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <utility>

namespace PatchDocument
{

// Written into every built patch; apply_state compares a loaded document's version against it.
const char * const _dsp_version = "1.0.0";

namespace
{

const char * const _key_settings    = "settings";
const char * const _key_modulations = "modulations";
const char * const _key_macros      = "macros";

// Nesting depth of the text outside its strings, without parsing it: the
// parser recurses, so a deep text must never reach it.
bool is_nesting_within (const juce::String &text, int max_depth)
{
	int            depth     = 0;
	bool           str_flag  = false;
	bool           esc_flag  = false;
	for (auto ptr = text.getCharPointer (); ! ptr.isEmpty (); ++ptr)
	{
		const juce::juce_wchar c = *ptr;
		// Brackets inside strings do not count: in ["{{"] the depth peaks at 1. A backslash makes
		// the next character inert, so an escaped quote does not end the string.
		if (str_flag)
		{
			if (esc_flag)
			{
				esc_flag = false;
			}
			else if (c == '\\')
			{
				esc_flag = true;
			}
			else if (c == '"')
			{
				str_flag = false;
			}
		}
		else if (c == '"')
		{
			str_flag = true;
		}
		else if (c == '{' || c == '[')
		{
			++ depth;
			// Refused as soon as an opening bracket passes the limit; closing brackets only lower
			// the count.
			if (depth > max_depth)
			{
				return false;
			}
		}
		else if (c == '}' || c == ']')
		{
			-- depth;
		}
	}
	return true;
}

bool is_number (const juce::var &v)
{
	return v.isInt () || v.isInt64 () || v.isDouble ();
}

// A finite number; absent members read as 0, anything else is refused.
bool read_number (const juce::var &obj, const char *key, double &x)
{
	const juce::var & v = obj [key];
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
	double         x = 0;
	// 2.5 fails the floor test and 3e10 the range test; a missing member still gives 0.
	if (   ! read_number (obj, key, x)
	    || x != std::floor (x)
	    || x < double (std::numeric_limits <int>::min ())
	    || x > double (std::numeric_limits <int>::max ()))
	{
		return false;
	}
	n = int (x);
	return true;
}

const juce::Array <juce::var> * use_array (const juce::var &obj, const char *key)
{
	// A missing member or a non-array gives nullptr, and the callers then load nothing.
	return is_object (obj) ? obj [key].getArray () : nullptr;
}

juce::String macro_name_key (int k)
{
	return "Macro " + juce::String (k);
}

void load_macros (DspInterface &dsp, const juce::var &settings)
{
	// Cleared before reading, so a patch without a macros array leaves no macro connections.
	dsp.clear_macro_connections ();
	const juce::Array <juce::var> * arr_ptr = use_array (settings, _key_macros);
	if (arr_ptr == nullptr)
	{
		return;
	}
	std::set <std::pair <int, int> > pair_set;
	for (const juce::var &elt : *arr_ptr)
	{
		if (! is_object (elt))
		{
			continue;
		}
		int            src_id = 0;
		int            dst_id = 0;
		WavePath       curve;
		double         amount = 0;
		// Any failed read, unknown id, curve index out of range or repeated source-destination
		// pair skips just this entry; for a repeated pair the first entry wins.
		if (   ! read_int (elt, "source", src_id)
		    || ! read_int (elt, "destination", dst_id)
		    || ! read_int (elt, "curve_type", curve.curve)
		    || ! read_number (elt, "curve_min", curve.val_min)
		    || ! read_number (elt, "curve_max", curve.val_max)
		    || ! read_number (elt, "amount", amount)
		    || ! dsp.is_valid_macro_source (src_id)
		    || ! dsp.is_valid_destination (dst_id)
		    || curve.curve < 0 || curve.curve >= WavePath::Curve_NBR_ELT
		    || ! pair_set.insert ({ src_id, dst_id }).second)
		{
			continue;
		}
		// The editor's range: larger amounts could only add up to infinities.
		amount = std::max (-1.0, std::min (amount, 1.0));
		dsp.set_macro_connection (src_id, dst_id, amount, curve);
	}
}

void load_modulations (DspInterface &dsp, const juce::var &settings)
{
	// Same rules as load_macros, without the curve.
	dsp.clear_modulation_connections ();
	const juce::Array <juce::var> * arr_ptr = use_array (settings, _key_modulations);
	if (arr_ptr == nullptr)
	{
		return;
	}
	std::set <std::pair <int, int> > pair_set;
	for (const juce::var &elt : *arr_ptr)
	{
		if (! is_object (elt))
		{
			continue;
		}
		int            src_id = 0;
		int            dst_id = 0;
		double         amount = 0;
		if (   ! read_int (elt, "source", src_id)
		    || ! read_int (elt, "destination", dst_id)
		    || ! read_number (elt, "amount", amount)
		    || ! dsp.is_valid_mod_source (src_id)
		    || ! dsp.is_valid_destination (dst_id)
		    || ! pair_set.insert ({ src_id, dst_id }).second)
		{
			continue;
		}
		amount = std::max (-1.0, std::min (amount, 1.0));
		dsp.set_modulation_connection (src_id, dst_id, amount);
	}
}

void load_patch_values (DspInterface &dsp, const juce::var &settings, bool full)
{
	dsp.discard_param_queue ();
	const PluginEngine & engine = dsp.use_engine ();
	for (const auto &node : dsp.use_value_map ())
	{
		const int      id       = node.first;
		const auto     rec_it   = engine.use_param_map ().find (id);
		if (rec_it == engine.use_param_map ().end () || rec_it->second.desc_ptr == nullptr)
		{
			continue;
		}
		const ParamRecord &        rec  = rec_it->second;
		const ParamDescInterface & desc = *rec.desc_ptr;
		const int      flags    = desc.get_flags ();
		// The tempo parameter is restored whatever its flags; others flagged NO_RESTORE are
		// skipped, and HOST_STATE ones are restored only when full.
		if (id != ParamIds::_tempo)
		{
			if (   (flags & ParamDescInterface::Flags_NO_RESTORE) != 0
			    || ((flags & ParamDescInterface::Flags_HOST_STATE) != 0 && ! full))
			{
				continue;
			}
		}
		// A missing or non-finite setting falls back to the default, and every value is clamped to
		// the descriptor's range: 7 with a range of 0 to 5 becomes 5.
		double         x        = rec.def_val;
		const juce::String key (id);
		if (is_object (settings))
		{
			const juce::var & v = settings [juce::Identifier (key)];
			if (is_number (v) && std::isfinite (double (v)))
			{
				x = double (v);
			}
		}
		x = std::max (desc.get_nat_min (), std::min (x, desc.get_nat_max ()));
		// Both the stored value and the DSP's parameter are set.
		node.second->set_val (x);
		dsp.set_param_via_host (id, x);
	}
}

void load_patch_info (DspInterface &dsp, const juce::var &root)
{
	for (const char *key : { "author", "patch_name", "folder_name" })
	{
		const juce::var & v = root [key];
		if (v.isString ())
		{
			// Missing or non-string fields leave the current text as it was, unlike the macro
			// names below.
			dsp.set_patch_info (key, v.toString ());
		}
	}
	for (int k = 1; k <= 4; ++k)
	{
		const juce::String key = macro_name_key (k);
		const juce::var & v   = root [juce::Identifier (key)];
		// Macro names are always written, an absent one as an empty text.
		dsp.set_patch_info (key, v.isString () ? v.toString () : juce::String ());
	}
}

// Part of a version text: [beg, dot) is the head, dot the first "." or end.
struct VersionHead
{
	juce::String   head;
	juce::String   rest;
};

VersionHead split_version (const juce::String &v)
{
	const int      dot = v.indexOfChar ('.');
	if (dot < 0)
	{
		// "1.2.3" splits into "1" and "2.3"; without a dot the rest is empty.
		return { v, juce::String () };
	}
	return { v.substring (0, dot), v.substring (dot + 1) };
}

bool is_all_digits (const juce::String &s)
{
	return s.isNotEmpty () && s.containsOnly ("0123456789");
}

// Digits without their leading zeros; "0" counts as empty.
juce::String significant_digits (const juce::String &head)
{
	if (! is_all_digits (head))
	{
		return juce::String ();
	}
	int            pos = 0;
	// "007" gives "7" and "000" gives an empty text, as does any head with a non-digit.
	while (pos < head.length () && head [pos] == '0')
	{
		++ pos;
	}
	return head.substring (pos);
}

// The framework's writer prints up to 17 significant digits whatever it is
// asked: numbers are rounded to 15 decimal places before they reach it.
// Locale-independent both ways.
double round_decimals (double x)
{
	// Non-finite values and those of magnitude 1e15 and above are returned unchanged.
	if (! std::isfinite (x) || std::fabs (x) >= 1e15)
	{
		return x;
	}
	std::array <char, 64> txt {};
	const auto     res = std::to_chars (txt.data (), txt.data () + txt.size (), x, std::chars_format::fixed, 15);
	if (res.ec != std::errc ())
	{
		return x;
	}
	double         r = x;
	// 0.30000000000000004 prints as 0.300000000000000 and reads back as 0.3; if from_chars fails,
	// r keeps x.
	std::from_chars (txt.data (), res.ptr, r);
	return r;
}

juce::var num (double x)
{
	return juce::var (round_decimals (x));
}

juce::String cap_version (const juce::String &v)
{
	// Texts are cut to _max_version_len characters, then trimmed, before comparing or converting.
	return v.substring (0, _max_version_len).trim ();
}

} // namespace

bool is_object (const juce::var &v)
{
	return v.getDynamicObject () != nullptr;
}

bool parse_json (const juce::String &text, juce::var &result)
{
	result = juce::var ();
	// Both checks run before parsing, so an oversized or deeply nested text never reaches the
	// recursive parser.
	if (   text.getNumBytesAsUTF8 () > _max_text_bytes
	    || ! is_nesting_within (text, _max_depth))
	{
		return false;
	}
	juce::var      parsed;
	if (juce::JSON::parse (text, parsed).failed ())
	{
		return false;
	}
	result = parsed;
	return true;
}

bool parse_state (const void *data_ptr, int size, juce::var &result)
{
	result = juce::var ();
	// Checked before the bytes are read into a string; parse_json then applies the exact byte
	// limit.
	if (data_ptr == nullptr || size <= 0 || std::size_t (size) > _max_text_bytes + 1)
	{
		return false;
	}
	juce::MemoryInputStream stream (data_ptr, std::size_t (size), false);
	return parse_json (stream.readEntireStreamAsString (), result);
}

juce::String to_text (const juce::var &doc, LineEnd line_end)
{
	// For LF, each CRLF pair in the written text becomes a single LF.
	juce::String   text = juce::JSON::toString (doc, false, 15);
	if (line_end == LineEnd::LF)
	{
		text = text.replace ("\r\n", "\n");
	}
	return text;
}

juce::var build_patch_json (DspInterface &dsp)
{
	auto           settings_ptr = std::make_unique <juce::DynamicObject> ();
	for (const auto &node : dsp.use_value_map ())
	{
		// Keyed by the parameter id in decimal, the form load_patch_values looks up.
		settings_ptr->setProperty (juce::Identifier (juce::String (node.first)), num (node.second->get_val ()));
	}

	juce::Array <juce::var> mod_arr;
	for (const ModulationConnection &cnx : dsp.use_modulation_connection_set ())
	{
		auto           obj_ptr = std::make_unique <juce::DynamicObject> ();
		obj_ptr->setProperty ("source", cnx.src_id);
		obj_ptr->setProperty ("destination", cnx.dst_id);
		obj_ptr->setProperty ("amount", num (cnx.amount));
		mod_arr.add (juce::var (obj_ptr.release ()));
	}
	// The connection arrays sit inside settings, where load_macros and load_modulations read them.
	settings_ptr->setProperty (_key_modulations, mod_arr);

	juce::Array <juce::var> macro_arr;
	for (const MacroConnection &cnx : dsp.use_macro_connection_set ())
	{
		auto           obj_ptr = std::make_unique <juce::DynamicObject> ();
		obj_ptr->setProperty ("source", cnx.src_id);
		obj_ptr->setProperty ("destination", cnx.dst_id);
		obj_ptr->setProperty ("amount", num (cnx.amount));
		obj_ptr->setProperty ("curve_type", cnx.curve.curve);
		obj_ptr->setProperty ("curve_min", num (cnx.curve.val_min));
		obj_ptr->setProperty ("curve_max", num (cnx.curve.val_max));
		macro_arr.add (juce::var (obj_ptr.release ()));
	}
	settings_ptr->setProperty (_key_macros, macro_arr);

	auto           root_ptr = std::make_unique <juce::DynamicObject> ();
	root_ptr->setProperty ("dsp_version", juce::String (_dsp_version));
	root_ptr->setProperty ("patch_name", dsp.get_patch_info ("patch_name"));
	root_ptr->setProperty ("folder_name", dsp.get_patch_info ("folder_name"));
	for (int k = 1; k <= 4; ++k)
	{
		const juce::String key = macro_name_key (k);
		root_ptr->setProperty (juce::Identifier (key), dsp.get_patch_info (key));
	}
	root_ptr->setProperty ("author", dsp.get_patch_info ("author"));
	root_ptr->setProperty ("info", dsp.get_patch_info ("info"));
	root_ptr->setProperty (_key_settings, juce::var (settings_ptr.release ()));

	return juce::var (root_ptr.release ());
}

void apply_patch (DspInterface &dsp, const juce::var &doc, bool full)
{
	if (! is_object (doc))
	{
		return;
	}
	const juce::var & settings = doc [_key_settings];
	// Connections are loaded before values; the info texts come from the root, not from settings.
	load_macros (dsp, settings);
	load_modulations (dsp, settings);
	load_patch_values (dsp, settings, full);
	load_patch_info (dsp, doc);
}

bool apply_state (DspInterface &dsp, const void *data_ptr, int size)
{
	juce::var      root;
	if (! parse_state (data_ptr, size, root) || ! is_object (root))
	{
		return false;
	}
	// Any mismatch goes through upgrade_patch, which only rewrites a version older than the
	// current one; the document is then applied in full, host-state parameters included.
	if (compare_versions (root ["dsp_version"].toString (), _dsp_version) != 0)
	{
		upgrade_patch (root);
	}
	apply_patch (dsp, root, true);

	return true;
}

bool upgrade_patch (juce::var &root)
{
	juce::DynamicObject * obj_ptr = root.getDynamicObject ();
	if (obj_ptr == nullptr)
	{
		return false;
	}
	const juce::String v = obj_ptr->getProperty ("dsp_version").toString ();
	if (compare_versions (v, _dsp_version) == -1 && v != _dsp_version)
	{
		obj_ptr->setProperty ("dsp_version", juce::String (_dsp_version));
		return true;
	}
	return false;
}

int compare_versions (const juce::String &a, const juce::String &b)
{
	juce::String   rest_a = cap_version (a);
	juce::String   rest_b = cap_version (b);
	while (rest_a.isNotEmpty () || rest_b.isNotEmpty ())
	{
		const VersionHead va = split_version (rest_a);
		const VersionHead vb = split_version (rest_b);
		// Compared as whole numbers of any length: no overflow.
		const juce::String da = significant_digits (va.head);
		const juce::String db = significant_digits (vb.head);
		// Leading zeros are gone, so a longer digit string is the larger number: "1.10" beats
		// "1.9" at the second part. Missing parts count as 0, so "1.0" equals "1".
		if (da.length () != db.length ())
		{
			return (da.length () > db.length ()) ? 1 : -1;
		}
		const int      cmp = da.compare (db);
		if (cmp != 0)
		{
			return (cmp > 0) ? 1 : -1;
		}
		rest_a = va.rest.trim ();
		rest_b = vb.rest.trim ();
	}
	return 0;
}

int version_to_int (const juce::String &v)
{
	std::int64_t   sum  = 0;
	juce::String   rest = cap_version (v);
	while (rest.isNotEmpty ())
	{
		// n counts the dots still left in rest.
		const int      n    = rest.length () - rest.retainCharacters (".").length ();
		const VersionHead vh = split_version (rest);
		float          head = 0;
		if (is_all_digits (vh.head))
		{
			head = vh.head.getFloatValue ();
		}
		// Each part is scaled by ten to the power of one less than the dots after it; a head that
		// is not all digits counts as 0.
		const float    part = std::trunc (head * std::pow (10.f, float (n - 1)));
		// Also catches a NaN or infinite part; the result is capped at the int maximum.
		if (! (part < float (std::numeric_limits <int>::max ())))
		{
			return std::numeric_limits <int>::max ();
		}
		sum += std::int64_t (part);
		if (sum >= std::numeric_limits <int>::max ())
		{
			return std::numeric_limits <int>::max ();
		}
		rest = vh.rest.trim ();
	}
	return int (sum);
}

juce::String read_patch_author (const juce::var &doc)
{
	return (is_object (doc) && doc ["author"].isString ()) ? doc ["author"].toString () : juce::String ();
}

juce::String read_patch_info_text (const juce::var &doc)
{
	return (is_object (doc) && doc ["info"].isString ()) ? doc ["info"].toString () : juce::String ();
}

bool read_json_file (const juce::File &file, juce::var &result)
{
	result = juce::var ();
	// A missing file or one larger than the text limit is refused without being loaded.
	if (! file.existsAsFile () || file.getSize () > juce::int64 (_max_text_bytes))
	{
		return false;
	}
	return parse_json (file.loadFileAsString (), result);
}

bool replace_file_text (const juce::File &file, const juce::String &text)
{
	// The text goes to a temporary file beside the target and replaces it only after the write and
	// flush succeed; on an early return the target keeps its old text.
	juce::TemporaryFile tmp (file);
	{
		juce::FileOutputStream stream (tmp.getFile (), 32768);
		if (! stream.openedOk ())
		{
			return false;
		}
		stream.writeText (text, false, false, nullptr);
		stream.flush ();
		if (stream.getStatus ().failed ())
		{
			return false;
		}
	}
	return tmp.overwriteTargetFileWithTemporary ();
}

bool write_patch_info (const juce::File &file, const juce::String &text)
{
	juce::var      root;
	if (! read_json_file (file, root) || ! is_object (root))
	{
		return false;
	}
	// Only the info member changes; the rest of the document is written back as read, with LF line
	// ends.
	root.getDynamicObject ()->setProperty ("info", text);
	return replace_file_text (file, to_text (root, LineEnd::LF));
}

} // namespace PatchDocument
