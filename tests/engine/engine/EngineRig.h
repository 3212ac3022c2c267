#pragma once

#include "engine/PluginEngine.h"
#include "engine/connect/MacroConnection.h"
#include "engine/connect/ModulationConnection.h"
#include "engine/desc/CindraveDesc.h"
#include "engine/desc/LfoModuleDesc.h"
#include "engine/desc/ParamIds.h"
#include "engine/graph/Value.h"

#include <algorithm>
#include <cstdint>
#include <vector>

// A parameter change as the host binding makes it: the value is set and the
// native value posted to the module that owns the id.
inline void set_engine_param (PluginEngine &engine, int id, double nat) noexcept
{
	engine.find_value (id)->set_val (nat);
	engine.post_param (id, nat);
}

// The heaviest patch: 16 bands with a band delay, POST saturation, all eight
// modulators on different waveforms, each connected to a parameter, and
// optionally the four macros connected with every curve type.
class HeavyPatch
{
public:
	void apply (PluginEngine &engine, bool macro_flag)
	{
		set_engine_param (engine, CindraveDesc::Param_BAND_COUNT, 16);
		set_engine_param (engine, CindraveDesc::Param_BAND_DELAY, 20);
		set_engine_param (engine, CindraveDesc::Param_ROUTING, CindraveDesc::Routing_POST);
		set_engine_param (engine, CindraveDesc::Param_DISTO_GAIN, 4);
		set_engine_param (engine, CindraveDesc::Param_BAND_WIDTH, 1.5);

		const int wave_arr[8] = { 0, 1, 3, 7, 8, 10, 11, 12 };
		const int dst_arr[8] = { CindraveDesc::Param_CUTOFF,
			                     CindraveDesc::Param_BAND_DELAY,
			                     CindraveDesc::Param_BAND_WIDTH,
			                     CindraveDesc::Param_RESO,
			                     CindraveDesc::Param_TONE,
			                     CindraveDesc::Param_DISTO_GAIN,
			                     ParamIds::mod_id (1, LfoModuleDesc::Param_PERIOD_S),
			                     ParamIds::mod_id (2, LfoModuleDesc::Param_LFO_GAIN) };
		for (int m = 0; m < 8; ++m)
		{
			set_engine_param (engine, ParamIds::mod_id (m, LfoModuleDesc::Param_WAVEFORM), wave_arr[m]);
			set_engine_param (engine, ParamIds::mod_id (m, LfoModuleDesc::Param_PERIOD_S), 0.1 + 0.07 * m);
			_mod_arr[m] = { ParamIds::mod_id (m, 0), dst_arr[m], 0.3 + 0.05 * m };
			engine.add_modulation_connection (&_mod_arr[m]);
		}

		if (macro_flag)
		{
			const int macro_dst_arr[4] = { CindraveDesc::Param_CUTOFF, CindraveDesc::Param_TONE,
				                           ParamIds::mod_id (0, LfoModuleDesc::Param_PERIOD_S),
				                           ParamIds::mod_id (3, LfoModuleDesc::Param_SMOOTH) };
			for (int k = 0; k < 4; ++k)
			{
				const int src = ParamIds::macro_val_id (k);
				engine.find_value (src)->set_val (0.3 + 0.2 * k);
				_macro_arr[k].src_id = src;
				_macro_arr[k].dst_id = macro_dst_arr[k];
				_macro_arr[k].amount = 0.5 - 0.25 * k;
				_macro_arr[k].curve = { k + 1, 0.1, 0.9 };
				engine.add_macro_connection (&_macro_arr[k]);
			}
		}
	}

	ModulationConnection _mod_arr[8];
	MacroConnection _macro_arr[4];
};

// A prepared engine with a host-side buffer, driven the way the host
// binding drives it: a parameter change sets the value and posts it.
class EngineRig
{
public:
	static constexpr int _max_block = 256;

	EngineRig (int nbr_in, int nbr_out, double sample_freq, int buf_len = 4096)
	: _nbr_chn (std::max (nbr_in, nbr_out))
	, _chn_storage (_nbr_chn, std::vector<float> (buf_len, 0.f))
	{
		for (auto &chn : _chn_storage)
		{
			_chn_ptr_arr.push_back (chn.data ());
		}
		int latency = -1;
		_engine.prepare (nbr_in, nbr_out, sample_freq, _max_block, latency);
		_latency = latency;
	}

	void set_param (int id, double nat) { set_engine_param (_engine, id, nat); }

	// Renders nbr_spl frames from the start of the buffer, in place.
	void render (int nbr_spl, bool clear_flag = false)
	{
		HostBuffer buf{ _chn_ptr_arr.data (), _nbr_chn, clear_flag };
		_engine.render_block (buf, nbr_spl);
	}

	float *chn (int c) { return _chn_storage[c].data (); }

	PluginEngine _engine;
	int _nbr_chn;
	int _latency = -1;
	std::vector<std::vector<float>> _chn_storage;
	std::vector<float *> _chn_ptr_arr;
};

// Deterministic white noise in -amp ... amp.
class NoiseGen
{
public:
	float operator() (float amp)
	{
		_state = _state * 1664525u + 1013904223u;
		return amp * (float (_state >> 8) * (2.f / 16777216.f) - 1.f);
	}

private:
	std::uint32_t _state = 12345;
};
