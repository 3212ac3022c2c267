#include "engine/filter/FilterTapStage.h"

#include "engine/filter/RampFill.h"
#include "nuk/math/MathConst.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <tuple>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

namespace
{

constexpr double sqrt_half = 0.7071067811865476;
// Fades and the Tone crossfade last 640 frames.
constexpr double ramp_speed = 1.0 / 640;

// std::round, without the library call: the truncation and the distance to
// it are both exact below 2^52 (above, d is an integer already).
inline double round_half_away (double d) noexcept
{
	if (! (std::fabs (d) < 4611686018427387904.0)) // 2^62
	{
		return std::round (d);
	}
	const double t = double (std::int64_t (d));
	return (std::fabs (d - t) >= 0.5) ? t + std::copysign (1.0, d) : t;
}

// round_half_away for a delay in frames. Whether a delay rounds up is a coin
// toss when the delay moves: a branch on it mispredicted half the time and
// cost more than the rest of the update. The truncation and the fraction
// are exact, so the sum of the comparison gives the same integer.
inline int round_delay (double d) noexcept
{
	if (! (d >= 0 && d < 2147483647.0))
	{
		return int (round_half_away (d));
	}
	const int t = int (d);
	return t + int (d - double (t) >= 0.5);
}

} // namespace

float FilterTapStage::compute_max_design_freq (float sample_freq) noexcept
{
	return std::nextafter (_max_freq_ratio * sample_freq, 0.0f);
}

void FilterTapStage::setup (OwnerInterface &owner, float *const scratch_ptr_arr[2])
{
	_scratch_ptr_arr[0] = scratch_ptr_arr[0];
	_scratch_ptr_arr[1] = scratch_ptr_arr[1];
	resize_delay_lines ();
	_owner_ptr = &owner;
	_band_delay = 0;
	_tone = 0.5f;
	_delay_smoother.set_time (0.1f);
	update_delays ();
	for (auto &filter : _design_arr)
	{
		filter.set_type (Biquad::Type_BANDPASS);
		filter.set_reso (1);
		filter.update_design ();
	}
	send_designs (_max_nbr_bands);
	_bank.clear_all ();
}

void FilterTapStage::set_stereo (bool flag) noexcept
{
	// The bank holds channel 1's coefficients in mono too.
	_stereo_flag = flag;
}

void FilterTapStage::set_sample_freq (float sample_freq)
{
	_sample_freq = sample_freq;
	_delay_smoother.set_sample_freq (sample_freq);
	// Bands designed for a higher rate may lie above the new Nyquist limit;
	// keep every design below it until the owner lays the bands out again.
	const float max_freq = compute_max_design_freq (sample_freq);
	for (auto &filter : _design_arr)
	{
		filter.set_sample_freq (sample_freq);
		filter.set_freq (std::min (filter.get_freq (), max_freq));
		filter.update_design ();
	}
	send_designs (_max_nbr_bands);
	_filters_changed_flag = true;
	resize_delay_lines ();
}

void FilterTapStage::set_band_delay (float ms) noexcept
{
	_band_delay = ms;
	_params_changed_flag = true;
}

void FilterTapStage::set_tone (float tone) noexcept
{
	_tone = tone;
	_params_changed_flag = true;
}

void FilterTapStage::set_band_freq (int band, float freq) noexcept
{
	assert (band >= 0 && band < _max_nbr_bands);
	_design_arr[band].set_freq (freq);
	_filters_changed_flag = true;
}

void FilterTapStage::set_band_q (int band, float q) noexcept
{
	assert (band >= 0 && band < _max_nbr_bands);
	_design_arr[band].set_q (q);
	_filters_changed_flag = true;
}

void FilterTapStage::set_active_count (int n) noexcept
{
	assert (n >= 0 && n <= _max_nbr_bands);
	_nbr_active = n;
	_filters_changed_flag = true;
}

void FilterTapStage::set_full_count (int n) noexcept
{
	assert (n >= 0 && n <= _max_nbr_bands);
	_nbr_full = n;
}

void FilterTapStage::set_target_count (int n) noexcept
{
	assert (n >= 0 && n <= _max_nbr_bands);
	_nbr_target = n;
}

void FilterTapStage::reset_params () noexcept
{
	_band_delay = 0;
	_tone = 0.5f;
}

void FilterTapStage::jump () noexcept
{
	assert (_owner_ptr != nullptr);

	_delay_smoother.set_target (_band_delay);
	_delay_smoother.jump ();
	update_delays ();

	_tone_prev = _tone;
	_tone_cur = _tone;
	const double a = double (_tone) * nuk::math::pi * 0.5;
	_tap_gain_cur = float (std::sin (a) * sqrt_half);
	_tap_gain_tgt = _tap_gain_cur;
	_tap_gain_step = 0;
	_owner_ptr->set_filter_mix_target (std::cos (a) * sqrt_half);
	_owner_ptr->jump_filter_mix ();

	_nbr_full = _nbr_active;
	_nbr_target = _nbr_active;
	for (int band = 0; band < _nbr_active; ++band)
	{
		_fade_arr[band] = 1;
	}

	// Both channels take the layout now, not at the next control update.
	for (auto &filter : _design_arr)
	{
		filter.update_design ();
	}
	send_designs (_max_nbr_bands);
	_bank.clear_all ();

	for (auto &line : _line_arr)
	{
		std::fill (line.begin (), line.end (), 0.0f);
	}
}

void FilterTapStage::update_control (int nbr_spl, Biquad *extra_ptr) noexcept
{
	assert (_owner_ptr != nullptr);

	_tone_prev = _tone_cur;

	if (_params_changed_flag)
	{
		_delay_smoother.set_target (_band_delay);
		_tone_cur = _tone;
		if (_tone_cur != _tone_prev)
		{
			const double a = double (_tone) * nuk::math::pi * 0.5;
			_tap_gain_tgt = float (std::sin (a) * sqrt_half);
			_owner_ptr->set_filter_mix_target (std::cos (a) * sqrt_half);
			_tap_gain_step = float ((_tap_gain_tgt - _tap_gain_cur) * ramp_speed);
		}
		_params_changed_flag = false;
	}

	if (_filters_changed_flag)
	{
		int band = 0;
		for (; band + 2 <= _nbr_active; band += 2)
		{
			Biquad::update_design_2 (_design_arr[band], _design_arr[band + 1]);
		}
		if (band < _nbr_active)
		{
			if (extra_ptr != nullptr)
			{
				Biquad::update_design_2 (_design_arr[band], *extra_ptr);
				extra_ptr = nullptr;
			}
			else
			{
				_design_arr[band].update_design ();
			}
		}
		send_designs (_nbr_active);
		_filters_changed_flag = false;
	}
	if (extra_ptr != nullptr)
	{
		extra_ptr->update_design ();
	}

	if (_delay_smoother.is_moving ())
	{
		_delay_smoother.advance (nbr_spl);
		update_delays ();
	}

	// Fade-in check
	const int full_beg = _nbr_full;
	for (int band = full_beg; band < _nbr_target; ++band)
	{
		if (_fade_arr[band] > 0.999f)
		{
			_fade_arr[band] = 1;
			++_nbr_full;
		}
	}

	// Fade-out check
	for (int band = _nbr_active - 1; band >= _nbr_target; --band)
	{
		if (_fade_arr[band] < 0.001f)
		{
			_fade_arr[band] = 0;
			--_nbr_active;
			_bank.clear_lane (0, band);
			_bank.clear_lane (1, band);
		}
	}

	if ((_tap_gain_tgt - _tap_gain_cur) * _tap_gain_step < 0)
	{
		_tap_gain_cur = _tap_gain_tgt;
		_tap_gain_step = 0;
	}
}

void FilterTapStage::process (float *const dst_ptr_arr[2], const float *const src_ptr_arr[2], int nbr_spl) noexcept
{
	process_any (dst_ptr_arr, src_ptr_arr, nbr_spl, nullptr);
}

bool FilterTapStage::process (float *const dst_ptr_arr[2], const float *const src_ptr_arr[2], int nbr_spl,
                              const BiquadBank::Extra &extra) noexcept
{
	return process_any (dst_ptr_arr, src_ptr_arr, nbr_spl, &extra);
}

bool FilterTapStage::process_any (float *const dst_ptr_arr[2], const float *const src_ptr_arr[2], int nbr_spl,
                                  const BiquadBank::Extra *extra_ptr) noexcept
{
	assert (nbr_spl >= 0 && nbr_spl <= _max_chunk_len);

	const int nbr_chn = get_nbr_chn ();

	write_delay_lines (src_ptr_arr, nbr_spl);

	if (_nbr_active == 0 || std::fabs (_tap_gain_cur) < 1e-9f)
	{
		// Also clears the destination when the Tone ramp still moves over
		// no band, so the gain below never scales stale data.
		for (int chn = 0; chn < nbr_chn; ++chn)
		{
			std::fill (dst_ptr_arr[chn], dst_ptr_arr[chn] + nbr_spl, 0.0f);
		}
		if (_tap_gain_step == 0)
		{
			return false;
		}
	}

	// Every band's read of the chunk: contiguous, as the line's first frames
	// are repeated after its end. The bank's lanes up to the end of its last
	// group need a source, summed or not.
	// Both channels read at the same place.
	const float *band_src_arr[2][BiquadBank::_max_lanes];
	const int nbr_src = std::max (_nbr_active, std::min ((_nbr_full + 3) & ~3, int (BiquadBank::_max_lanes)));
	const int read_pos = _write_pos - nbr_spl;
	const float *const line_0_ptr = _line_arr[0].data ();
	const float *const line_1_ptr = _line_arr[nbr_chn - 1].data ();
#if (defined(__SSE2__) || defined(_M_X64)) && INTPTR_MAX == INT64_MAX
	// Four bands at a time, up to the end of the group: the lanes past
	// nbr_src read the line's start, as inactive bands do. The offsets stay
	// far below 2^31 bytes, so the byte offsets widen to 64 bits with zeros.
	static_assert (BiquadBank::_max_lanes % 4 == 0 &&
	                   int (std::tuple_size_v<decltype (_delay_arr)>) >= BiquadBank::_max_lanes,
	               "the reads go four lanes at a time");
	const __m128i read_pos_x4 = _mm_set1_epi32 (read_pos);
	const __m128i mask_x4 = _mm_set1_epi32 (_line_mask);
	const __m128i nbr_active_x4 = _mm_set1_epi32 (_nbr_active);
	const __m128i base_0 = _mm_set1_epi64x (std::int64_t (reinterpret_cast<std::intptr_t> (line_0_ptr)));
	const __m128i base_1 = _mm_set1_epi64x (std::int64_t (reinterpret_cast<std::intptr_t> (line_1_ptr)));
	const __m128i zero = _mm_setzero_si128 ();
	__m128i band_x4 = _mm_setr_epi32 (0, 1, 2, 3);
	for (int band = 0; band < nbr_src; band += 4)
	{
		const __m128i delay_x4 = _mm_loadu_si128 (reinterpret_cast<const __m128i *> (_delay_arr.data () + band));
		const __m128i active = _mm_cmplt_epi32 (band_x4, nbr_active_x4);
		const __m128i ofs = _mm_and_si128 (_mm_and_si128 (_mm_sub_epi32 (read_pos_x4, delay_x4), mask_x4), active);
		const __m128i ofs_bytes = _mm_slli_epi32 (ofs, 2);
		const __m128i ofs_lo = _mm_unpacklo_epi32 (ofs_bytes, zero);
		const __m128i ofs_hi = _mm_unpackhi_epi32 (ofs_bytes, zero);
		__m128i *const dst_0 = reinterpret_cast<__m128i *> (&band_src_arr[0][band]);
		__m128i *const dst_1 = reinterpret_cast<__m128i *> (&band_src_arr[1][band]);
		_mm_storeu_si128 (dst_0, _mm_add_epi64 (base_0, ofs_lo));
		_mm_storeu_si128 (dst_0 + 1, _mm_add_epi64 (base_0, ofs_hi));
		_mm_storeu_si128 (dst_1, _mm_add_epi64 (base_1, ofs_lo));
		_mm_storeu_si128 (dst_1 + 1, _mm_add_epi64 (base_1, ofs_hi));
		band_x4 = _mm_add_epi32 (band_x4, _mm_set1_epi32 (4));
	}
#else
	for (int band = 0; band < nbr_src; ++band)
	{
		const int ofs = (band < _nbr_active) ? (read_pos - _delay_arr[band]) & _line_mask : 0;
		band_src_arr[0][band] = line_0_ptr + ofs;
		band_src_arr[1][band] = line_1_ptr + ofs;
	}
#endif

	// The bands at full level, both channels at once; the owner's filters
	// may take a free lane.
	const bool extra_flag =
	    (extra_ptr != nullptr && nbr_chn == 2 && _nbr_full > 0 && BiquadBank::has_free_lane (_nbr_full));
	_bank.process (band_src_arr, _nbr_full, dst_ptr_arr, nbr_chn, nbr_spl, false, extra_flag ? extra_ptr : nullptr);
	for (int band = _nbr_full; band < _nbr_target; ++band)
	{
		const float *const fade_src_arr[2] = { band_src_arr[0][band], band_src_arr[nbr_chn - 1][band] };
		mix_fading_band (dst_ptr_arr, fade_src_arr, band, nbr_spl, _fade_step);
	}
	for (int band = _nbr_target; band < _nbr_active; ++band)
	{
		const float *const fade_src_arr[2] = { band_src_arr[0][band], band_src_arr[nbr_chn - 1][band] };
		mix_fading_band (dst_ptr_arr, fade_src_arr, band, nbr_spl, -_fade_step);
	}

	if (_tap_gain_cur == _tap_gain_tgt)
	{
		const float g = _tap_gain_cur;
		for (int chn = 0; chn < nbr_chn; ++chn)
		{
			float *dst_ptr = dst_ptr_arr[chn];
			for (int pos = 0; pos < nbr_spl; ++pos)
			{
				dst_ptr[pos] *= g;
			}
		}
	}
	else
	{
		// The gain of every frame first, then the scaling four frames at a
		// time.
		alignas (16) float gain_arr[_max_chunk_len];
		_tap_gain_cur = fill_ramp (gain_arr, _tap_gain_cur, _tap_gain_step, nbr_spl);
		for (int chn = 0; chn < nbr_chn; ++chn)
		{
			float *dst_ptr = dst_ptr_arr[chn];
			for (int pos = 0; pos < nbr_spl; ++pos)
			{
				dst_ptr[pos] *= gain_arr[pos];
			}
		}
	}

	return extra_flag;
}

void FilterTapStage::resize_delay_lines ()
{
	// Room for the longest delay (15 bands × 50 ms) plus one chunk, so that
	// a read never reaches frames the same chunk has just written.
	const int min_len = int (_sample_freq * 0.75f) + _max_chunk_len + 1;
	if (_line_len < min_len)
	{
		int len = 1;
		while (len < min_len)
		{
			len *= 2;
		}
		for (auto &line : _line_arr)
		{
			line.resize (size_t (len) + _line_guard, 0.0f);
			std::copy (line.begin (), line.begin () + _line_guard, line.begin () + len);
		}
		_line_len = len;
		_line_mask = len - 1;
		if (_write_pos >= len)
		{
			_write_pos = 0;
		}
	}
}

void FilterTapStage::update_delays () noexcept
{
	const double b = _delay_smoother.get_current () * 0.001;
	const double fs = _sample_freq;
	// Band i waits i · b, or (15 - i) · |b| when b is negative.
	const double b_abs = (b < 0) ? std::fabs (b) : b;
	int band = 0;
#if defined(__SSE2__) || defined(_M_X64)
	// Two bands at a time, each lane computing what round_delay computes,
	// while every delay lies within the integers.
	const __m128d b_x2 = _mm_set1_pd (b_abs);
	const __m128d fs_x2 = _mm_set1_pd (fs);
	const __m128d half = _mm_set1_pd (0.5);
	const __m128d lim = _mm_set1_pd (2147483647.0);
	for (; band + 2 <= _max_nbr_bands; band += 2)
	{
		const __m128d mul = (b < 0) ? _mm_setr_pd (double (_max_nbr_bands - band), double (_max_nbr_bands - band - 1))
		                            : _mm_setr_pd (double (band), double (band + 1));
		const __m128d d = _mm_mul_pd (_mm_mul_pd (mul, b_x2), fs_x2);
		if (_mm_movemask_pd (_mm_and_pd (_mm_cmpge_pd (d, _mm_setzero_pd ()), _mm_cmplt_pd (d, lim))) != 3)
		{
			break;
		}
		const __m128i t = _mm_cvttpd_epi32 (d);
		const __m128d up = _mm_cmpge_pd (_mm_sub_pd (d, _mm_cvtepi32_pd (t)), half);
		// The comparison's all-ones lanes are -1 as integers: subtracting
		// them adds one.
		const __m128i up_32 = _mm_shuffle_epi32 (_mm_castpd_si128 (up), _MM_SHUFFLE (3, 3, 2, 0));
		const __m128i r = _mm_sub_epi32 (t, up_32);
		_delay_arr[band] = _mm_cvtsi128_si32 (r);
		_delay_arr[band + 1] = _mm_cvtsi128_si32 (_mm_shuffle_epi32 (r, _MM_SHUFFLE (1, 1, 1, 1)));
	}
#endif
	for (; band < _max_nbr_bands; ++band)
	{
		const double d = (b < 0) ? double (_max_nbr_bands - band) * b_abs * fs : double (band) * b * fs;
		_delay_arr[band] = round_delay (d);
	}
}

namespace
{

// One step of the noise generator: s -> (c - a s) mod 2^31.
constexpr uint32_t noise_mul = 1043968403u;
constexpr uint32_t noise_add = 12345u;
constexpr uint32_t noise_mask = 0x7FFFFFFFu;

inline uint32_t noise_step (uint32_t s) noexcept
{
	return (noise_add - noise_mul * s) & noise_mask;
}

// n steps at once: s -> (cn + an s) mod 2^31, the affine maps composed
// in 32-bit arithmetic, which the final mask reduces exactly.
struct NoiseSteps
{
	uint32_t mul;
	uint32_t add;
};

constexpr NoiseSteps compose_noise_steps (int nbr_steps) noexcept
{
	uint32_t mul = 1;
	uint32_t add = 0;
	for (int k = 0; k < nbr_steps; ++k)
	{
		// s -> c - a (add + mul s)
		add = noise_add - noise_mul * add;
		mul = 0u - noise_mul * mul;
	}
	return NoiseSteps{ mul, add };
}

constexpr NoiseSteps noise_step_4_coefs = compose_noise_steps (4);
constexpr NoiseSteps noise_step_8_coefs = compose_noise_steps (8);

inline uint32_t noise_step_4 (uint32_t s) noexcept
{
	return (noise_step_4_coefs.add + noise_step_4_coefs.mul * s) & noise_mask;
}

// amp when bit 16 of the state is set, -amp otherwise. The sign bit is
// set from the state bit: a branch on it would be a coin toss per frame.
inline float noise_val (uint32_t s, float amp) noexcept
{
	uint32_t bits = 0;
	std::memcpy (&bits, &amp, sizeof (bits));
	bits |= (~s & 0x10000u) << 15;
	float val = 0;
	std::memcpy (&val, &bits, sizeof (val));
	return val;
}

#if defined(__SSE2__) || defined(_M_X64)

// noise_step_4 (or a composition of other lengths) in four lanes. The low half of a 32-bit product is all the
// step needs, and SSE2 multiplies only lanes 0 and 2 into 64 bits: the odd
// lanes go through a second multiplication.
inline __m128i noise_step_x4 (__m128i s, NoiseSteps coefs) noexcept
{
	const __m128i mul = _mm_set1_epi32 (int (coefs.mul));
	const __m128i prod_02 = _mm_mul_epu32 (s, mul);
	const __m128i prod_13 = _mm_mul_epu32 (_mm_srli_epi64 (s, 32), mul);
	const __m128i lo = _mm_unpacklo_epi32 (_mm_shuffle_epi32 (prod_02, _MM_SHUFFLE (0, 0, 2, 0)),
	                                       _mm_shuffle_epi32 (prod_13, _MM_SHUFFLE (0, 0, 2, 0)));
	return _mm_and_si128 (_mm_add_epi32 (lo, _mm_set1_epi32 (int (coefs.add))), _mm_set1_epi32 (int (noise_mask)));
}

// The states 1 + ofs … 4 + ofs steps after s, one per lane, each from s
// by its composed step, so none waits on another.
template <int OFS>
inline __m128i noise_steps_after (uint32_t s) noexcept
{
	alignas (
	    16) static constexpr NoiseSteps coefs_arr[4] = { compose_noise_steps (OFS + 1), compose_noise_steps (OFS + 2),
		                                                 compose_noise_steps (OFS + 3), compose_noise_steps (OFS + 4) };
	const __m128i mul =
	    _mm_setr_epi32 (int (coefs_arr[0].mul), int (coefs_arr[1].mul), int (coefs_arr[2].mul), int (coefs_arr[3].mul));
	const __m128i add =
	    _mm_setr_epi32 (int (coefs_arr[0].add), int (coefs_arr[1].add), int (coefs_arr[2].add), int (coefs_arr[3].add));
	const __m128i s_x4 = _mm_set1_epi32 (int (s));
	const __m128i prod_02 = _mm_mul_epu32 (s_x4, mul);
	const __m128i prod_13 = _mm_mul_epu32 (s_x4, _mm_srli_epi64 (mul, 32));
	const __m128i lo = _mm_unpacklo_epi32 (_mm_shuffle_epi32 (prod_02, _MM_SHUFFLE (0, 0, 2, 0)),
	                                       _mm_shuffle_epi32 (prod_13, _MM_SHUFFLE (0, 0, 2, 0)));
	return _mm_and_si128 (_mm_add_epi32 (lo, add), _mm_set1_epi32 (int (noise_mask)));
}

// noise_val in four lanes.
inline __m128 noise_val_x4 (__m128i s, float amp) noexcept
{
	const __m128i sign = _mm_slli_epi32 (_mm_andnot_si128 (s, _mm_set1_epi32 (0x10000)), 15);
	return _mm_or_ps (_mm_set1_ps (amp), _mm_castsi128_ps (sign));
}

#endif

// dst = src + noise on each channel. Written out in vectors: the
// compiler's own version checks overlaps and peels frames at every call,
// which costs more than the frames of a small block; the channels share
// the loop and the noise loads.
template <int NBR_CHN>
inline void add_noise (float *const dst_ptr_arr[2], const float *const src_ptr_arr[2], const float noise_ptr[],
                       int nbr_spl) noexcept
{
	int k = 0;
#if defined(__SSE2__) || defined(_M_X64)
	for (; k + 8 <= nbr_spl; k += 8)
	{
		const __m128 n0 = _mm_loadu_ps (noise_ptr + k);
		const __m128 n1 = _mm_loadu_ps (noise_ptr + k + 4);
		for (int chn = 0; chn < NBR_CHN; ++chn)
		{
			const __m128 a = _mm_add_ps (_mm_loadu_ps (src_ptr_arr[chn] + k), n0);
			const __m128 b = _mm_add_ps (_mm_loadu_ps (src_ptr_arr[chn] + k + 4), n1);
			_mm_storeu_ps (dst_ptr_arr[chn] + k, a);
			_mm_storeu_ps (dst_ptr_arr[chn] + k + 4, b);
		}
	}
	if (k + 4 <= nbr_spl)
	{
		const __m128 n0 = _mm_loadu_ps (noise_ptr + k);
		for (int chn = 0; chn < NBR_CHN; ++chn)
		{
			_mm_storeu_ps (dst_ptr_arr[chn] + k, _mm_add_ps (_mm_loadu_ps (src_ptr_arr[chn] + k), n0));
		}
		k += 4;
	}
	for (; k < nbr_spl; ++k)
	{
		const __m128 n0 = _mm_load_ss (noise_ptr + k);
		for (int chn = 0; chn < NBR_CHN; ++chn)
		{
			_mm_store_ss (dst_ptr_arr[chn] + k, _mm_add_ss (_mm_load_ss (src_ptr_arr[chn] + k), n0));
		}
	}
#else
	for (; k < nbr_spl; ++k)
	{
		for (int chn = 0; chn < NBR_CHN; ++chn)
		{
			dst_ptr_arr[chn][k] = src_ptr_arr[chn][k] + noise_ptr[k];
		}
	}
#endif
}

inline void add_noise (float *const dst_ptr_arr[2], const float *const src_ptr_arr[2], const float noise_ptr[],
                       int nbr_chn, int nbr_spl) noexcept
{
	if (nbr_chn == 2)
	{
		add_noise<2> (dst_ptr_arr, src_ptr_arr, noise_ptr, nbr_spl);
	}
	else
	{
		add_noise<1> (dst_ptr_arr, src_ptr_arr, noise_ptr, nbr_spl);
	}
}

} // namespace

void FilterTapStage::write_delay_lines (const float *const src_ptr_arr[2], int nbr_spl) noexcept
{
	// One chunk: process_any never passes more.
	assert (nbr_spl >= 0 && nbr_spl <= _max_chunk_len);
	constexpr float noise_amp = 1e-18f;
	const int nbr_chn = get_nbr_chn ();
	uint32_t state = _noise_state;
	const int pos_w = _write_pos;
	// The noise of the chunk first, then plain sums per channel; the ring
	// wraps at most once inside a chunk.
	alignas (16) float noise_arr[_max_chunk_len];
	// Tiny white noise keeps the band filters out of subnormal numbers.
	// Four generators, each four steps ahead of the last one, give the
	// same sequence without waiting on one multiplication per frame.
	int k = 0;
	if (nbr_spl >= 4)
	{
#if defined(__SSE2__) || defined(_M_X64)
		// The four generators in the lanes of a register, and four more
		// in a second one: each multiplication waits on the one eight
		// frames before it, not four.
		__m128i a_x4 = noise_steps_after<0> (state);
		__m128i b_x4 = noise_steps_after<4> (state);
		__m128i last_x4 = a_x4;
		for (; k + 8 <= nbr_spl; k += 8)
		{
			_mm_store_ps (noise_arr + k, noise_val_x4 (a_x4, noise_amp));
			_mm_store_ps (noise_arr + k + 4, noise_val_x4 (b_x4, noise_amp));
			last_x4 = b_x4;
			a_x4 = noise_step_x4 (a_x4, noise_step_8_coefs);
			b_x4 = noise_step_x4 (b_x4, noise_step_8_coefs);
		}
		if (k + 4 <= nbr_spl)
		{
			_mm_store_ps (noise_arr + k, noise_val_x4 (a_x4, noise_amp));
			last_x4 = a_x4;
			k += 4;
		}
		state = uint32_t (_mm_cvtsi128_si32 (_mm_shuffle_epi32 (last_x4, _MM_SHUFFLE (3, 3, 3, 3))));
#else
		uint32_t s0 = noise_step (state);
		uint32_t s1 = noise_step (s0);
		uint32_t s2 = noise_step (s1);
		uint32_t s3 = noise_step (s2);
		for (; k + 4 <= nbr_spl; k += 4)
		{
			noise_arr[k] = noise_val (s0, noise_amp);
			noise_arr[k + 1] = noise_val (s1, noise_amp);
			noise_arr[k + 2] = noise_val (s2, noise_amp);
			noise_arr[k + 3] = noise_val (s3, noise_amp);
			state = s3;
			s0 = noise_step_4 (s0);
			s1 = noise_step_4 (s1);
			s2 = noise_step_4 (s2);
			s3 = noise_step_4 (s3);
		}
#endif
	}
	for (; k < nbr_spl; ++k)
	{
		state = noise_step (state);
		noise_arr[k] = noise_val (state, noise_amp);
	}
	_noise_state = state;

	float *const line_ptr_arr[2] = { _line_arr[0].data (), _line_arr[1].data () };
	const float *const s_arr[2] = { src_ptr_arr[0], src_ptr_arr[nbr_chn - 1] };
	const int len_1 = _line_len - pos_w;
	if (nbr_spl <= len_1)
	{
		float *const dst_arr[2] = { line_ptr_arr[0] + pos_w, line_ptr_arr[1] + pos_w };
		add_noise (dst_arr, s_arr, noise_arr, nbr_chn, nbr_spl);
		// The frames written at the start of the line, again after its end.
		if (pos_w < _line_guard)
		{
			copy_guard (line_ptr_arr, nbr_chn, pos_w, std::min (pos_w + nbr_spl, int (_line_guard)));
		}
	}
	else
	{
		float *const dst_arr[2] = { line_ptr_arr[0] + pos_w, line_ptr_arr[1] + pos_w };
		add_noise (dst_arr, s_arr, noise_arr, nbr_chn, len_1);
		const float *const s2_arr[2] = { s_arr[0] + len_1, s_arr[1] + len_1 };
		add_noise (line_ptr_arr, s2_arr, noise_arr + len_1, nbr_chn, nbr_spl - len_1);
		copy_guard (line_ptr_arr, nbr_chn, 0, nbr_spl - len_1);
	}
	_write_pos = (pos_w + nbr_spl) & _line_mask;
}

void FilterTapStage::copy_guard (float *const line_ptr_arr[2], int nbr_chn, int beg, int end) const noexcept
{
	for (int chn = 0; chn < nbr_chn; ++chn)
	{
		float *const line_ptr = line_ptr_arr[chn];
		for (int k = beg; k < end; ++k)
		{
			line_ptr[_line_len + k] = line_ptr[k];
		}
	}
}

void FilterTapStage::mix_fading_band (float *const dst_ptr_arr[2], const float *const src_ptr_arr[2], int band,
                                      int nbr_spl, float step) noexcept
{
	float *const scratch_ptr_arr[2] = { _scratch_ptr_arr[0], _scratch_ptr_arr[1] };
	_bank.process_lane (band, scratch_ptr_arr, src_ptr_arr, get_nbr_chn (), nbr_spl);

	alignas (16) float gain_arr[_max_chunk_len];
	_fade_arr[band] = fill_ramp (gain_arr, _fade_arr[band], step, nbr_spl);

	for (int chn = 0; chn < get_nbr_chn (); ++chn)
	{
		float *dst_ptr = dst_ptr_arr[chn];
		const float *src_ptr = scratch_ptr_arr[chn];
		if (band > 0)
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

void FilterTapStage::send_designs (int nbr_bands) noexcept
{
	for (int band = 0; band < nbr_bands; ++band)
	{
		_bank.set_coefs (band, _design_arr[band]);
	}
}
