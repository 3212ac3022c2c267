#pragma once

#include "engine/param/ParamDescInterface.h"

#include <memory>
#include <vector>

class CindraveDesc;
class EventGeneratorDesc;
class LfoModuleDesc;

// Every registered parameter id in ascending order with its description and
// native default: the one list from which the registry, the host parameters
// and the tests take the parameter table. The module descriptions are
// either the caller's (which must outlive the table) or the table's own; the
// tempo, macro and curve descriptions are always the table's.
class ParamTable
{
public:
	struct Entry
	{
		int id = -1;
		const ParamDescInterface *desc_ptr = nullptr;
		double def = 0;
		bool mod_flag = false; // connections may target it
	};

	ParamTable ();
	ParamTable (const CindraveDesc &dsp_desc, const EventGeneratorDesc &evtgen_desc, const LfoModuleDesc &lfo_desc);
	~ParamTable ();
	ParamTable (const ParamTable &other) = delete;
	ParamTable &operator= (const ParamTable &other) = delete;

	int get_nbr_entries () const noexcept { return int (_entry_arr.size ()); }
	const Entry &use_entry (int pos) const noexcept { return _entry_arr[pos]; }

	// nullptr when the id is not registered.
	const Entry *find (int id) const noexcept;

	// The engine-owned descriptions, for the registry to keep alive.
	std::shared_ptr<ParamDescInterface> get_engine_desc (int id) const noexcept;

private:
	void build (const CindraveDesc &dsp_desc, const EventGeneratorDesc &evtgen_desc, const LfoModuleDesc &lfo_desc);

	std::unique_ptr<CindraveDesc> _dsp_desc_uptr;
	std::unique_ptr<EventGeneratorDesc> _evtgen_desc_uptr;
	std::unique_ptr<LfoModuleDesc> _lfo_desc_uptr;
	std::vector<std::pair<int, std::shared_ptr<ParamDescInterface>>> _engine_desc_arr;
	std::vector<Entry> _entry_arr;
};
