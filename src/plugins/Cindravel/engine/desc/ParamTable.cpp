/*
 * Builds the id-sorted parameter table once, in the constructor. build appends the filter, event
 * generator and modulator entries from their descriptions, then creates and keeps the macro, curve
 * and tempo descriptions itself. find relies on that ascending order for its binary search, and
 * get_engine_desc hands out the kept descriptions.
 */
#include "engine/desc/ParamTable.h"

#include "engine/desc/CindraveDesc.h"
#include "engine/desc/EngineParamDesc.h"
#include "engine/desc/EventGeneratorDesc.h"
#include "engine/desc/LfoModuleDesc.h"
#include "engine/desc/ParamIds.h"

#include <algorithm>

// Members are constructed before the body runs, so the three owned descriptions exist when build
// reads them.
ParamTable::ParamTable ()
: _dsp_desc_uptr (std::make_unique<CindraveDesc> ())
, _evtgen_desc_uptr (std::make_unique<EventGeneratorDesc> ())
, _lfo_desc_uptr (std::make_unique<LfoModuleDesc> ())
{
	build (*_dsp_desc_uptr, *_evtgen_desc_uptr, *_lfo_desc_uptr);
}

// Leaves the owned pointers empty; the entries point into the caller's descriptions.
ParamTable::ParamTable (const CindraveDesc &dsp_desc, const EventGeneratorDesc &evtgen_desc,
                        const LfoModuleDesc &lfo_desc)
{
	build (dsp_desc, evtgen_desc, lfo_desc);
}

ParamTable::~ParamTable () = default;

void ParamTable::build (const CindraveDesc &dsp_desc, const EventGeneratorDesc &evtgen_desc,
                        const LfoModuleDesc &lfo_desc)
{
	using namespace ParamIds;

	// 11 + 2 + 592 + 8 + 1 = 614 entries, so pushing never reallocates.
	_entry_arr.reserve (_nbr_registered);
	for (int index = 0; index < _dsp_nbr; ++index)
	{
		_entry_arr.push_back (
		    { _dsp_beg + index, &dsp_desc.use_param_desc (0, index), CindraveDesc::get_default (index), true });
	}
	for (int index = 0; index < _evtgen_nbr; ++index)
	{
		_entry_arr.push_back ({ _evtgen_beg + index, &evtgen_desc.use_param_desc (0, index),
		                        EventGeneratorDesc::get_default (index), false });
	}
	for (int m = 0; m < _nbr_mod; ++m)
	{
		for (int k = 0; k < _mod_nbr_param; ++k)
		{
			_entry_arr.push_back ({ mod_id (m, k), &lfo_desc.use_param_desc (0, m * _mod_nbr_param + k),
			                        LfoModuleDesc::get_default (k), true });
		}
	}
	for (int k = 0; k < _nbr_macro; ++k)
	{
		// The entry keeps a raw pointer, and the shared pointer kept here holds the description
		// alive. Growing this vector moves only the shared pointers, not the descriptions.
		_engine_desc_arr.emplace_back (macro_val_id (k), EngineParamDesc::make_macro (k + 1));
		_entry_arr.push_back (
		    { macro_val_id (k), _engine_desc_arr.back ().second.get (), EngineParamDesc::_macro_default, false });
		_engine_desc_arr.emplace_back (macro_curve_id (k), EngineParamDesc::make_macro_curve (k + 1));
		_entry_arr.push_back ({ macro_curve_id (k), _engine_desc_arr.back ().second.get (),
		                        EngineParamDesc::_macro_curve_default, false });
	}
	_engine_desc_arr.emplace_back (_tempo, EngineParamDesc::make_tempo ());
	_entry_arr.push_back ({ _tempo, _engine_desc_arr.back ().second.get (), EngineParamDesc::_tempo_default, false });
}

const ParamTable::Entry *ParamTable::find (int id) const noexcept
{
	// Example: id 11 lands on the entry for 12, so the id check fails and the result is nullptr;
	// id 620 reaches the end.
	const auto it =
	    std::lower_bound (_entry_arr.begin (), _entry_arr.end (), id, [] (const Entry &e, int i) { return e.id < i; });

	return (it != _entry_arr.end () && it->id == id) ? &*it : nullptr;
}

std::shared_ptr<ParamDescInterface> ParamTable::get_engine_desc (int id) const noexcept
{
	// A linear search over the nine kept descriptions; any module id gives nullptr.
	for (const auto &p : _engine_desc_arr)
	{
		if (p.first == id)
		{
			return p.second;
		}
	}

	return nullptr;
}
