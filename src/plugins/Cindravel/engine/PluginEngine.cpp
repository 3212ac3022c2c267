#include "engine/PluginEngine.h"
#include "engine/desc/EngineParamDesc.h"
#include "engine/graph/Value.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

PluginEngine::PluginEngine ()
: _router (*this)
{
	_mod_list.reserve (_nbr_modulators);
	setup_params ();
}

PluginEngine::~PluginEngine ()
{
	clear_macro_connections ();
	clear_modulation_connections ();
}

void PluginEngine::do_setup_params ()
{
	// Tempo
	{
		auto desc_sptr = EngineParamDesc::make_tempo ();
		add_param (ParamIds::_tempo, { ParamIds::_tempo, EngineParamDesc::_tempo_default, desc_sptr.get () });
		_own_desc_list.push_back (desc_sptr);
	}

	// Event generator: the defaults its constructor set
	const ParamStateSet &evtgen_set = _evtgen.use_state_set ();
	for (int id = ParamIds::_evtgen_beg; ParamIds::is_evtgen (id); ++id)
	{
		const int index = ParamIds::evtgen_index_of (id);
		add_param (id, { id, evtgen_set.get_nat_target (index), evtgen_set.use_state (index).use_desc () });
	}

	// Filter
	const ParamStateSet &dsp_set = _dsp.use_state_set ();
	for (int id = ParamIds::_dsp_beg; ParamIds::is_dsp (id); ++id)
	{
		const int index = ParamIds::dsp_index_of (id);
		add_modulatable_param (id, { id, dsp_set.get_nat_target (index), dsp_set.use_state (index).use_desc () });
	}

	// Modulators: each one sizes the shared set and enters its defaults and
	// outputs as it is built.
	for (int m = 0; m < _nbr_modulators; ++m)
	{
		_mod_list.push_back (std::make_unique<PluginModulator> (*this, m));
		for (int k = 0; k < ParamIds::_mod_nbr_param; ++k)
		{
			const int id = ParamIds::mod_id (m, k);
			const int index = ParamIds::mod_param_index_of (id);
			add_modulatable_param (
			    id, { id, _mod_state_set.get_nat_target (index), _mod_state_set.use_state (index).use_desc () });
		}
	}

	// Macros: value, its output as a macro source, curve type
	for (int k = 0; k < ParamIds::_nbr_macro; ++k)
	{
		const int val_id = ParamIds::macro_val_id (k);
		const int curve_id = ParamIds::macro_curve_id (k);
		auto val_desc_sptr = EngineParamDesc::make_macro (k + 1);
		auto curve_desc_sptr = EngineParamDesc::make_macro_curve (k + 1);
		cr::Value &val = add_param (val_id, { val_id, EngineParamDesc::_macro_default, val_desc_sptr.get () });
		add_macro_output (val_id, *val.get_output (0));
		add_param (curve_id, { curve_id, EngineParamDesc::_macro_curve_default, curve_desc_sptr.get () });
		_own_desc_list.push_back (val_desc_sptr);
		_own_desc_list.push_back (curve_desc_sptr);
	}
}

void PluginEngine::do_register_monitor_output (int id, const Output &output)
{
	add_monitor_output (id, output);
}

void PluginEngine::do_register_mod_source (int id, const Output &output)
{
	add_mod_source (id, output);
}

void PluginEngine::prepare (int nbr_in, int nbr_out, double sample_freq, int max_block_size, int &latency)
{
	nbr_in = std::max (1, std::min (nbr_in, 2));
	nbr_out = std::max (1, std::min (nbr_out, 2));
	max_block_size = std::max (1, std::min (max_block_size, _max_block_size));

	_router.clear_event_lists ();
	_max_block = max_block_size;

	_evtgen.reset (sample_freq, max_block_size, latency);
	_dsp.reset (sample_freq, max_block_size, latency);
	_dsp.set_stereo (nbr_in == 2, nbr_out == 2);
	for (auto &mod_uptr : _mod_list)
	{
		mod_uptr->reset (sample_freq, max_block_size, latency);
	}

	// One buffer per input pin and per output pin of the filter, each padded
	// to a multiple of 4 floats and 16-byte aligned for the mixing routines.
	int pin_i = 0;
	int pin_o = 0;
	int pin_s = 0;
	_dsp.use_desc ().get_nbr_io (pin_i, pin_o, pin_s);
	const int nbr_buf_in = std::min (nbr_in * pin_i, _max_nbr_buf);
	const int nbr_buf_out = std::min (nbr_out * pin_o, _max_nbr_buf);
	const int nbr_buf = nbr_buf_in + nbr_buf_out;
	_buf_blocks.make (nbr_buf, max_block_size);
	_in_ptr_arr.fill (nullptr);
	_out_ptr_arr.fill (nullptr);
	for (int b = 0; b < nbr_buf; ++b)
	{
		float *buf_ptr = _buf_blocks.use_block (b);
		if (b < nbr_buf_in)
		{
			_in_ptr_arr[b] = buf_ptr;
		}
		else
		{
			_out_ptr_arr[b - nbr_buf_in] = buf_ptr;
		}
	}
	_nbr_in = nbr_buf_in;
	_nbr_out = nbr_buf_out;

	for (ParamEventList *list_ptr : { &_router.use_dsp_list (), &_router.use_evtgen_list () })
	{
		ProcInfo &proc = list_ptr->use_proc_info ();
		proc.src_arr = _in_ptr_arr.data ();
		proc.dst_arr = _out_ptr_arr.data ();
		proc.sc_arr = nullptr;
		proc.nbr_chn_in = _nbr_in;
		proc.nbr_chn_out = _nbr_out;
		proc.flags = 0;
		proc.nbr_spl = 0;
	}

	// The modulators hear the second buffer: input 1 with a stereo input,
	// output 0 with a mono one.
	_mod_buf_ptr_arr[0] = _buf_blocks.use_block (1);
	ProcInfo &mod_proc = _router.use_modulator_list ().use_proc_info ();
	mod_proc.src_arr = _mod_buf_ptr_arr.data ();
	mod_proc.dst_arr = _mod_buf_ptr_arr.data ();
	mod_proc.sc_arr = nullptr;
	mod_proc.nbr_chn_in = 1;
	mod_proc.nbr_chn_out = 1;
	mod_proc.flags = 0;
	mod_proc.nbr_spl = 0;

	for (auto &level : _level_arr)
	{
		level.store (0, std::memory_order_relaxed);
	}
}

void PluginEngine::set_position (std::uint32_t pos) noexcept
{
	for (auto &mod_uptr : _mod_list)
	{
		mod_uptr->set_position (pos);
	}
}

void PluginEngine::apply_macros () noexcept
{
	_router.apply_macros ();
}

void PluginEngine::process_modulation (const float *const chn_arr[], int nbr_chn, int nbr_spl, int pos) noexcept
{
	nbr_spl = std::max (0, std::min (nbr_spl, _max_block));
	const int nbr_copy = std::min (nbr_chn, _nbr_in);
	for (int chn = 0; chn < nbr_copy; ++chn)
	{
		std::memcpy (_in_ptr_arr[chn], chn_arr[chn] + pos, sizeof (float) * nbr_spl);
	}

	ProcInfo &evtgen_proc = _router.use_evtgen_list ().use_proc_info ();
	evtgen_proc.nbr_spl = nbr_spl;
	_evtgen.process_block (evtgen_proc);

	_router.apply_modulations_to_modulators ();

	ProcInfo &mod_proc = _router.use_modulator_list ().use_proc_info ();
	mod_proc.nbr_spl = nbr_spl;
	for (auto &mod_uptr : _mod_list)
	{
		mod_uptr->process_block (mod_proc);
	}

	_router.apply_modulations_to_dsp ();
}

void PluginEngine::process_dsp (HostBuffer &buf, int nbr_chn, int nbr_spl, int pos) noexcept
{
	nbr_spl = std::max (0, std::min (nbr_spl, _max_block));
	ProcInfo &dsp_proc = _router.use_dsp_list ().use_proc_info ();
	dsp_proc.nbr_spl = nbr_spl;

	const int nbr_in = std::min (nbr_chn, _nbr_in);
	for (int chn = 0; chn < _nbr_in; ++chn)
	{
		float level = 0;
		if (chn < nbr_in && chn < buf.nbr_chn)
		{
			const float *src_ptr = buf.chn_arr[chn] + pos;
			if (! buf.clear_flag)
			{
				level = compute_rms (src_ptr, nbr_spl);
			}
			std::memcpy (_in_ptr_arr[chn], src_ptr, sizeof (float) * nbr_spl);
		}
		else
		{
			std::fill (_in_ptr_arr[chn], _in_ptr_arr[chn] + nbr_spl, 0.f);
		}
		set_level (Dir_IN, chn, level);
	}

	_dsp.process_block (dsp_proc);
	_router.clear_event_lists ();

	const int nbr_out = std::min (nbr_chn, _nbr_out);
	for (int chn = 0; chn < _nbr_out; ++chn)
	{
		float level = 0;
		if (chn < nbr_out && chn < buf.nbr_chn)
		{
			float *dst_ptr = buf.chn_arr[chn] + pos;
			buf.clear_flag = false;
			std::memcpy (dst_ptr, _out_ptr_arr[chn], sizeof (float) * nbr_spl);
			level = compute_rms (dst_ptr, nbr_spl);
		}
		set_level (Dir_OUT, chn, level);
	}
}

void PluginEngine::render_block (HostBuffer &buf, int nbr_spl) noexcept
{
	const int nbr_chn = std::min (std::max (_nbr_in, _nbr_out), buf.nbr_chn);
	render_block (buf, nbr_chn, nbr_spl, [] (int, int) noexcept {});
}

float PluginEngine::get_level (int dir, int chn) const noexcept
{
	if (dir < Dir_IN || dir > Dir_OUT || chn < 0 || chn > 1)
	{
		return 0;
	}
	return _level_arr[dir * 2 + chn].load (std::memory_order_relaxed);
}

void PluginEngine::set_level (int dir, int chn, float val) noexcept
{
	if (chn >= 0 && chn <= 1)
	{
		_level_arr[dir * 2 + chn].store (val, std::memory_order_relaxed);
	}
}

float PluginEngine::compute_rms (const float src_ptr[], int nbr_spl) noexcept
{
	if (nbr_spl < 1)
	{
		return 0;
	}
	// Four running sums let the additions overlap.
	double sum[4] = { 0, 0, 0, 0 };
	int pos = 0;
	for (; pos + 4 <= nbr_spl; pos += 4)
	{
		for (int k = 0; k < 4; ++k)
		{
			const double x = src_ptr[pos + k];
			sum[k] += x * x;
		}
	}
	for (; pos < nbr_spl; ++pos)
	{
		const double x = src_ptr[pos];
		sum[0] += x * x;
	}
	return float (std::sqrt (((sum[0] + sum[1]) + (sum[2] + sum[3])) / nbr_spl));
}
