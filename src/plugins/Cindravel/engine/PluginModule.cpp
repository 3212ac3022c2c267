/*
 * Keeps every registered parameter as an owned control-rate value, indexed both in ordered maps by
 * id and in flat arrays sized to the id table, which the audio-thread paths read. Connection adds
 * and changes resolve their ids through those arrays into entries held in the modulation and macro
 * sets. Removals queue the old destinations for reposting, and every set change marks the post
 * plan dirty. update_post_flags then picks which entry posts each destination and builds the
 * destination list that process_values clears. The repost queue lasts until flush_reposts empties
 * it.
 */
#include "engine/PluginModule.h"
#include "engine/ParamRouter.h"
#include "engine/graph/Value.h"
#include "engine/param/ParamDescInterface.h"

#include <cmath>

// Every table slot starts empty: null pointers, repost flag 0, and last positions -1, which is the
// between-calls state update_post_flags depends on.
PluginModule::PluginModule ()
: _value_arr (_id_table_size, nullptr)
, _modulatable_arr (_id_table_size, nullptr)
, _desc_arr (_id_table_size, nullptr)
, _mod_source_arr (_id_table_size, nullptr)
, _macro_output_arr (_id_table_size, nullptr)
, _repost_flag_arr (_id_table_size, 0)
, _last_mod_pos_arr (_id_table_size, -1)
, _last_macro_pos_arr (_id_table_size, -1)
{
	// Reserving up front keeps the later push_backs within capacity. _dst_list gets one slot per
	// entry of both sets because each entry adds at most one destination.
	_macro_set.reserve (_max_nbr_macro_cnx);
	_mod_set.reserve (_max_nbr_mod_cnx);
	_repost_list.reserve (_id_table_size);
	_mod_to_mod_list.reserve (_max_nbr_mod_cnx);
	_mod_to_dsp_list.reserve (_max_nbr_mod_cnx);
	_dst_list.reserve (_max_nbr_mod_cnx + _max_nbr_macro_cnx);
}

// The records are the host binding's: only the sets are emptied.
PluginModule::~PluginModule ()
{
	_macro_set.clear ();
	_mod_set.clear ();
}

cr::Value &PluginModule::add_param (int id, const ParamRecord &rec)
{
	// emplace leaves an existing record in place, so reg may be the earlier record, and its
	// default is what the new value takes.
	const auto ins = _param_map.emplace (id, rec);
	const ParamRecord &reg = ins.first->second;

	// Each value lives behind its own unique_ptr, so its address survives the vector growing and
	// the pointers stored in the maps and arrays stay valid.
	_value_own_list.push_back (std::make_unique<cr::Value> (reg.def_val));
	cr::Value &val = *_value_own_list.back ();
	_value_map[id] = &val;
	// Ids outside the table reach only the maps, so find_value and find_desc return nullptr for
	// them.
	if (is_in_table (id))
	{
		_value_arr[id] = &val;
		_desc_arr[id] = reg.desc_ptr;
	}

	return val;
}

cr::Value &PluginModule::add_modulatable_param (int id, const ParamRecord &rec)
{
	cr::Value &val = add_param (id, rec);
	_modulatable_map[id] = &val;
	_mod_output_map[id] = val.get_output (1);
	_macro_sum_map[id] = val.get_output (2);
	if (is_in_table (id))
	{
		_modulatable_arr[id] = &val;
	}

	return val;
}

void PluginModule::add_monitor_output (int id, const Output &output)
{
	_monitor_map[id] = &output;
}

void PluginModule::add_mod_source (int id, const Output &output)
{
	_mod_source_map[id] = &output;
	if (is_in_table (id))
	{
		_mod_source_arr[id] = &output;
	}
}

void PluginModule::add_macro_output (int macro_id, const Output &output)
{
	_macro_output_map[macro_id] = &output;
	if (is_in_table (macro_id))
	{
		_macro_output_arr[macro_id] = &output;
	}
}

cr::Value *PluginModule::find_modulatable_value (int id) const noexcept
{
	const auto it = _modulatable_map.find (id);
	return (it != _modulatable_map.end ()) ? it->second : nullptr;
}

const Output *PluginModule::find_monitor_output (int id) const noexcept
{
	const auto it = _monitor_map.find (id);
	return (it != _monitor_map.end ()) ? it->second : nullptr;
}

cr::Value *PluginModule::find_value (int id) const noexcept
{
	return is_in_table (id) ? _value_arr[id] : nullptr;
}

const ParamDescInterface *PluginModule::find_desc (int id) const noexcept
{
	return is_in_table (id) ? _desc_arr[id] : nullptr;
}

void PluginModule::process_values () noexcept
{
	// Only the stages write the sums, and only into the destinations of the
	// connections held; a destination whose connection went away is in the
	// repost list until the next stage 1 (the binding may have written its
	// displayed sum too). Those are all the values that can need clearing;
	// every value's output 0 already holds its base value (set_val writes
	// it), so clearing the sums is all that processing them would do.
	const auto proc_fnc = [] (cr::Value &val) { val.clear_sums (); };
	// While the plan is dirty, _dst_list may name destinations that are gone or miss new ones, so
	// the sets are walked instead; a destination reached by several entries is then simply cleared
	// more than once.
	if (_post_plan_dirty_flag)
	{
		for (const auto &entry : _mod_set)
		{
			proc_fnc (*entry.dst_ptr);
		}
		for (const auto &entry : _macro_set)
		{
			proc_fnc (*entry.dst_ptr);
		}
	}
	else
	{
		// The plan lists the same destinations, each once.
		for (cr::Value *val_ptr : _dst_list)
		{
			proc_fnc (*val_ptr);
		}
	}
	// The repost list is only read here; it stays filled until flush_reposts, so a removed
	// destination is cleared on each call until then.
	for (const int id : _repost_list)
	{
		if (cr::Value *val_ptr = _value_arr[id])
		{
			proc_fnc (*val_ptr);
		}
	}
}

bool PluginModule::add_macro_connection (const MacroConnection *cnx_ptr) noexcept
{
	if (cnx_ptr == nullptr)
	{
		return false;
	}
	return set_macro_entry (cnx_ptr, cnx_ptr->src_id, cnx_ptr->dst_id, cnx_ptr->amount, cnx_ptr->curve);
}

bool PluginModule::remove_macro_connection (const MacroConnection *cnx_ptr) noexcept
{
	// dst_id is read through entry_ptr before erase, which may invalidate it.
	const MacroEntry *entry_ptr = _macro_set.find (cnx_ptr);
	if (entry_ptr == nullptr)
	{
		return false;
	}
	mark_for_repost (entry_ptr->dst_id);
	_macro_set.erase (cnx_ptr);
	_post_plan_dirty_flag = true;

	return true;
}

void PluginModule::clear_macro_connections () noexcept
{
	// Each destination is queued before the set is emptied, since afterwards nothing names them.
	for (const auto &entry : _macro_set)
	{
		mark_for_repost (entry.dst_id);
	}
	_macro_set.clear ();
	_post_plan_dirty_flag = true;
}

bool PluginModule::add_modulation_connection (const ModulationConnection *cnx_ptr) noexcept
{
	if (cnx_ptr == nullptr)
	{
		return false;
	}
	return set_mod_entry (cnx_ptr, cnx_ptr->src_id, cnx_ptr->dst_id, cnx_ptr->amount);
}

bool PluginModule::remove_modulation_connection (const ModulationConnection *cnx_ptr) noexcept
{
	const ModulationEntry *entry_ptr = _mod_set.find (cnx_ptr);
	if (entry_ptr == nullptr)
	{
		return false;
	}
	mark_for_repost (entry_ptr->dst_id);
	_mod_set.erase (cnx_ptr);
	_post_plan_dirty_flag = true;

	return true;
}

void PluginModule::clear_modulation_connections () noexcept
{
	for (const auto &entry : _mod_set)
	{
		mark_for_repost (entry.dst_id);
	}
	_mod_set.clear ();
	_post_plan_dirty_flag = true;
}

bool PluginModule::has_mod_cnx (const ModulationConnection &cnx) const noexcept
{
	for (const auto &entry : _mod_set)
	{
		// Matches on ids rather than the record's address, by a linear walk of the set.
		if (entry.src_id == cnx.src_id && entry.dst_id == cnx.dst_id)
		{
			return true;
		}
	}

	return false;
}

void PluginModule::apply_modulation_change (const ModulationChange &chg) noexcept
{
	// The threshold is 1/8388608, about 1.19e-7: an amount of 1e-8 counts as below and 0.5 does
	// not.
	const bool below_flag = (std::fabs (chg.amount) < ModulationChange::_amount_threshold);
	ModulationConnection pair;
	pair.src_id = chg.src_id;
	pair.dst_id = chg.dst_id;

	// When the pair is held under another record, a large amount changes nothing (find returns
	// null), and a small one asks to remove chg.cnx_ptr, which is refused if that record is not
	// held.
	if (has_mod_cnx (pair))
	{
		if (below_flag)
		{
			remove_modulation_connection (chg.cnx_ptr);
		}
		else if (_mod_set.find (chg.cnx_ptr) != nullptr)
		{
			set_mod_entry (chg.cnx_ptr, chg.src_id, chg.dst_id, chg.amount);
		}
	}
	else if (! below_flag)
	{
		set_mod_entry (chg.cnx_ptr, chg.src_id, chg.dst_id, chg.amount);
	}
}

void PluginModule::apply_macro_change (const MacroChange &chg) noexcept
{
	// A record that is not held makes the removal return false, and the result is not used here.
	if (std::fabs (chg.amount) < MacroChange::_amount_threshold)
	{
		remove_macro_connection (chg.cnx_ptr);
	}
	else
	{
		set_macro_entry (chg.cnx_ptr, chg.src_id, chg.dst_id, chg.amount, chg.curve);
	}
}

bool PluginModule::set_mod_entry (const ModulationConnection *cnx_ptr, int src_id, int dst_id, double amount) noexcept
{
	// The range checks come before any array is indexed by these ids.
	if (cnx_ptr == nullptr || ! is_in_table (src_id) || ! is_in_table (dst_id))
	{
		return false;
	}
	ModulationEntry entry;
	entry.cnx_ptr = cnx_ptr;
	entry.src_id = src_id;
	entry.dst_id = dst_id;
	entry.amount = amount;
	entry.src_ptr = _mod_source_arr[src_id];
	entry.dst_ptr = _modulatable_arr[dst_id];
	entry.desc_ptr = _desc_arr[dst_id];
	// A destination registered with add_param only has no modulatable slot, so a connection to it
	// is refused here.
	if (entry.src_ptr == nullptr || entry.dst_ptr == nullptr || entry.desc_ptr == nullptr)
	{
		return false;
	}
	entry.dst = resolve_target (dst_id);
	prime_base_cache (entry.base_cache, *entry.dst_ptr, *entry.desc_ptr);

	// A record that now names another destination leaves the old one
	// unmodulated.
	const ModulationEntry *old_ptr = _mod_set.find (cnx_ptr);
	// For example, a record moved from destination 5 to 7 queues 5 for reposting, so 5 gets posted
	// without this connection.
	if (old_ptr != nullptr && old_ptr->dst_id != dst_id)
	{
		mark_for_repost (old_ptr->dst_id);
	}

	// The plan is marked dirty whether or not the insert succeeds.
	_post_plan_dirty_flag = true;
	return _mod_set.insert_or_assign (entry);
}

bool PluginModule::set_macro_entry (const MacroConnection *cnx_ptr, int src_id, int dst_id, double amount,
                                    const WavePath &curve) noexcept
{
	if (cnx_ptr == nullptr || ! is_in_table (src_id) || ! is_in_table (dst_id))
	{
		return false;
	}
	MacroEntry entry;
	entry.cnx_ptr = cnx_ptr;
	entry.src_id = src_id;
	entry.dst_id = dst_id;
	entry.amount = amount;
	entry.curve = curve;
	entry.src_ptr = _macro_output_arr[src_id];
	entry.dst_ptr = _modulatable_arr[dst_id];
	entry.desc_ptr = _desc_arr[dst_id];
	if (entry.src_ptr == nullptr || entry.dst_ptr == nullptr || entry.desc_ptr == nullptr)
	{
		return false;
	}
	entry.dst = resolve_target (dst_id);
	prime_base_cache (entry.base_cache, *entry.dst_ptr, *entry.desc_ptr);
	// Priming with the macro's current output 0 makes MacroEntry::shape's cached pair valid from
	// the start.
	entry.shape_x = entry.src_ptr->read (0);
	entry.shape_y = entry.curve.shape (entry.shape_x);

	const MacroEntry *old_ptr = _macro_set.find (cnx_ptr);
	if (old_ptr != nullptr && old_ptr->dst_id != dst_id)
	{
		mark_for_repost (old_ptr->dst_id);
	}

	_post_plan_dirty_flag = true;
	return _macro_set.insert_or_assign (entry);
}

// dst_id: a registered id inside the table.
PostTarget PluginModule::resolve_target (int dst_id) const noexcept
{
	PostTarget dst;
	dst.owner = ParamIds::owner_of (dst_id);
	// ENGINE and NONE keep index -1.
	switch (dst.owner)
	{
	case ParamIds::Owner::DSP:
		dst.index = ParamIds::dsp_index_of (dst_id);
		break;
	case ParamIds::Owner::EVTGEN:
		dst.index = ParamIds::evtgen_index_of (dst_id);
		break;
	case ParamIds::Owner::MOD:
		dst.index = ParamIds::mod_param_index_of (dst_id);
		break;
	case ParamIds::Owner::ENGINE:
	case ParamIds::Owner::NONE:
		break;
	}
	const ParamDescInterface &desc = *_desc_arr[dst_id];
	dst.nat_min = desc.get_nat_min ();
	dst.nat_max = desc.get_nat_max ();
	const int categ = desc.get_categ ();
	dst.time_flag = (categ == ParamDescInterface::Categ_TIME_S || categ == ParamDescInterface::Categ_TIME_BEATS);
	ParamRouter::find_shortcut (dst, desc);
	return dst;
}

void PluginModule::prime_base_cache (BaseCache &cache, const cr::Value &val, const ParamDescInterface &desc) noexcept
{
	cache.nat = val.get_val ();
	cache.nrm = desc.conv_nat_to_nrm (cache.nat);
}

void PluginModule::mark_for_repost (int id) noexcept
{
	// The flag keeps each id in the list at most once, so the list never outgrows its reserve of
	// _id_table_size.
	if (is_in_table (id) && _repost_flag_arr[id] == 0)
	{
		_repost_flag_arr[id] = 1;
		_repost_list.push_back (id); // reserved for every id: no allocation
	}
}

void PluginModule::update_post_flags () noexcept
{
	// Sub-block order: the macro stage, then the modulation stages (each
	// modulation destination is either a modulator's or the filter's, so
	// the two modulation stages never share one).
	int pos = 0;
	// Each destination ends up with the position of its last entry. For example, modulation
	// destinations [3, 5, 3] give position 2 for id 3 and 1 for id 5.
	for (const auto &entry : _mod_set)
	{
		_last_mod_pos_arr[entry.dst_id] = pos++;
	}
	pos = 0;
	for (const auto &entry : _macro_set)
	{
		_last_macro_pos_arr[entry.dst_id] = pos++;
	}

	// Each destination has one poster: the posters' destinations are all
	// the destinations, once each.
	pos = 0;
	_mod_to_mod_list.clear ();
	_mod_to_dsp_list.clear ();
	_dst_list.clear ();
	for (auto &entry : _mod_set)
	{
		// With [3, 5, 3], position 0 (id 3) does not post, while positions 1 and 2 do. A macro
		// entry onto 3 then never posts, because _last_mod_pos_arr[3] is 2.
		entry.post_flag = (_last_mod_pos_arr[entry.dst_id] == pos++);
		// Every owner other than DSP, ENGINE and NONE included, goes to the modulator list.
		ModulationList &list = (entry.dst.owner == ParamIds::Owner::DSP) ? _mod_to_dsp_list : _mod_to_mod_list;
		list.push_back (&entry); // within the reserve
		if (entry.post_flag)
		{
			_dst_list.push_back (entry.dst_ptr); // within the reserve
		}
	}
	pos = 0;
	for (auto &entry : _macro_set)
	{
		entry.post_flag = (_last_macro_pos_arr[entry.dst_id] == pos++ && _last_mod_pos_arr[entry.dst_id] < 0);
		if (entry.post_flag)
		{
			_dst_list.push_back (entry.dst_ptr);
		}
	}

	// The positions are reset only after both flag loops, because the macro loop reads the
	// modulation positions. This restores the all -1 state for the next call.
	for (const auto &entry : _mod_set)
	{
		_last_mod_pos_arr[entry.dst_id] = -1;
	}
	for (const auto &entry : _macro_set)
	{
		_last_macro_pos_arr[entry.dst_id] = -1;
	}
	_post_plan_dirty_flag = false;
}
