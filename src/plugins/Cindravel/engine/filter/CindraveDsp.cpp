#include "engine/filter/CindraveDsp.h"

#include "engine/filter/AtanFlt.h"
#include "engine/filter/RampFill.h"
#include "engine/module/ParamEvent.h"
#include "engine/module/ProcInfo.h"
#include "nuk/dsp/BasicMixingAlign.h"
#include "nuk/math/MathConst.h"

#include <algorithm>
#include <cassert>
#include <cfloat>
#include <cmath>
#include <cstdint>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

namespace
{

constexpr double ramp_speed = 1.0 / 640;

int round_int (double x) noexcept
{
	return int (std::floor (x + 0.5));
}

// Nothing subnormal leaves the module, whatever gain scaled the guard
// signals down.
void flush_tiny (float buf_ptr[], int nbr_spl) noexcept
{
	int pos = 0;
#if defined(__SSE2__) || defined(_M_X64)
	const __m128 abs_mask = _mm_castsi128_ps (_mm_set1_epi32 (0x7FFFFFFF));
	const __m128 min_val = _mm_set1_ps (FLT_MIN);
	for (; pos + 4 <= nbr_spl; pos += 4)
	{
		const __m128 x = _mm_loadu_ps (buf_ptr + pos);
		const __m128 tiny = _mm_cmplt_ps (_mm_and_ps (x, abs_mask), min_val);
		_mm_storeu_ps (buf_ptr + pos, _mm_andnot_ps (tiny, x));
	}
#endif
	for (; pos < nbr_spl; ++pos)
	{
		if (std::fabs (buf_ptr[pos]) < FLT_MIN)
		{
			buf_ptr[pos] = 0;
		}
	}
}

// dst = src · gain on each channel. A gain of 0 clears (0 · inf would
// not) and a gain of 1 copies. Written here rather than through the mixing
// library: its per-call dispatch and alignment checks cost more than the
// frames of a small block.
void copy_gain (float *const dst_ptr_arr[2], const float *const src_ptr_arr[2], int nbr_chn, int nbr_spl,
                float gain) noexcept
{
	for (int chn = 0; chn < nbr_chn; ++chn)
	{
		float *const dst_ptr = dst_ptr_arr[chn];
		const float *const src_ptr = src_ptr_arr[chn];
		if (gain == 0)
		{
			std::fill (dst_ptr, dst_ptr + nbr_spl, 0.0f);
		}
		else if (gain == 1)
		{
			std::copy (src_ptr, src_ptr + nbr_spl, dst_ptr);
		}
		else
		{
			for (int pos = 0; pos < nbr_spl; ++pos)
			{
				dst_ptr[pos] = src_ptr[pos] * gain;
			}
		}
	}
}

// true when the nbr_spl frames at a and at b share memory.
bool overlap (const float *a_ptr, const float *b_ptr, int nbr_spl) noexcept
{
	const auto a = reinterpret_cast<std::uintptr_t> (a_ptr);
	const auto b = reinterpret_cast<std::uintptr_t> (b_ptr);
	const std::uintptr_t len = std::uintptr_t (nbr_spl) * sizeof (float);
	return a < b + len && b < a + len;
}

// The output gain and flush_tiny in one pass over the channels.
template <int NBR_CHN>
void scale_flush_tiny_chns (float *const buf_ptr_arr[2], int nbr_spl, float gain) noexcept
{
	int pos = 0;
#if defined(__SSE2__) || defined(_M_X64)
	const __m128 gain_x4 = _mm_set1_ps (gain);
	const __m128 abs_mask = _mm_castsi128_ps (_mm_set1_epi32 (0x7FFFFFFF));
	const __m128 min_val = _mm_set1_ps (FLT_MIN);
	for (; pos + 4 <= nbr_spl; pos += 4)
	{
		for (int chn = 0; chn < NBR_CHN; ++chn)
		{
			float *const buf_ptr = buf_ptr_arr[chn];
			const __m128 x = _mm_mul_ps (_mm_loadu_ps (buf_ptr + pos), gain_x4);
			const __m128 tiny = _mm_cmplt_ps (_mm_and_ps (x, abs_mask), min_val);
			_mm_storeu_ps (buf_ptr + pos, _mm_andnot_ps (tiny, x));
		}
	}
#endif
	for (; pos < nbr_spl; ++pos)
	{
		for (int chn = 0; chn < NBR_CHN; ++chn)
		{
			const float x = buf_ptr_arr[chn][pos] * gain;
			buf_ptr_arr[chn][pos] = (std::fabs (x) < FLT_MIN) ? 0.0f : x;
		}
	}
}

// A gain of 0 clears (0 · inf would not); × 1 changes nothing, so it needs
// no case of its own.
void scale_flush_tiny (float *const buf_ptr_arr[2], int nbr_chn, int nbr_spl, float gain) noexcept
{
	if (gain == 0)
	{
		for (int chn = 0; chn < nbr_chn; ++chn)
		{
			std::fill (buf_ptr_arr[chn], buf_ptr_arr[chn] + nbr_spl, 0.0f);
		}
	}
	else if (nbr_chn == 2)
	{
		scale_flush_tiny_chns<2> (buf_ptr_arr, nbr_spl, gain);
	}
	else
	{
		scale_flush_tiny_chns<1> (buf_ptr_arr, nbr_spl, gain);
	}
}

} // namespace

CindraveDsp::CindraveDsp ()
{
	_state_set.init (0, _desc.use_desc_set ());
	const auto &desc_set = _desc.use_desc_set ();
	for (int index = 0; index < CindraveDesc::Param_NBR_ELT; ++index)
	{
		_state_set.set_nat (desc_set, index, CindraveDesc::get_default (index));
	}

	_state_set.add_observer (CindraveDesc::Param_GAIN_IN, _flag_gains);
	_state_set.add_observer (CindraveDesc::Param_GAIN_DRY, _flag_gains);
	_state_set.add_observer (CindraveDesc::Param_GAIN_OUT, _flag_gains);
	_state_set.add_observer (CindraveDesc::Param_CUTOFF, _flag_filter);
	_state_set.add_observer (CindraveDesc::Param_RESO, _flag_filter);
	_state_set.add_observer (CindraveDesc::Param_DISTO_GAIN, _flag_disto);
	_state_set.add_observer (CindraveDesc::Param_ROUTING, _flag_disto);
	_state_set.add_observer (CindraveDesc::Param_BAND_COUNT, _flag_band_count);
	_state_set.add_observer (CindraveDesc::Param_TONE, _flag_band_layout);
	_state_set.add_observer (CindraveDesc::Param_BAND_WIDTH, _flag_band_layout);
	_state_set.add_observer (CindraveDesc::Param_BAND_DELAY, _flag_delay);

	_flag_gains.add_observer (_flag_module);
	_flag_filter.add_observer (_flag_module);
	_flag_disto.add_observer (_flag_module);
	_flag_band_count.add_observer (_flag_module);
	_flag_band_layout.add_observer (_flag_module);
	_flag_delay.add_observer (_flag_module);

	_shaper_ptr = &build_shaper_table ();
	nuk::dsp::BasicMixingAlign::setup ();

	init_taps_internal ();
	_tap_stage.reset_params ();
	do_apply_all_params ();
}

void CindraveDsp::set_stereo (bool stereo_in_flag, bool stereo_out_flag) noexcept
{
	_stereo_in_flag = stereo_in_flag;
	_stereo_out_flag = stereo_out_flag;
	_tap_stage.set_stereo (stereo_out_flag);
	// With a mono input the tap stage still reads work buffer 1: silence.
	if (! stereo_in_flag && _work_ptr_arr[1] != nullptr)
	{
		std::fill (_work_ptr_arr[1], _work_ptr_arr[1] + _work_len, 0.0f);
	}
}

void CindraveDsp::set_filter_mix_target (double x) noexcept
{
	_mix_tgt = x;
	_mix_step = (x - _mix_cur) * ramp_speed;
}

void CindraveDsp::jump_filter_mix () noexcept
{
	_mix_cur = _mix_tgt;
	_mix_step = 0;
}

int CindraveDsp::do_get_state () const noexcept
{
	return _state;
}

double CindraveDsp::do_get_param_val (int index) const noexcept
{
	if (index < 0 || index >= CindraveDesc::Param_NBR_ELT)
	{
		return 0;
	}
	return _state_set.use_state (index).get_target ();
}

void CindraveDsp::do_reset (double sample_freq, int max_block_size, int &latency)
{
	latency = 0;

	_state_set.set_sample_freq (sample_freq);
	_state_set.clean ();

	const int len = std::max (max_block_size, 0);
	const float len_inv = (len > 0) ? 1.0f / float (len) : 0.0f;
	_ramp_in.set_length (len, len_inv);
	_ramp_out.set_length (len, len_inv);
	_ramp_dry.set_length (len, len_inv);

	// Two work buffers, each starting on a 16-byte boundary for the
	// aligned mixing routines.
	_work_blocks.make (2, len);
	_work_ptr_arr[0] = _work_blocks.use_block (0);
	_work_ptr_arr[1] = _work_blocks.use_block (1);
	_work_len = len;

	update_params ();
	_state = 1;
	do_set_sample_freq (float (sample_freq));
}

void CindraveDsp::do_clean_quick () noexcept
{
	_clean_request_flag = true;
}

int CindraveDsp::do_process_block (const ProcInfo &proc) noexcept
{
	// Read once: the sets below may write anywhere, as far as the compiler
	// knows, and would have the list reloaded at every event.
	const ParamEvent *const *const evt_arr = proc.evt_arr;
	const int nbr_evt = proc.nbr_evt;
	for (int evt_idx = 0; evt_idx < nbr_evt; ++evt_idx)
	{
		const ParamEvent &evt = *evt_arr[evt_idx];
		if (evt.type == ParamEvent::Type_SET_PARAM && evt.index >= 0 && evt.index < CindraveDesc::Param_NBR_ELT)
		{
			_state_set.set_nrm (evt.index, evt.val);
		}
	}

	_state_set.tick (proc.nbr_spl);
	update_params ();
	if (_clean_request_flag)
	{
		do_apply_all_params ();
		_clean_request_flag = false;
	}

	_ramp_in.advance (proc.nbr_spl);
	_ramp_out.advance (proc.nbr_spl);
	_ramp_dry.advance (proc.nbr_spl);

	return do_process_chunks (proc.dst_arr, proc.src_arr, proc.nbr_spl, (proc.flags != 0) ? 1 : 0);
}

int CindraveDsp::do_init_taps ()
{
	init_taps_internal ();
	return 1;
}

void CindraveDsp::do_reset_defaults () noexcept
{
	// Values read since the last control update are replaced, as they
	// would have been had they been taken at once.
	_ctrl_pending = 0;
	set_default_targets ();
	_retarget_flag = true;
	_tap_stage.reset_params ();
	do_apply_all_params ();
}

void CindraveDsp::do_set_sample_freq (float sample_freq)
{
	fetch_ctrl_params ();
	_sample_freq = sample_freq;
	_tap_stage.set_sample_freq (sample_freq);
	for (auto &filter : _main_filter_arr)
	{
		filter.set_sample_freq (sample_freq);
	}
	// The cutoff may be beyond the new rate's limit, or held below an older,
	// lower one.
	const float max_freq = FilterTapStage::compute_max_design_freq (sample_freq);
	for (auto &filter : _main_filter_arr)
	{
		filter.set_freq (std::min (float (_sm_cutoff.get_current ()), max_freq));
		filter.update_coefs ();
	}
	_sm_band_width.set_sample_freq (sample_freq);
	_sm_disto.set_sample_freq (sample_freq);
	_sm_cutoff.set_sample_freq (sample_freq);
	_sm_reso.set_sample_freq (sample_freq);

	// Bands that the new rate puts above the limit drop at once.
	layout_bands ();
}

void CindraveDsp::do_apply_all_params () noexcept
{
	fetch_ctrl_params ();
	_retarget_flag = false;

	_ramp_in.jump ();
	_ramp_out.jump ();
	_ramp_dry.jump ();

	_sm_cutoff.set_target (_cutoff_tgt);
	_sm_cutoff.jump ();
	_sm_reso.set_target (_reso_tgt);
	_sm_reso.jump ();
	_sm_band_width.set_target (_band_width_tgt);
	_sm_band_width.jump ();
	_sm_disto.set_target (_disto_tgt);
	_sm_disto.jump ();

	design_main_filters ();
	layout_bands ();

	_band_count_cur = round_int (_band_count_tgt);
	_band_count_prev = _band_count_cur;
	const int nbr_bands = std::min (compute_nbr_bands_wanted (), compute_band_limit ());
	_tap_stage.set_active_count (nbr_bands);
	_tap_stage.set_full_count (nbr_bands);
	_tap_stage.set_target_count (nbr_bands);
	set_band_freqs (nbr_bands);

	_tap_stage.jump ();
}

int CindraveDsp::do_process_chunks (float *const dst_ptr_arr[], const float *const src_ptr_arr[], int nbr_spl,
                                    int flag) noexcept
{
	assert (nbr_spl <= _work_len);
	if (nbr_spl <= 0)
	{
		return flag;
	}

	const int nbr_chn_in = _stereo_in_flag ? 2 : 1;
	const int nbr_chn_out = _stereo_out_flag ? 2 : 1;
	float *const w0_ptr = _work_ptr_arr[0];
	float *const w1_ptr = _work_ptr_arr[1];
	float *const out_ptr_arr[2] = { dst_ptr_arr[0], _stereo_out_flag ? dst_ptr_arr[1] : nullptr };

	// At unity input gain the chain reads the input where it lies, unless an
	// output overlaps it: a chunk writes its outputs before it has read all
	// of its input.
	const float g_in = _ramp_in.get_end ();
	bool in_place_flag = (g_in == 1);
	for (int chn_out = 0; chn_out < nbr_chn_out && in_place_flag; ++chn_out)
	{
		for (int chn_in = 0; chn_in < nbr_chn_in; ++chn_in)
		{
			if (overlap (out_ptr_arr[chn_out], src_ptr_arr[chn_in], nbr_spl))
			{
				in_place_flag = false;
			}
		}
	}
	if (in_place_flag)
	{
		// Without a second input the chain reads the silent work buffer 1.
		const float *const src1_ptr = _stereo_in_flag ? src_ptr_arr[1] : w1_ptr;
		run_chunk_loop (out_ptr_arr, src_ptr_arr[0], src1_ptr, nbr_spl, false);
	}
	else
	{
		float *const work_ptr_arr[2] = { w0_ptr, w1_ptr };
		copy_gain (work_ptr_arr, src_ptr_arr, nbr_chn_in, nbr_spl, g_in);
		run_chunk_loop (out_ptr_arr, w0_ptr, w1_ptr, nbr_spl, false);
	}

	scale_flush_tiny (out_ptr_arr, nbr_chn_out, nbr_spl, _ramp_out.get_end ());

	return flag;
}

int CindraveDsp::do_process_chunks_no_input (float *const dst_ptr_arr[], const float *const src_ptr_arr[], int nbr_spl,
                                             int flag) noexcept
{
	assert (nbr_spl <= _work_len);
	if (nbr_spl <= 0)
	{
		return flag;
	}

	// Without a second input the tap stage reads the silent work buffer 1.
	const float *src1_ptr = _stereo_in_flag ? src_ptr_arr[1] : _work_ptr_arr[1];
	float *const out_ptr_arr[2] = { dst_ptr_arr[0], _stereo_out_flag ? dst_ptr_arr[1] : nullptr };
	run_chunk_loop (out_ptr_arr, src_ptr_arr[0], src1_ptr, nbr_spl, true);

	flush_tiny (dst_ptr_arr[0], nbr_spl);
	if (_stereo_out_flag)
	{
		flush_tiny (dst_ptr_arr[1], nbr_spl);
	}

	return flag;
}

const CindraveDsp::ShaperTable &CindraveDsp::build_shaper_table ()
{
	// Built once per process, on first use; later calls only return it.
	static const ShaperTable table = []
	{
		ShaperTable t;
		constexpr double h = 1.0 / 2048;
		const auto curve = [] (double x) { return (2 / nuk::math::pi) * std::atan (x * nuk::math::pi * 0.5); };
		std::array<double, 65> v_arr{};
		std::array<double, 65> s_arr{};
		for (int k = 0; k <= 64; ++k)
		{
			const double x = k - 32;
			v_arr[k] = curve (x);
			s_arr[k] = (curve (x + h) - curve (x - h)) * 1024;
		}
		for (int i = 0; i < 64; ++i)
		{
			// Cubic Hermite on [x0, x0 + 1], expanded from t = u - x0 into u
			const double x0 = i - 32;
			const double v0 = v_arr[i];
			const double v1 = v_arr[i + 1];
			const double s0 = s_arr[i];
			const double s1 = s_arr[i + 1];
			const double p = 3 * (v1 - v0) - 2 * s0 - s1;
			const double q = s0 + s1 - 2 * (v1 - v0);
			const double c0 = v0 - s0 * x0 + p * x0 * x0 - q * x0 * x0 * x0;
			const double c1 = s0 - 2 * p * x0 + 3 * q * x0 * x0;
			const double c2 = p - 3 * q * x0;
			const double c3 = q;
			t._coef_arr[i] = { { float (c0), float (c1), float (c2), float (c3) } };
		}
		t._val_lo = float (v_arr[0]);
		t._val_hi = float (v_arr[64]);
		return t;
	}();
	return table;
}

void CindraveDsp::init_taps_internal ()
{
	_stereo_in_flag = true;
	_stereo_out_flag = true;
	_tap_stage.set_stereo (true);
	set_default_targets ();
	for (auto &filter : _main_filter_arr)
	{
		filter.set_type (Biquad::Type_LOWPASS);
	}
	float *const scratch_ptr_arr[2] = { use_scratch (Scratch_TAP0), use_scratch (Scratch_TAP1) };
	_tap_stage.setup (*this, scratch_ptr_arr);
}

void CindraveDsp::set_default_targets () noexcept
{
	_cutoff_tgt = 1000;
	_reso_tgt = 1;
	_band_count_tgt = 1;
	_disto_tgt = 1;
	_post_flag = true;
	_band_width_tgt = 2;
}

void CindraveDsp::update_params () noexcept
{
	if (! _flag_module.get_state ())
	{
		return;
	}
	_flag_module.clear ();

	if (_flag_gains.get_state ())
	{
		_flag_gains.clear ();
		_ramp_in.set_target (float (_state_set.get_nat (CindraveDesc::Param_GAIN_IN)));
		_ramp_dry.set_target (float (_state_set.get_nat (CindraveDesc::Param_GAIN_DRY)));
		_ramp_out.set_target (float (_state_set.get_nat (CindraveDesc::Param_GAIN_OUT)));
	}
	// The routing counts from the next chunk on.
	if (_flag_disto.get_state ())
	{
		_flag_disto.clear ();
		_post_flag = (_state_set.get_nat (CindraveDesc::Param_ROUTING) > 0.5);
		_ctrl_pending |= Pending_DISTO;
	}

	// The rest only feeds the control update: it reads the values there,
	// once per 64 frames at most, however small the blocks. A value only
	// changes with a notification, so it reads what it would read now.
	const auto take = [this] (nuk::util::NotificationFlagCascadeSingle &flag, int bit) noexcept
	{
		if (flag.get_state ())
		{
			flag.clear ();
			_ctrl_pending |= bit;
		}
	};
	take (_flag_filter, Pending_FILTER);
	take (_flag_band_count, Pending_BAND_COUNT);
	take (_flag_band_layout, Pending_BAND_LAYOUT);
	take (_flag_delay, Pending_DELAY);
}

void CindraveDsp::read_ctrl_params () noexcept
{
	const int pending = _ctrl_pending;
	_ctrl_pending = 0;

	if ((pending & Pending_FILTER) != 0)
	{
		_cutoff_tgt = float (_state_set.get_nat (CindraveDesc::Param_CUTOFF));
		_reso_tgt = float (_state_set.get_nat (CindraveDesc::Param_RESO));
		_retarget_flag = true;
	}
	if ((pending & Pending_DISTO) != 0)
	{
		_disto_tgt = float (_state_set.get_nat (CindraveDesc::Param_DISTO_GAIN));
		_retarget_flag = true;
	}
	if ((pending & Pending_BAND_COUNT) != 0)
	{
		_band_count_tgt = float (_state_set.get_nat (CindraveDesc::Param_BAND_COUNT));
	}
	if ((pending & Pending_BAND_LAYOUT) != 0)
	{
		_tap_stage.set_tone (float (_state_set.get_nat (CindraveDesc::Param_TONE)));
		_retarget_flag = true;
		_band_width_tgt = float (_state_set.get_nat (CindraveDesc::Param_BAND_WIDTH));
		_band_count_tgt = float (_state_set.get_nat (CindraveDesc::Param_BAND_COUNT));
	}
	if ((pending & Pending_DELAY) != 0)
	{
		_tap_stage.set_band_delay (float (_state_set.get_nat (CindraveDesc::Param_BAND_DELAY)));
		_retarget_flag = true;
	}
}

void CindraveDsp::update_control () noexcept
{
	fetch_ctrl_params ();
	if (_retarget_flag)
	{
		_sm_cutoff.set_target (_cutoff_tgt);
		_sm_reso.set_target (_reso_tgt);
		_sm_band_width.set_target (_band_width_tgt);
		_sm_disto.set_target (_disto_tgt);
		_retarget_flag = false;
	}

	_sm_disto.advance (_ctrl_len);

	_band_count_prev = _band_count_cur;
	_band_count_cur = round_int (_band_count_tgt);

	// The bands follow the cutoff up to its last step, the one that lands
	// on the target included.
	const bool cutoff_moved_flag = _sm_cutoff.is_moving ();
	const bool main_moved_flag = (cutoff_moved_flag || _sm_reso.is_moving ());
	if (main_moved_flag)
	{
		_sm_cutoff.advance (_ctrl_len);
		_sm_reso.advance (_ctrl_len);
		set_main_filter_params ();
	}

	if (_sm_band_width.is_moving () || cutoff_moved_flag || _band_count_prev != _band_count_cur)
	{
		_sm_band_width.advance (_ctrl_len);
		layout_bands ();
	}

	// The tap stage designs the main filter beside its bands: one band may
	// be left without a partner for a pair.
	_tap_stage.update_control (_ctrl_len, main_moved_flag ? &_main_filter_arr[0] : nullptr);
	if (main_moved_flag)
	{
		_main_filter_arr[1].copy_design (_main_filter_arr[0]);
	}

	if ((_mix_tgt - _mix_cur) * _mix_step < 0)
	{
		_mix_cur = _mix_tgt;
		_mix_step = 0;
	}
}

void CindraveDsp::design_main_filters () noexcept
{
	set_main_filter_params ();
	_main_filter_arr[0].update_design ();
	_main_filter_arr[1].copy_design (_main_filter_arr[0]);
}

void CindraveDsp::set_main_filter_params () noexcept
{
	Biquad &f0 = _main_filter_arr[0];
	const float max_freq = FilterTapStage::compute_max_design_freq (f0.get_sample_freq ());
	f0.set_freq (std::min (float (_sm_cutoff.get_current ()), max_freq));
	f0.set_reso (float (_sm_reso.get_current ()));
}

void CindraveDsp::layout_bands () noexcept
{
	const int nbr_wanted = compute_nbr_bands_wanted ();
	const int limit = compute_band_limit ();
	const int nbr_active = _tap_stage.get_active_count ();
	const int nbr_full = _tap_stage.get_full_count ();

	const int active = std::min (std::max (nbr_active, nbr_wanted), limit);
	_tap_stage.set_active_count (active);
	_tap_stage.set_full_count (std::min ({ nbr_full, nbr_wanted, limit }));
	_tap_stage.set_target_count (std::min (nbr_wanted, limit));
	set_band_freqs (active);
}

// The number of bands whose frequency stays below 0.475 × the sample rate,
// computed as the band frequencies themselves are.
int CindraveDsp::compute_band_limit () const noexcept
{
	const float spacing = float (_sm_cutoff.get_current ()) * float (_sm_band_width.get_current ());
	const float max_freq = FilterTapStage::compute_max_design_freq (_sample_freq);
	int limit = 0;
	while (limit < FilterTapStage::_max_nbr_bands && spacing * float (limit + 1) <= max_freq)
	{
		++limit;
	}
	return limit;
}

int CindraveDsp::compute_nbr_bands_wanted () const noexcept
{
	const int n = round_int (_band_count_tgt) - 1;
	return std::max (std::min (n, int (FilterTapStage::_max_nbr_bands)), 0);
}

void CindraveDsp::set_band_freqs (int nbr_bands) noexcept
{
	const float spacing = float (_sm_cutoff.get_current ()) * float (_sm_band_width.get_current ());
	for (int band = 0; band < nbr_bands; ++band)
	{
		_tap_stage.set_band_freq (band, spacing * float (band + 1));
		_tap_stage.set_band_q (band, float (band + 1));
	}
}

void CindraveDsp::run_chunk_loop (float *const out_ptr_arr[2], const float *src0_ptr, const float *src1_ptr,
                                  int nbr_spl, bool add_flag) noexcept
{
	for (int pos = 0; pos < nbr_spl; pos += _ctrl_len)
	{
		const int len = std::min (_ctrl_len, nbr_spl - pos);
		_ctrl_counter += len;
		if (_ctrl_counter >= _ctrl_len)
		{
			update_control ();
			_ctrl_counter -= _ctrl_len;
		}
		float *const out_pos_ptr_arr[2] = { out_ptr_arr[0] + pos,
			                                _stereo_out_flag ? out_ptr_arr[1] + pos : use_scratch (Scratch_T1) };
		process_chunk (out_pos_ptr_arr, src0_ptr + pos, src1_ptr + pos, len, add_flag);
	}
}

// One chunk of the chain. In add mode every layout renders into the T pair
// first and adds that into the outputs.
void CindraveDsp::process_chunk (float *const out_ptr_arr[2], const float *src0_ptr, const float *src1_ptr, int nbr_spl,
                                 bool add_flag) noexcept
{
	const bool stereo_in_flag = _stereo_in_flag;
	const bool stereo_out_flag = _stereo_out_flag;
	float *const t_arr[2] = { use_scratch (Scratch_T0), use_scratch (Scratch_T1) };
	float *const f_arr[2] = { use_scratch (Scratch_F0), use_scratch (Scratch_F1) };
	float *const m_ptr = use_scratch (Scratch_M);
	float *const y_arr[2] = { add_flag ? t_arr[0] : out_ptr_arr[0], add_flag ? t_arr[1] : out_ptr_arr[1] };

	const bool stereo_flag = (stereo_in_flag && stereo_out_flag);
	const bool downmix_flag = (stereo_in_flag && ! stereo_out_flag);
	const float *chain_src_ptr = src0_ptr;
	if (downmix_flag)
	{
		for (int pos = 0; pos < nbr_spl; ++pos)
		{
			m_ptr[pos] = (src0_ptr[pos] + src1_ptr[pos]) * 0.5f;
		}
		chain_src_ptr = m_ptr;
	}
	const float *const tap_src_arr[2] = { chain_src_ptr, downmix_flag ? chain_src_ptr : src1_ptr };
	const float *const f_src_arr[2] = { f_arr[0], f_arr[1] };
	const float *const t_src_arr[2] = { t_arr[0], t_arr[1] };

	// In stereo the bands may run the main filters in a lane they leave
	// free; the filters' input is not the bands' output, so the order
	// changes nothing.
	const BiquadBank::Extra main_extra{ { &_main_filter_arr[0], &_main_filter_arr[1] },
		                                { src0_ptr, src1_ptr },
		                                { f_arr[0], f_arr[1] } };

	if (_post_flag)
	{
		const bool main_done_flag = stereo_flag ? _tap_stage.process (t_arr, tap_src_arr, nbr_spl, main_extra)
		                                        : (_tap_stage.process (t_arr, tap_src_arr, nbr_spl), false);
		const bool add_bands_flag = (_tap_stage.get_active_count () > 0);
		if (stereo_flag)
		{
			if (! main_done_flag)
			{
				Biquad::process_guarded_2 (_main_filter_arr[0], _main_filter_arr[1], f_arr[0], f_arr[1], src0_ptr,
				                           src1_ptr, nbr_spl);
			}
			mix_shape_atan (y_arr, t_src_arr, f_src_arr, 2, nbr_spl, add_bands_flag);
		}
		else
		{
			_main_filter_arr[0].process_guarded (f_arr[0], chain_src_ptr, nbr_spl);
			mix_filter (t_arr, f_src_arr, 1, nbr_spl, add_bands_flag);
			if (add_flag)
			{
				shape_atan (y_arr, t_src_arr, 1, nbr_spl);
			}
			else
			{
				shape_table (y_arr[0], t_arr[0], nbr_spl);
			}
			if (! stereo_in_flag && stereo_out_flag)
			{
				std::copy (y_arr[0], y_arr[0] + nbr_spl, y_arr[1]);
			}
		}
	}
	else
	{
		if (stereo_flag)
		{
			if (! _tap_stage.process (y_arr, tap_src_arr, nbr_spl, main_extra))
			{
				Biquad::process_guarded_2 (_main_filter_arr[0], _main_filter_arr[1], f_arr[0], f_arr[1], src0_ptr,
				                           src1_ptr, nbr_spl);
			}
			shape_atan (f_arr, f_src_arr, 2, nbr_spl);
			const bool add_bands_flag = (_tap_stage.get_active_count () > 0);
			mix_filter (y_arr, f_src_arr, 2, nbr_spl, add_bands_flag);
		}
		else
		{
			_main_filter_arr[0].process_guarded (f_arr[0], chain_src_ptr, nbr_spl);
			shape_table (f_arr[0], f_arr[0], nbr_spl);
			_tap_stage.process (y_arr, tap_src_arr, nbr_spl);
			const bool add_bands_flag = (_tap_stage.get_active_count () > 0);
			mix_filter (y_arr, f_src_arr, 1, nbr_spl, add_bands_flag);
			if (! stereo_in_flag && stereo_out_flag)
			{
				std::copy (y_arr[0], y_arr[0] + nbr_spl, y_arr[1]);
			}
		}
	}

	if (add_flag)
	{
		const int nbr_chn = stereo_out_flag ? 2 : 1;
		for (int chn = 0; chn < nbr_chn; ++chn)
		{
			float *dst_ptr = out_ptr_arr[chn];
			for (int pos = 0; pos < nbr_spl; ++pos)
			{
				dst_ptr[pos] += t_arr[chn][pos];
			}
		}
	}
}

const float *CindraveDsp::advance_mix (float gain_arr[], int nbr_spl, float &gain) noexcept
{
	if (_mix_cur == _mix_tgt)
	{
		gain = float (_mix_cur);
		return nullptr;
	}
	// The gain of every frame first, and the mix then goes four frames at a
	// time.
	_mix_cur = fill_ramp (gain_arr, _mix_cur, _mix_step, nbr_spl);
	gain = 0;
	return gain_arr;
}

void CindraveDsp::mix_filter (float *const dst_ptr_arr[2], const float *const src_ptr_arr[2], int nbr_chn, int nbr_spl,
                              bool add_flag) noexcept
{
	alignas (16) float gain_arr[_ctrl_len];
	float g = 0;
	if (advance_mix (gain_arr, nbr_spl, g) == nullptr)
	{
		for (int chn = 0; chn < nbr_chn; ++chn)
		{
			float *dst_ptr = dst_ptr_arr[chn];
			const float *src_ptr = src_ptr_arr[chn];
			if (add_flag)
			{
				for (int pos = 0; pos < nbr_spl; ++pos)
				{
					dst_ptr[pos] += src_ptr[pos] * g;
				}
			}
			else
			{
				for (int pos = 0; pos < nbr_spl; ++pos)
				{
					dst_ptr[pos] = src_ptr[pos] * g;
				}
			}
		}
	}
	else
	{
		for (int chn = 0; chn < nbr_chn; ++chn)
		{
			float *dst_ptr = dst_ptr_arr[chn];
			const float *src_ptr = src_ptr_arr[chn];
			if (add_flag)
			{
				for (int pos = 0; pos < nbr_spl; ++pos)
				{
					dst_ptr[pos] += src_ptr[pos] * gain_arr[pos];
				}
			}
			else
			{
				for (int pos = 0; pos < nbr_spl; ++pos)
				{
					dst_ptr[pos] = src_ptr[pos] * gain_arr[pos];
				}
			}
		}
	}
}

namespace
{

// dst = norm · atan_flt ((bands + src · gain) · scale), or without the
// bands' sum: each frame as mix_filter then shape_atan compute it. The
// channels go in the same loop, so the curve's constants are set up once.
template <bool RAMP_FLAG, bool ADD_FLAG>
void mix_shape_atan_chns (float *const dst_ptr_arr[2], const float *const bands_ptr_arr[2],
                          const float *const src_ptr_arr[2], int nbr_chn, const float gain_arr[], float gain,
                          float scale, float norm, int nbr_spl) noexcept
{
	int pos = 0;
#if defined(__SSE2__) || defined(_M_X64)
	const __m128 scale_x4 = _mm_set1_ps (scale);
	const __m128 norm_x4 = _mm_set1_ps (norm);
	const __m128 gain_x4 = _mm_set1_ps (gain);
	for (; pos + 4 <= nbr_spl; pos += 4)
	{
		const __m128 g = RAMP_FLAG ? _mm_load_ps (gain_arr + pos) : gain_x4;
		for (int chn = 0; chn < nbr_chn; ++chn)
		{
			__m128 x = _mm_mul_ps (_mm_loadu_ps (src_ptr_arr[chn] + pos), g);
			if (ADD_FLAG)
			{
				x = _mm_add_ps (_mm_loadu_ps (bands_ptr_arr[chn] + pos), x);
			}
			_mm_storeu_ps (dst_ptr_arr[chn] + pos, _mm_mul_ps (norm_x4, atan_flt_x4 (_mm_mul_ps (x, scale_x4))));
		}
	}
#endif
	for (; pos < nbr_spl; ++pos)
	{
		for (int chn = 0; chn < nbr_chn; ++chn)
		{
			float x = src_ptr_arr[chn][pos] * (RAMP_FLAG ? gain_arr[pos] : gain);
			if (ADD_FLAG)
			{
				x = bands_ptr_arr[chn][pos] + x;
			}
			dst_ptr_arr[chn][pos] = norm * atan_flt (x * scale);
		}
	}
}

} // namespace

// mix_filter into the bands' sum, then shape_atan from it, in one pass
// without storing the mix and loading it back. dst may be the bands' sum.
void CindraveDsp::mix_shape_atan (float *const dst_ptr_arr[2], const float *const bands_ptr_arr[2],
                                  const float *const src_ptr_arr[2], int nbr_chn, int nbr_spl, bool add_flag) noexcept
{
	alignas (16) float gain_arr[_ctrl_len];
	float gain = 0;
	const bool ramp_flag = (advance_mix (gain_arr, nbr_spl, gain) != nullptr);
	const float scale = float (_sm_disto.get_current ()) * float (nuk::math::pi * 0.5);
	const float norm = float (2 / nuk::math::pi);
	if (ramp_flag && add_flag)
	{
		mix_shape_atan_chns<true, true> (dst_ptr_arr, bands_ptr_arr, src_ptr_arr, nbr_chn, gain_arr, gain, scale, norm,
		                                 nbr_spl);
	}
	else if (ramp_flag)
	{
		mix_shape_atan_chns<true, false> (dst_ptr_arr, bands_ptr_arr, src_ptr_arr, nbr_chn, gain_arr, gain, scale, norm,
		                                  nbr_spl);
	}
	else if (add_flag)
	{
		mix_shape_atan_chns<false, true> (dst_ptr_arr, bands_ptr_arr, src_ptr_arr, nbr_chn, gain_arr, gain, scale, norm,
		                                  nbr_spl);
	}
	else
	{
		mix_shape_atan_chns<false, false> (dst_ptr_arr, bands_ptr_arr, src_ptr_arr, nbr_chn, gain_arr, gain, scale,
		                                   norm, nbr_spl);
	}
}

void CindraveDsp::shape_atan (float *const dst_ptr_arr[2], const float *const src_ptr_arr[2], int nbr_chn,
                              int nbr_spl) const noexcept
{
	const float scale = float (_sm_disto.get_current ()) * float (nuk::math::pi * 0.5);
	const float norm = float (2 / nuk::math::pi);
	int pos = 0;
#if defined(__SSE2__) || defined(_M_X64)
	// Four frames per step: the arctangent is most of the saturation's cost,
	// and each lane computes what the scalar line below computes. The
	// channels go in the same loop, so the curve's constants are set up once.
	const __m128 scale_x4 = _mm_set1_ps (scale);
	const __m128 norm_x4 = _mm_set1_ps (norm);
	for (; pos + 4 <= nbr_spl; pos += 4)
	{
		for (int chn = 0; chn < nbr_chn; ++chn)
		{
			const __m128 x = _mm_loadu_ps (src_ptr_arr[chn] + pos);
			_mm_storeu_ps (dst_ptr_arr[chn] + pos, _mm_mul_ps (norm_x4, atan_flt_x4 (_mm_mul_ps (x, scale_x4))));
		}
	}
#endif
	for (; pos < nbr_spl; ++pos)
	{
		for (int chn = 0; chn < nbr_chn; ++chn)
		{
			dst_ptr_arr[chn][pos] = norm * atan_flt (src_ptr_arr[chn][pos] * scale);
		}
	}
}

void CindraveDsp::shape_table (float dst_ptr[], const float src_ptr[], int nbr_spl) const noexcept
{
	const ShaperTable &table = *_shaper_ptr;
	const float g = float (_sm_disto.get_current ());
	for (int pos = 0; pos < nbr_spl; ++pos)
	{
		const float u = g * src_ptr[pos];
		const float v = u + 31.5f;
		float y;
		if (! (v >= -0.5f)) // below the table, or not a number
		{
			y = table._val_lo;
		}
		else if (v >= 63.5f)
		{
			y = table._val_hi;
		}
		else
		{
			// Nearest integer, ties to even: segment i covers [i - 32, i - 31]
			const int i = int (std::nearbyint (v));
			const auto &c = table._coef_arr[i];
			y = c[0] + u * (c[1] + u * (c[2] + u * c[3]));
		}
		dst_ptr[pos] = y;
	}
}
