#pragma once

// The parameter id layout: the keys of the engine's registry, of patches and
// of the host parameters. 614 ids are registered; 11, 14, 609, 612, 615 and
// 618 are not.
namespace ParamIds
{

// Filter module: ids 0 ... 10, index = id.
constexpr int _dsp_beg = 0;
constexpr int _dsp_nbr = 11;

constexpr int dsp_id (int index) noexcept
{
	return _dsp_beg + index;
}

// Event generator: ids 12 ... 13, index = id - 12.
constexpr int _evtgen_beg = 12;
constexpr int _evtgen_nbr = 2;

constexpr int evtgen_id (int index) noexcept
{
	return _evtgen_beg + index;
}

// Modulator m (0 ... 7), entry k (0 ... 73): id 15 + 74 m + k, index in the
// shared modulator description 74 m + k = id - 15.
constexpr int _mod_beg = 15;
constexpr int _mod_nbr_param = 74;
constexpr int _nbr_mod = 8;
constexpr int _mod_end = _mod_beg + _mod_nbr_param * _nbr_mod; // 607, first id after

// Macro k (0 ... 3): value at 607 + 3 k, curve type at 608 + 3 k; 609 + 3 k
// is not registered but names the editor's curve-range slider of macro k.
constexpr int _macro_beg = 607;
constexpr int _macro_stride = 3;
constexpr int _nbr_macro = 4;

constexpr int _tempo = 619;

constexpr int _nbr_registered = 614;

// Tables indexed by id cover 0 ... _tempo.
constexpr int _id_table_size = _tempo + 1;

// Ids below the modulators (the filter and the event generator) reach the
// engine through their host parameter; the others are set directly.
constexpr int _host_road_end = _mod_beg;

constexpr bool is_host_road (int id) noexcept
{
	return id >= 0 && id < _host_road_end;
}

constexpr int mod_id (int m, int k) noexcept
{
	return _mod_beg + _mod_nbr_param * m + k;
}
constexpr int macro_val_id (int k) noexcept
{
	return _macro_beg + _macro_stride * k;
}
constexpr int macro_curve_id (int k) noexcept
{
	return macro_val_id (k) + 1;
}
constexpr int macro_range_id (int k) noexcept
{
	return macro_val_id (k) + 2;
}

// Entry k of the modulator whose first id is base_id.
constexpr int mod_entry_id (int base_id, int k) noexcept
{
	return base_id + k;
}

// A modulation connection's source is its modulator's first id, a macro
// connection's the macro's value id.
constexpr int mod_source_id (int m) noexcept
{
	return mod_id (m, 0);
}
constexpr int macro_source_id (int k) noexcept
{
	return macro_val_id (k);
}

constexpr bool is_dsp (int id) noexcept
{
	return id >= _dsp_beg && id < _dsp_beg + _dsp_nbr;
}
constexpr bool is_evtgen (int id) noexcept
{
	return id >= _evtgen_beg && id < _evtgen_beg + _evtgen_nbr;
}
constexpr bool is_mod (int id) noexcept
{
	return id >= _mod_beg && id < _mod_end;
}
constexpr bool is_macro_val (int id) noexcept
{
	return id >= _macro_beg && id < _macro_beg + _macro_stride * _nbr_macro && (id - _macro_beg) % _macro_stride == 0;
}
constexpr bool is_macro_curve (int id) noexcept
{
	return id > _macro_beg && id < _macro_beg + _macro_stride * _nbr_macro && (id - _macro_beg) % _macro_stride == 1;
}

// The engine's monitor outputs of a modulator, by its first id: its value
// (output 0) under that id, its LFO phase (output 1) 15 ids above.
constexpr int _mod_phase_monitor_ofs = 15;

constexpr int mod_value_monitor_id (int base_id) noexcept
{
	return base_id;
}
constexpr int mod_phase_monitor_id (int base_id) noexcept
{
	return base_id + _mod_phase_monitor_ofs;
}

// For a modulator id: which modulator (0 ... 7) and which entry (0 ... 73).
constexpr int mod_index_of (int id) noexcept
{
	return (id - _mod_beg) / _mod_nbr_param;
}
constexpr int mod_entry_of (int id) noexcept
{
	return (id - _mod_beg) % _mod_nbr_param;
}

constexpr bool is_macro_range (int id) noexcept
{
	return id > _macro_beg && id < _macro_beg + _macro_stride * _nbr_macro && (id - _macro_beg) % _macro_stride == 2;
}

constexpr bool is_mod_source (int id) noexcept
{
	return is_mod (id) && mod_entry_of (id) == 0;
}
constexpr bool is_macro_source (int id) noexcept
{
	return is_macro_val (id);
}

// For a macro value, curve or range id: which macro (0 ... 3).
constexpr int macro_index_of (int id) noexcept
{
	return (id - _macro_beg) / _macro_stride;
}

// The index an id takes in its owner's description and event list. The
// eight modulators share one description: 74 m + k.
constexpr int dsp_index_of (int id) noexcept
{
	return id - _dsp_beg;
}
constexpr int evtgen_index_of (int id) noexcept
{
	return id - _evtgen_beg;
}
constexpr int mod_param_index_of (int id) noexcept
{
	return id - _mod_beg;
}
constexpr int mod_param_index (int m, int k) noexcept
{
	return mod_param_index_of (mod_id (m, k));
}
constexpr int _mod_nbr_param_all = _mod_nbr_param * _nbr_mod;

// A tempo-syncable time takes three consecutive ids: the time in seconds,
// the same time in beats, and its "Time\nTempo" switch.
constexpr int time_beat_id (int time_id) noexcept
{
	return time_id + 1;
}
constexpr int time_switch_id (int time_id) noexcept
{
	return time_id + 2;
}
constexpr int beat_time_id (int beat_id) noexcept
{
	return beat_id - 1;
}
constexpr int beat_switch_id (int beat_id) noexcept
{
	return beat_id + 1;
}

// The value two ids above a beat value, which the beat value's host
// parameter keeps beside it. It is no tempo switch (that is
// beat_switch_id): the next entry of the modulator.
constexpr int beat_companion_id (int beat_id) noexcept
{
	return beat_id + 2;
}

// Who takes a parameter's changes. The filter, the event generator and the
// modulators take them as events; the macro values, their curves and the
// tempo stay with the engine, which reads them from their values; nobody
// owns an id that is not registered.
enum class Owner
{
	DSP,
	EVTGEN,
	MOD,
	ENGINE,
	NONE
};

constexpr Owner owner_of (int id) noexcept
{
	if (is_dsp (id))
	{
		return Owner::DSP;
	}
	if (is_evtgen (id))
	{
		return Owner::EVTGEN;
	}
	if (is_mod (id))
	{
		return Owner::MOD;
	}
	if (is_macro_val (id) || is_macro_curve (id) || id == _tempo)
	{
		return Owner::ENGINE;
	}
	return Owner::NONE;
}

// Ids that modulation and macro connections may target.
constexpr bool is_modulatable (int id) noexcept
{
	return is_dsp (id) || is_mod (id);
}

constexpr bool is_registered (int id) noexcept
{
	return owner_of (id) != Owner::NONE;
}

} // namespace ParamIds
