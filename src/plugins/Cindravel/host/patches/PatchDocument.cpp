#include "host/patches/PatchDocument.h"

#include "host/DspInterface.h"
#include "host/patches/PatchContent.h"

#include "engine/graph/Value.h"
#include "engine/param/ParamDescInterface.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace PatchDocument
{

namespace
{

// The framework's writer prints up to 17 significant digits whatever it is
// asked: numbers are rounded to 15 decimal places before they reach it.
// Locale-independent both ways.
double round_decimals (double x)
{
	if (! std::isfinite (x) || std::fabs (x) >= 1e15)
	{
		return x;
	}
	std::array<char, 64> txt{};
	const auto res = std::to_chars (txt.data (), txt.data () + txt.size (), x, std::chars_format::fixed, 15);
	if (res.ec != std::errc ())
	{
		return x;
	}
	double r = x;
	std::from_chars (txt.data (), res.ptr, r);
	return r;
}

juce::var num (double x)
{
	return juce::var (round_decimals (x));
}

juce::String macro_name_key (int k)
{
	return "Macro " + juce::String (k);
}

// Each step below goes on only while no newer load has been asked for,
// which sets the whole sound itself.

void load_macros (DspInterface &dsp, const PatchContent &content)
{
	dsp.clear_macro_connections ();
	for (const auto &m : content.macro_list)
	{
		if (! dsp.is_load_current ())
		{
			return;
		}
		dsp.set_macro_connection (m.src_id, m.dst_id, m.amount, WavePath{ m.curve_type, m.curve_min, m.curve_max });
	}
}

void load_modulations (DspInterface &dsp, const PatchContent &content)
{
	dsp.clear_modulation_connections ();
	for (const auto &m : content.mod_list)
	{
		if (! dsp.is_load_current ())
		{
			return;
		}
		dsp.set_modulation_connection (m.src_id, m.dst_id, m.amount);
	}
}

// What a load sets: a patch every value but the host-state ones, a host
// state those too, and the part of a host state that a newer load leaves
// (see apply_patch) only the host-state ones. The tempo goes with every
// patch and state, and nothing sets a value that no state restores.
enum class ValueSet
{
	PATCH,
	STATE,
	HOST_STATE
};

bool is_in_set (int id, const ParamDescInterface &desc, ValueSet set)
{
	if (id == ParamIds::_tempo)
	{
		return set != ValueSet::HOST_STATE;
	}
	const int flags = desc.get_flags ();
	if ((flags & ParamDescInterface::Flags_NO_RESTORE) != 0)
	{
		return false;
	}
	const bool host_state_flag = (flags & ParamDescInterface::Flags_HOST_STATE) != 0;
	return set == ValueSet::STATE || host_state_flag == (set == ValueSet::HOST_STATE);
}

// The values of the set, in ascending id; with check_flag, only while no
// newer load has been asked for. Nothing that waits for the audio thread is
// dropped: it takes what each parameter holds when it comes to it.
void load_patch_values (DspInterface &dsp, const PatchContent &content, ValueSet set, bool check_flag)
{
	const auto &param_map = dsp.use_engine ().use_param_map ();
	for (const auto &node : dsp.use_value_map ())
	{
		if (check_flag && ! dsp.is_load_current ())
		{
			return;
		}
		const int id = node.first;
		const auto rec_it = param_map.find (id);
		const ParamRecord *rec_ptr = (rec_it != param_map.end ()) ? &rec_it->second : nullptr;
		if (rec_ptr == nullptr || rec_ptr->desc_ptr == nullptr || ! is_in_set (id, *rec_ptr->desc_ptr, set))
		{
			continue;
		}
		const ParamDescInterface &desc = *rec_ptr->desc_ptr;
		const auto val_it = content.value_map.find (id);
		double x = (val_it != content.value_map.end ()) ? val_it->second : rec_ptr->def_val;
		x = std::max (desc.get_nat_min (), std::min (x, desc.get_nat_max ()));
		// Noted before it is stored: a value the host hands back once the
		// engine holds this one is late.
		dsp.note_host_told (id, x);
		node.second->set_val (x);
		dsp.set_param_via_host (id, x);
	}
}

void load_patch_info (DspInterface &dsp, const PatchContent &content)
{
	for (const auto &node : content.info_map)
	{
		dsp.set_patch_info (node.first, node.second);
	}
	for (int k = 1; k <= 4; ++k)
	{
		dsp.set_patch_info (macro_name_key (k), content.macro_name_arr[std::size_t (k - 1)]);
	}
}

} // namespace

juce::var build_patch_json (DspInterface &dsp)
{
	auto settings_ptr = std::make_unique<juce::DynamicObject> ();
	for (const auto &node : dsp.use_value_map ())
	{
		settings_ptr->setProperty (juce::Identifier (juce::String (node.first)), num (node.second->get_val ()));
	}

	juce::Array<juce::var> mod_arr;
	for (const ModulationConnection &cnx : dsp.use_modulation_connection_set ())
	{
		auto obj_ptr = std::make_unique<juce::DynamicObject> ();
		obj_ptr->setProperty ("source", cnx.src_id);
		obj_ptr->setProperty ("destination", cnx.dst_id);
		obj_ptr->setProperty ("amount", num (cnx.amount));
		mod_arr.add (juce::var (obj_ptr.release ()));
	}
	settings_ptr->setProperty ("modulations", mod_arr);

	juce::Array<juce::var> macro_arr;
	for (const MacroConnection &cnx : dsp.use_macro_connection_set ())
	{
		auto obj_ptr = std::make_unique<juce::DynamicObject> ();
		obj_ptr->setProperty ("source", cnx.src_id);
		obj_ptr->setProperty ("destination", cnx.dst_id);
		obj_ptr->setProperty ("amount", num (cnx.amount));
		obj_ptr->setProperty ("curve_type", cnx.curve.curve);
		obj_ptr->setProperty ("curve_min", num (cnx.curve.val_min));
		obj_ptr->setProperty ("curve_max", num (cnx.curve.val_max));
		macro_arr.add (juce::var (obj_ptr.release ()));
	}
	settings_ptr->setProperty ("macros", macro_arr);

	auto root_ptr = std::make_unique<juce::DynamicObject> ();
	root_ptr->setProperty ("dsp_version", juce::String (PatchText::_dsp_version));
	root_ptr->setProperty ("patch_name", dsp.get_patch_info ("patch_name"));
	root_ptr->setProperty ("folder_name", dsp.get_patch_info ("folder_name"));
	for (int k = 1; k <= 4; ++k)
	{
		const juce::String key = macro_name_key (k);
		root_ptr->setProperty (juce::Identifier (key), dsp.get_patch_info (key));
	}
	root_ptr->setProperty ("author", dsp.get_patch_info ("author"));
	root_ptr->setProperty ("info", dsp.get_patch_info ("info"));
	root_ptr->setProperty ("settings", juce::var (settings_ptr.release ()));

	return juce::var (root_ptr.release ());
}

bool apply_patch (DspInterface &dsp, const juce::var &doc, bool full)
{
	PatchContent content;
	if (! content.read (doc))
	{
		return false;
	}
	// What only a host state sets ends as if the loads had run one after
	// the other: a newer patch leaves it, and a newer state that took its
	// turn first has set it already.
	const bool host_state_flag = full && dsp.claim_host_state ();
	// An overtaken step leaves the rest to the newer load, which clears and
	// sets everything itself.
	if (dsp.is_load_current ())
	{
		load_macros (dsp, content);
		load_modulations (dsp, content);
		load_patch_values (dsp, content, host_state_flag ? ValueSet::STATE : ValueSet::PATCH, true);
	}
	if (! dsp.is_load_current ())
	{
		if (host_state_flag)
		{
			load_patch_values (dsp, content, ValueSet::HOST_STATE, false);
		}
		return false;
	}
	load_patch_info (dsp, content);
	// A document comes from no file; a loader of files names its own after.
	dsp.set_patch_file ({});
	return true;
}

bool read_state (const void *data_ptr, int size, juce::var &root)
{
	if (! PatchText::parse_state (data_ptr, size, root) || ! PatchText::is_object (root))
	{
		root = juce::var ();
		return false;
	}
	if (PatchText::compare_versions (root["dsp_version"].toString (), PatchText::_dsp_version) != 0)
	{
		PatchText::upgrade_patch (root);
	}
	return true;
}

bool apply_state (DspInterface &dsp, const void *data_ptr, int size)
{
	juce::var root;
	if (! read_state (data_ptr, size, root))
	{
		return false;
	}
	const DspInterface::LoadScope scope (dsp);
	return apply_patch (dsp, root, true);
}

} // namespace PatchDocument
