#include "engine/PluginEngine.h"
#include "engine/desc/EngineParamDesc.h"
#include "engine/graph/Value.h"
#include "engine/module/ParamEvent.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

namespace
{

// A shared-set index as the modulator and its parameter: the engine looks
// them up for every modulator event of every sub-block, and a table spares
// it the divisions.
struct ModSlot
{
	std::uint8_t m;
	std::uint8_t k;
};
static_assert (ParamIds::_nbr_mod <= 256 && ParamIds::_mod_nbr_param <= 256, "");

constexpr std::array<ModSlot, ParamIds::_mod_nbr_param_all> make_mod_slots () noexcept
{
	std::array<ModSlot, ParamIds::_mod_nbr_param_all> slot_arr{};
	for (int index = 0; index < ParamIds::_mod_nbr_param_all; ++index)
	{
		const int id = ParamIds::_mod_beg + index;
		slot_arr[std::size_t (index)] = { std::uint8_t (ParamIds::mod_index_of (id)),
			                              std::uint8_t (ParamIds::mod_entry_of (id)) };
	}
	return slot_arr;
}

constexpr std::array<ModSlot, ParamIds::_mod_nbr_param_all> mod_slot_arr = make_mod_slots ();

} // namespace

PluginEngine::PluginEngine ()
: _router (*this)
, _repeat_flag_arr (ParamIds::_mod_nbr_param_all, 0)
{
	_mod_list.reserve (_nbr_modulators);
	setup_params ();
	_router.set_dsp_state_set (&_dsp.use_state_set ());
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
	_waveform_changed_flag = true;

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
	_quiet_mod_proc = mod_proc;
	_quiet_mod_proc.evt_arr = nullptr;
	_quiet_mod_proc.nbr_evt = 0;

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
	_in_copy_src = chn_arr;
	_in_copy_pos = pos;
	_in_copy_len = nbr_spl;
	_in_copy_nbr_chn = copy_input (chn_arr, nbr_chn, nbr_spl, pos);
	run_modulation (nbr_spl);
}

void PluginEngine::process_dsp (HostBuffer &buf, int nbr_chn, int nbr_spl, int pos) noexcept
{
	nbr_spl = std::max (0, std::min (nbr_spl, _max_block));
	// The modulation stage copied this slice already.
	const int nbr_copied =
	    (_in_copy_src == buf.chn_arr && _in_copy_pos == pos && _in_copy_len == nbr_spl) ? _in_copy_nbr_chn : 0;
	_in_copy_src = nullptr;
	run_dsp (buf, nbr_chn, nbr_spl, pos, nbr_copied);
}

// Stages 2 and 3 of one slice, as process_modulation and process_dsp run
// them: the slice is known to be the same, so it is neither remembered nor
// compared.
void PluginEngine::run_stages (HostBuffer &buf, int nbr_chn, int nbr_spl, int pos) noexcept
{
	nbr_spl = std::max (0, std::min (nbr_spl, _max_block));
	_in_copy_src = nullptr;
	const int nbr_copied = copy_input (buf.chn_arr, nbr_chn, nbr_spl, pos);
	run_modulation (nbr_spl);
	run_dsp (buf, nbr_chn, nbr_spl, pos, nbr_copied);
}

int PluginEngine::copy_input (const float *const chn_arr[], int nbr_chn, int nbr_spl, int pos) noexcept
{
	const int nbr_copy = std::min (nbr_chn, _nbr_in);
	for (int chn = 0; chn < nbr_copy; ++chn)
	{
		std::memcpy (_in_ptr_arr[chn], chn_arr[chn] + pos, sizeof (float) * nbr_spl);
	}
	return nbr_copy;
}

void PluginEngine::run_modulation (int nbr_spl) noexcept
{
	_router.apply_modulations_to_modulators ();

	ProcInfo &mod_proc = _router.use_modulator_list ().use_proc_info ();
	mod_proc.nbr_spl = nbr_spl;
	const bool applied_flag = apply_modulator_events (mod_proc);

	// The onsets matter only while some modulator plays its ADSR, with the
	// waveforms this sub-block's events select (unknown yet when the
	// modulators apply the events themselves). The event generator reads
	// nothing the modulators or the connections write.
	if (! applied_flag)
	{
		_evtgen.set_detection (true);
		_waveform_changed_flag = true;
	}
	else if (_waveform_changed_flag)
	{
		bool onset_flag = false;
		for (const auto &mod_uptr : _mod_list)
		{
			onset_flag = onset_flag || (mod_uptr->get_next_waveform () == LfoModuleDesc::Waveform_ADSR);
		}
		_evtgen.set_detection (onset_flag);
		_waveform_changed_flag = false;
	}
	ProcInfo &evtgen_proc = _router.use_evtgen_list ().use_proc_info ();
	evtgen_proc.nbr_spl = nbr_spl;
	_evtgen.process_block (evtgen_proc);

	if (applied_flag)
	{
		_quiet_mod_proc.nbr_spl = nbr_spl;
		if (_mod_state_set.is_settled ())
		{
			for (auto &mod_uptr : _mod_list)
			{
				mod_uptr->process_block_settled (_quiet_mod_proc);
			}
		}
		else
		{
			for (auto &mod_uptr : _mod_list)
			{
				mod_uptr->process_block (_quiet_mod_proc);
			}
		}
		// The modulators and envelopes after each modulator's update told
		// its groups of the events again, and it read them again at its
		// next update: so it still does. A repeat left out was not told, and
		// is not told again either.
		for (int evt_idx = 0; evt_idx < mod_proc.nbr_evt; ++evt_idx)
		{
			const int index = mod_proc.evt_arr[evt_idx]->index;
			if (_repeat_flag_arr[std::size_t (index)] != 0)
			{
				_repeat_flag_arr[std::size_t (index)] = 0;
			}
			else
			{
				_mod_state_set.notify (index);
			}
		}
	}
	else
	{
		for (auto &mod_uptr : _mod_list)
		{
			mod_uptr->process_block (mod_proc);
		}
	}

	_router.apply_modulations_to_dsp ();
}

// Each of the eight modulators and their sixteen envelopes applies every
// modulator event to the shared set and ticks it, and only the first of
// those 24 rounds changes anything: one round here does the same, and the
// modules then find nothing left to apply. Events other than plain sets
// (requests) leave the modules to it.
bool PluginEngine::apply_modulator_events (const ProcInfo &proc) noexcept
{
	// The list holds indexes of the shared set only.
	int nbr_evt_arr[_nbr_modulators] = {};
	for (int evt_idx = 0; evt_idx < proc.nbr_evt; ++evt_idx)
	{
		const ParamEvent &evt = *proc.evt_arr[evt_idx];
		if (evt.type != ParamEvent::Type_SET_PARAM)
		{
			return false;
		}
		++nbr_evt_arr[mod_slot_arr[std::size_t (evt.index)].m];
	}
	for (int evt_idx = 0; evt_idx < proc.nbr_evt; ++evt_idx)
	{
		const ParamEvent &evt = *proc.evt_arr[evt_idx];
		const ModSlot slot = mod_slot_arr[std::size_t (evt.index)];
		// A connection posts its destination at every sub-block, mostly the
		// value it holds already (a macro, a modulator holding still). Then
		// setting it would only tell the modulator's group, which would read
		// its parameters again, and again at the next sub-block (the notices
		// below), to set what it holds: such a repeat is left out whole.
		if (nbr_evt_arr[slot.m] == 1 && is_neutral_repeat (evt, slot.m, slot.k))
		{
			_repeat_flag_arr[std::size_t (evt.index)] = 1;
			continue;
		}
		_mod_state_set.set_nrm (evt.index, evt.val);
		if (slot.k == LfoModuleDesc::Param_WAVEFORM)
		{
			_waveform_changed_flag = true;
		}
	}
	_mod_state_set.tick (proc.nbr_spl);
	return true;
}

// evt: a plain set of parameter k of modulator m in the shared set, the
// modulator's one event of the sub-block (so that nothing else it reads this
// sub-block depends on it).
bool PluginEngine::is_neutral_repeat (const ParamEvent &evt, int m, int k) const noexcept
{
	return _mod_state_set.use_state (evt.index).holds (double (evt.val)) &&
	       _mod_list[std::size_t (m)]->accepts_repeat (k);
}

void PluginEngine::run_dsp (HostBuffer &buf, int nbr_chn, int nbr_spl, int pos, int nbr_copied) noexcept
{
	ProcInfo &dsp_proc = _router.use_dsp_list ().use_proc_info ();
	dsp_proc.nbr_spl = nbr_spl;

	const int nbr_in = std::min (nbr_chn, _nbr_in);
	// Both channels of a stereo input as copied, measured in one pass
	if (_nbr_in == 2 && nbr_copied == 2 && nbr_in == 2 && buf.nbr_chn >= 2 && ! buf.clear_flag && nbr_spl >= 1)
	{
		float level_arr[2];
		const float *const src_arr[2] = { _in_ptr_arr[0], _in_ptr_arr[1] };
		measure_pair (src_arr, nbr_spl, level_arr);
		set_level (Dir_IN, 0, level_arr[0]);
		set_level (Dir_IN, 1, level_arr[1]);
	}
	else
	{
		measure_input (buf, nbr_in, nbr_copied, nbr_spl, pos);
	}

	_dsp.process_block (dsp_proc);
	_router.clear_event_lists ();

	const int nbr_out = std::min (nbr_chn, _nbr_out);
	// Both channels of a stereo output, copied and measured in one pass
	if (_nbr_out == 2 && nbr_out == 2 && buf.nbr_chn >= 2 && nbr_spl >= 1)
	{
		buf.clear_flag = false;
		float level_arr[2];
		float *const dst_arr[2] = { buf.chn_arr[0] + pos, buf.chn_arr[1] + pos };
		const float *const src_arr[2] = { _out_ptr_arr[0], _out_ptr_arr[1] };
		copy_and_measure_pair (dst_arr, src_arr, nbr_spl, level_arr);
		set_level (Dir_OUT, 0, level_arr[0]);
		set_level (Dir_OUT, 1, level_arr[1]);
		return;
	}
	for (int chn = 0; chn < _nbr_out; ++chn)
	{
		float level = 0;
		if (chn < nbr_out && chn < buf.nbr_chn)
		{
			buf.clear_flag = false;
			level = copy_and_measure (buf.chn_arr[chn] + pos, _out_ptr_arr[chn], nbr_spl, true);
		}
		set_level (Dir_OUT, chn, level);
	}
}

void PluginEngine::measure_input (HostBuffer &buf, int nbr_in, int nbr_copied, int nbr_spl, int pos) noexcept
{
	for (int chn = 0; chn < _nbr_in; ++chn)
	{
		float level = 0;
		if (chn < nbr_in && chn < buf.nbr_chn)
		{
			if (chn >= nbr_copied)
			{
				level = copy_and_measure (_in_ptr_arr[chn], buf.chn_arr[chn] + pos, nbr_spl, ! buf.clear_flag);
			}
			else if (! buf.clear_flag)
			{
				level = measure (_in_ptr_arr[chn], nbr_spl);
			}
		}
		else
		{
			std::fill (_in_ptr_arr[chn], _in_ptr_arr[chn] + nbr_spl, 0.f);
		}
		set_level (Dir_IN, chn, level);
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

namespace
{

// The level of each of the NC channels of src_arr, and their copy into
// dst_arr in the same pass (COPY_FLAG). A level is the root mean square,
// summed in double precision in eight running sums (frame k of every eight
// into sum k, the rest into sum 0): with fewer, the loop waited on the
// additions rather than on the copy. The level is only shown, so the order
// of the sums is free; each channel's is the same whatever NC.
template <bool COPY_FLAG, int NC>
void measure_rms (float *const dst_arr[], const float *const src_arr[], int nbr_spl, float level_arr[]) noexcept
{
	int pos = 0;
#if defined(__SSE2__) || defined(_M_X64)
	// Frames pos ... pos + 7 of channel c (copied), squared: frames k and
	// k + 1 in sq[k / 2].
	const auto square_eight = [dst_arr, src_arr] (int c, int pos_c, __m128d sq[4]) noexcept
	{
		const __m128 x = _mm_loadu_ps (src_arr[c] + pos_c);
		const __m128 y = _mm_loadu_ps (src_arr[c] + pos_c + 4);
		if (COPY_FLAG)
		{
			_mm_storeu_ps (dst_arr[c] + pos_c, x);
			_mm_storeu_ps (dst_arr[c] + pos_c + 4, y);
		}
		const __m128d x_01 = _mm_cvtps_pd (x);
		const __m128d x_23 = _mm_cvtps_pd (_mm_movehl_ps (x, x));
		const __m128d y_01 = _mm_cvtps_pd (y);
		const __m128d y_23 = _mm_cvtps_pd (_mm_movehl_ps (y, y));
		sq[0] = _mm_mul_pd (x_01, x_01);
		sq[1] = _mm_mul_pd (x_23, x_23);
		sq[2] = _mm_mul_pd (y_01, y_01);
		sq[3] = _mm_mul_pd (y_23, y_23);
	};
	__m128d sum_01[NC];
	__m128d sum_23[NC];
	__m128d sum_45[NC];
	__m128d sum_67[NC];
	for (int c = 0; c < NC; ++c)
	{
		// The first eight squares start the sums: added to zero they would
		// come out the same (a square is never -0), and the sums are set up
		// at every sub-block.
		__m128d sq[4] = { _mm_setzero_pd (), _mm_setzero_pd (), _mm_setzero_pd (), _mm_setzero_pd () };
		if (nbr_spl >= 8)
		{
			square_eight (c, 0, sq);
		}
		sum_01[c] = sq[0];
		sum_23[c] = sq[1];
		sum_45[c] = sq[2];
		sum_67[c] = sq[3];
	}
	if (nbr_spl >= 8)
	{
		pos = 8;
	}
	for (; pos + 8 <= nbr_spl; pos += 8)
	{
		for (int c = 0; c < NC; ++c)
		{
			__m128d sq[4];
			square_eight (c, pos, sq);
			sum_01[c] = _mm_add_pd (sum_01[c], sq[0]);
			sum_23[c] = _mm_add_pd (sum_23[c], sq[1]);
			sum_45[c] = _mm_add_pd (sum_45[c], sq[2]);
			sum_67[c] = _mm_add_pd (sum_67[c], sq[3]);
		}
	}
	// Two channels finish side by side, one per lane: the same additions in
	// the same order, and a square root and division rounded as the scalar
	// ones, so each level comes out as from the loop below.
	if constexpr (NC == 2)
	{
		__m128d lead = _mm_unpacklo_pd (sum_01[0], sum_01[1]);
		for (; pos < nbr_spl; ++pos)
		{
			const float x0 = src_arr[0][pos];
			const float x1 = src_arr[1][pos];
			if (COPY_FLAG)
			{
				dst_arr[0][pos] = x0;
				dst_arr[1][pos] = x1;
			}
			const __m128d x = _mm_set_pd (double (x1), double (x0));
			lead = _mm_add_pd (lead, _mm_mul_pd (x, x));
		}
		const auto pair_sum = [] (__m128d s0, __m128d s1) noexcept
		{ return _mm_add_pd (_mm_unpacklo_pd (s0, s1), _mm_unpackhi_pd (s0, s1)); };
		const __m128d s_01 = _mm_add_pd (lead, _mm_unpackhi_pd (sum_01[0], sum_01[1]));
		const __m128d total =
		    _mm_add_pd (_mm_add_pd (s_01, pair_sum (sum_23[0], sum_23[1])),
		                _mm_add_pd (pair_sum (sum_45[0], sum_45[1]), pair_sum (sum_67[0], sum_67[1])));
		const __m128d level = _mm_sqrt_pd (_mm_div_pd (total, _mm_set1_pd (double (nbr_spl))));
		level_arr[0] = float (_mm_cvtsd_f64 (level));
		level_arr[1] = float (_mm_cvtsd_f64 (_mm_unpackhi_pd (level, level)));
		return;
	}
#endif
	for (int c = 0; c < NC; ++c)
	{
		double sum[8] = { 0, 0, 0, 0, 0, 0, 0, 0 };
		int pos_c = pos;
#if defined(__SSE2__) || defined(_M_X64)
		_mm_storeu_pd (sum, sum_01[c]);
		_mm_storeu_pd (sum + 2, sum_23[c]);
		_mm_storeu_pd (sum + 4, sum_45[c]);
		_mm_storeu_pd (sum + 6, sum_67[c]);
#else
		for (; pos_c + 8 <= nbr_spl; pos_c += 8)
		{
			for (int k = 0; k < 8; ++k)
			{
				const float x = src_arr[c][pos_c + k];
				if (COPY_FLAG)
				{
					dst_arr[c][pos_c + k] = x;
				}
				sum[k] += double (x) * double (x);
			}
		}
#endif
		for (; pos_c < nbr_spl; ++pos_c)
		{
			const float x = src_arr[c][pos_c];
			if (COPY_FLAG)
			{
				dst_arr[c][pos_c] = x;
			}
			sum[0] += double (x) * double (x);
		}
		const double total = ((sum[0] + sum[1]) + (sum[2] + sum[3])) + ((sum[4] + sum[5]) + (sum[6] + sum[7]));
		level_arr[c] = float (std::sqrt (total / nbr_spl));
	}
}

} // namespace

float PluginEngine::copy_and_measure (float dst_ptr[], const float src_ptr[], int nbr_spl, bool measure_flag) noexcept
{
	if (nbr_spl < 1)
	{
		return 0;
	}
	if (! measure_flag)
	{
		std::memcpy (dst_ptr, src_ptr, sizeof (float) * nbr_spl);
		return 0;
	}
	float level = 0;
	measure_rms<true, 1> (&dst_ptr, &src_ptr, nbr_spl, &level);
	return level;
}

float PluginEngine::measure (const float src_ptr[], int nbr_spl) noexcept
{
	float level = 0;
	if (nbr_spl >= 1)
	{
		measure_rms<false, 1> (nullptr, &src_ptr, nbr_spl, &level);
	}
	return level;
}

void PluginEngine::copy_and_measure_pair (float *const dst_arr[2], const float *const src_arr[2], int nbr_spl,
                                          float level_arr[2]) noexcept
{
	measure_rms<true, 2> (dst_arr, src_arr, nbr_spl, level_arr);
}

void PluginEngine::measure_pair (const float *const src_arr[2], int nbr_spl, float level_arr[2]) noexcept
{
	measure_rms<false, 2> (nullptr, src_arr, nbr_spl, level_arr);
}
