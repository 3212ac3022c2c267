#pragma once

#include "engine/ParamRecord.h"
#include "engine/connect/ConnectionChange.h"
#include "engine/connect/ConnectionEntry.h"
#include "engine/connect/ConnectionSet.h"
#include "engine/desc/ParamIds.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class Output;
namespace cr
{
class Value;
}

// The parameter registry: every parameter as a control-rate value with its
// description, the outputs that modulators and macros publish, and the
// engine's own sets of modulation and macro connections.
//
// The maps are filled while the engine is built and never change afterwards:
// any thread may read them then. The connection sets are the audio thread's:
// they change only through the operations below, called on the audio thread
// (the host binding's queue drains) or while processing is known to be
// stopped. Those operations never allocate.
class PluginModule
{
public:
	// Registered ids lie below this; lookups by id outside it find nothing.
	static constexpr int _id_table_size = ParamIds::_id_table_size;

	// Every modulator onto every modulatable parameter, and then some.
	static constexpr int _max_nbr_mod_cnx = 5120;
	static constexpr int _max_nbr_macro_cnx = 2560;

	using ParamMap = std::map<int, ParamRecord>;
	using ValueMap = std::map<int, cr::Value *>;
	using OutputMap = std::map<int, const Output *>;
	using ModulationSet = ConnectionSet<ModulationEntry>;
	using MacroSet = ConnectionSet<MacroEntry>;

	PluginModule ();
	virtual ~PluginModule ();
	PluginModule (const PluginModule &other) = delete;
	PluginModule &operator= (const PluginModule &other) = delete;

	// Registers the parameters (nothing here; the engine overrides it).
	void setup_params () { do_setup_params (); }

	// Enters rec under id unless the id is registered already (the earlier
	// record stays), then makes a value holding the default of the record
	// now under id, stores it in the value map (replacing an earlier pointer
	// there) and returns it.
	cr::Value &add_param (int id, const ParamRecord &rec);

	// As add_param, and enters the value in the modulatable value map, its
	// output 1 in the modulation-sum map and its output 2 in the macro-sum map.
	cr::Value &add_modulatable_param (int id, const ParamRecord &rec);

	// Store an output under the id, replacing any earlier one.
	void add_monitor_output (int id, const Output &output);
	void add_mod_source (int id, const Output &output);
	void add_macro_output (int macro_id, const Output &output);

	const ParamMap &use_param_map () const noexcept { return _param_map; }
	const ValueMap &use_value_map () const noexcept { return _value_map; }
	const ValueMap &use_modulatable_value_map () const noexcept { return _modulatable_map; }
	const OutputMap &use_monitor_map () const noexcept { return _monitor_map; }
	const OutputMap &use_mod_source_map () const noexcept { return _mod_source_map; }
	const OutputMap &use_mod_output_map () const noexcept { return _mod_output_map; }
	const OutputMap &use_macro_output_map () const noexcept { return _macro_output_map; }
	const OutputMap &use_macro_sum_output_map () const noexcept { return _macro_sum_map; }

	// The entry, or nullptr when the id is absent.
	cr::Value *find_modulatable_value (int id) const noexcept;
	const Output *find_monitor_output (int id) const noexcept;

	// Constant-time lookups for the audio thread; nullptr when absent.
	cr::Value *find_value (int id) const noexcept;
	const ParamDescInterface *find_desc (int id) const noexcept;

	// Processes the values: the modulation and macro sums go back to 0 and
	// output 0 holds the base value. Once per sub-block, before the stages.
	// Only the values the stages can have written are visited: the
	// destinations of the connections held and of those removed since the
	// last stage 1.
	void process_values () noexcept;

	// Connection sets. Audio thread, or processing stopped; never allocate.
	// add_ enters the record by address with a copy of its values, or
	// refreshes them when the record is there already; a record whose ids are
	// not registered, or one that would not fit, is refused (false).
	// Removing a connection, or clearing a set, makes the engine post each
	// destination's value again at the next sub-block, without it.
	bool add_macro_connection (const MacroConnection *cnx_ptr) noexcept;
	bool remove_macro_connection (const MacroConnection *cnx_ptr) noexcept;
	void clear_macro_connections () noexcept;
	bool add_modulation_connection (const ModulationConnection *cnx_ptr) noexcept;
	bool remove_modulation_connection (const ModulationConnection *cnx_ptr) noexcept;
	void clear_modulation_connections () noexcept;

	// true when the modulation set holds a connection with the record's
	// source and destination (not necessarily the same record).
	bool has_mod_cnx (const ModulationConnection &cnx) const noexcept;

	// The hand-over of one queued change, as a drain applies it.
	// Modulation: when a connection with the change's source and destination
	// is held, an amount below the threshold removes the record and any other
	// amount refreshes it; otherwise an amount at or above the threshold
	// enters the record. Macro: below the threshold removes the record,
	// otherwise enters or refreshes it with the amount and the curve.
	void apply_modulation_change (const ModulationChange &chg) noexcept;
	void apply_macro_change (const MacroChange &chg) noexcept;

	const ModulationSet &use_modulation_set () const noexcept { return _mod_set; }
	// The modulation connections onto the modulators and onto the filter,
	// each in the set's order: valid after plan_posts, until the set changes.
	using ModulationList = std::vector<const ModulationEntry *>;
	const ModulationList &use_modulator_cnx_list () const noexcept { return _mod_to_mod_list; }
	const ModulationList &use_dsp_cnx_list () const noexcept { return _mod_to_dsp_list; }
	const MacroSet &use_macro_set () const noexcept { return _macro_set; }

	// Sets every connection's post_flag for the sets as they are: within a
	// sub-block a destination is posted once, by its last modulation
	// connection, or by its last macro connection when no modulation
	// connection reaches it. The earlier posts of a destination would be
	// overwritten before the module reads its events (all of them set the
	// same normalised target, the last one wins, and the module takes its
	// change notices only after applying them all), so the sums still go
	// through every connection but only the complete one is posted.
	// Cheap when nothing changed since the last call. Audio thread.
	void plan_posts () noexcept
	{
		if (_post_plan_dirty_flag)
		{
			update_post_flags ();
		}
	}

	// Hands every destination of a connection removed since the last call to
	// fnc (int id), once each, and forgets them. Audio thread.
	template <class F>
	void flush_reposts (F fnc) noexcept
	{
		for (const int id : _repost_list)
		{
			_repost_flag_arr[id] = 0;
			fnc (id);
		}
		_repost_list.clear ();
	}

protected:
	virtual void do_setup_params () {}

private:
	static bool is_in_table (int id) noexcept { return id >= 0 && id < _id_table_size; }

	bool set_mod_entry (const ModulationConnection *cnx_ptr, int src_id, int dst_id, double amount) noexcept;
	bool set_macro_entry (const MacroConnection *cnx_ptr, int src_id, int dst_id, double amount,
	                      const WavePath &curve) noexcept;
	PostTarget resolve_target (int dst_id) const noexcept;
	// The stages only compare a connection's base cache: it starts out
	// holding a conversion, of the destination's value now.
	static void prime_base_cache (BaseCache &cache, const cr::Value &val, const ParamDescInterface &desc) noexcept;
	void mark_for_repost (int id) noexcept;
	void update_post_flags () noexcept;

	ParamMap _param_map;
	MacroSet _macro_set;
	ModulationSet _mod_set;
	ValueMap _value_map;
	OutputMap _monitor_map;
	OutputMap _mod_source_map;
	ValueMap _modulatable_map;
	OutputMap _mod_output_map;
	OutputMap _macro_output_map;
	OutputMap _macro_sum_map;

	std::vector<std::unique_ptr<cr::Value>> _value_own_list;

	// Flat copies of the maps for the audio thread, indexed by id.
	std::vector<cr::Value *> _value_arr;
	std::vector<cr::Value *> _modulatable_arr;
	std::vector<const ParamDescInterface *> _desc_arr;
	std::vector<const Output *> _mod_source_arr;
	std::vector<const Output *> _macro_output_arr;

	std::vector<std::uint8_t> _repost_flag_arr;
	std::vector<int> _repost_list;

	// For update_post_flags, by destination id: the position of the last
	// modulation and of the last macro connection reaching it, -1 for none
	// (always so between calls).
	std::vector<int> _last_mod_pos_arr;
	std::vector<int> _last_macro_pos_arr;
	// Reserved for the whole set: filling them never allocates.
	ModulationList _mod_to_mod_list;
	ModulationList _mod_to_dsp_list;
	// The destinations of both sets, each once, for process_values; valid
	// while the plan is.
	std::vector<cr::Value *> _dst_list;
	bool _post_plan_dirty_flag = true;
};
