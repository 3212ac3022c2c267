#pragma once

#include "engine/ParamEventList.h"
#include "engine/connect/ConnectionEntry.h"
#include "engine/desc/ParamIds.h"

#include <cstring>
#include <vector>

class ParamDescInterface;
class ParamStateSet;

class PluginModule;

// Turns posted values and the connections' offsets into parameter events for
// the three module classes that own ids (ParamIds::owner_of): the filter,
// the event generator and the modulators (one list for all eight), each
// event indexed as the id is in its owner's description. Audio thread;
// nothing here allocates or locks.
class ParamRouter
{
public:
	// Room for every index once and some more: a whole patch fits in one
	// sub-block. Beyond that a list folds repeated indexes instead of
	// growing (only the last event of an index ever mattered), so a larger
	// list would only cost memory in every instance.
	static constexpr int _dsp_capacity = 64;
	static constexpr int _evtgen_capacity = 16;
	static constexpr int _mod_capacity = 1024;

	explicit ParamRouter (PluginModule &registry);
	ParamRouter (const ParamRouter &other) = delete;
	ParamRouter &operator= (const ParamRouter &other) = delete;

	// Clamp the native value to the id's range and append it, normalised,
	// to the owning module's list. Ids outside the module's range are
	// ignored.
	void post_dsp_param (int id, double nat) noexcept;
	void post_evtgen_param (int id, double nat) noexcept;
	void post_modulator_param (int id, double nat) noexcept;

	// Posts to whichever module owns the id (ParamIds::owner_of); ids no
	// module owns (the macros, their curves, the tempo, unregistered ids)
	// are ignored.
	void post_param (int id, double nat) noexcept;

	// Posts the base value of every destination whose connection was removed
	// since the last call, so it does not keep its last modulated value.
	// Connections still on it post later in the same sub-block and win.
	void post_removed_destinations () noexcept;

	// Adds every macro connection's shaped offset into its destination's
	// macro sum and posts base + macro sum, once per destination, unless a
	// modulation connection posts the destination later in the sub-block
	// (PluginModule::plan_posts).
	void apply_macros () noexcept;

	// Adds every modulation connection onto the modulators or onto the
	// filter into its destination's modulation sum, within -1 ... 1, and
	// posts the complete value, once per destination.
	void apply_modulations_to_modulators () noexcept;
	void apply_modulations_to_dsp () noexcept;

	void clear_event_lists () noexcept;

	// A connection's post goes to desc's native value, clamped to the
	// target's range, and back: float (g (clamp (f (nrm)))). For a
	// continuous map whose round trip error is bounded far below a float's
	// half step, that is float (nrm) wherever nrm is not near a float
	// rounding boundary and the clamp does not bite. find_shortcut sets the
	// range of sums where that holds for dst (taken from desc: its
	// nat_min and nat_max must be desc's own), or leaves it empty; once per
	// connection, when the registry enters it.
	static void find_shortcut (PostTarget &dst, const ParamDescInterface &desc) noexcept;
	// True when conv_round_trip may give float (nrm) without converting.
	static bool takes_shortcut (const PostTarget &dst, double nrm) noexcept;
	// The posted value: float (nrm) where takes_shortcut says so, otherwise
	// the full round trip; the same bits either way.
	static float conv_round_trip (const PostTarget &dst, const ParamDescInterface &desc, double nrm) noexcept;
	static float conv_round_trip_full (const PostTarget &dst, const ParamDescInterface &desc, double nrm) noexcept;

	// The filter's states, for sets that would only tell them again
	// (nullptr: every set is posted). Before processing starts.
	void set_dsp_state_set (ParamStateSet *state_set_ptr) noexcept { _dsp_state_set_ptr = state_set_ptr; }

	ParamEventList &use_dsp_list () noexcept { return _dsp_list; }
	ParamEventList &use_evtgen_list () noexcept { return _evtgen_list; }
	ParamEventList &use_modulator_list () noexcept { return _mod_list; }
	const ParamEventList &use_dsp_list () const noexcept { return _dsp_list; }
	const ParamEventList &use_evtgen_list () const noexcept { return _evtgen_list; }
	const ParamEventList &use_modulator_list () const noexcept { return _mod_list; }

private:
	// The list of the module that takes an owner's events; nullptr for the
	// owners that take none.
	ParamEventList *use_list (ParamIds::Owner owner) noexcept;
	void post (ParamEventList &list, int id, int index, double nat) noexcept;
	// As post (list, id, index, desc.conv_nrm_to_nat (nrm)) for the
	// connection's destination, remembered in the poster's cache.
	void post_nrm (PostCache &cache, ParamEventList &list, const PostTarget &dst, const ParamDescInterface &desc,
	               double nrm) noexcept;
	// Descriptions are immutable, so the same sum through the same one
	// gives the same bits (the sum's bits are compared, as for the base).
	static bool is_cached (const PostCache &cache, double nrm) noexcept
	{
		return std::memcmp (&cache.nrm, &nrm, sizeof (nrm)) == 0;
	}
	bool tell_held_dsp_state (int index, float val, int nbr_earlier) noexcept;
	// The cache's value for a new sum.
	static void convert_post (PostCache &cache, const PostTarget &dst, const ParamDescInterface &desc,
	                          double nrm) noexcept;
	static double conv_base_to_nrm (BaseCache &cache, const ParamDescInterface &desc, double nat) noexcept;

	PluginModule &_registry;
	ParamEventList _dsp_list;
	ParamEventList _evtgen_list;
	ParamEventList _mod_list;
	ParamStateSet *_dsp_state_set_ptr = nullptr;
};
