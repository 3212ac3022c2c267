/*
 * Runs many biquads side by side, four lanes to a group and two channels to a lane, with
 * coefficients and histories stored field by field so one vector load takes a field for four lanes
 * of a channel. Filters enter through set_coefs and load_lane; process sums every lane's output
 * into one destination per channel, and process_lane runs one lane alone. The SSE loops pair
 * groups and transpose four frames at a time, yet keep each lane's recursion in Biquad's order and
 * each frame's sum in lane order. A free lane of a partial last group can carry one extra Biquad
 * per channel, whose history and ring go back to it.
 */
#include "engine/filter/BiquadBank.h"

#include "engine/filter/WideLanes.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

#if defined(CINDRAVEL_WIDE_LANES)
#include <immintrin.h>
#endif

// Only the coefficients, the same in both channels; a0 is not stored since the recursion never
// reads it, and the lane's histories stay as they are.
void BiquadBank::set_coefs (int lane, const Biquad &f) noexcept
{
	assert (lane >= 0 && lane < _max_lanes);
	const float coef_arr[Field_X1] = { f._b0, f._b1, f._b2, f._a1, f._a2 };
	// Lane n lives in group n >> 2 at position n & 3, so lane 6 is group 1, position 2.
	float (&val)[Field_NBR_ELT][2][4] = _grp_arr[lane >> 2]._val;
	const int k = lane & 3;
	for (int field = 0; field < Field_X1; ++field)
	{
		val[field][0][k] = coef_arr[field];
		val[field][1][k] = coef_arr[field];
	}
}

void BiquadBank::load_lane (int chn, int lane, const Biquad &f) noexcept
{
	assert (chn >= 0 && chn < 2 && lane >= 0 && lane < _max_lanes);
	float field_arr[Field_NBR_ELT];
	// The history goes in newest first, the order the lane loops read it; the filter's ring only
	// picks which slots that is.
	read_fields (f, field_arr);
	float (&val)[Field_NBR_ELT][2][4] = _grp_arr[lane >> 2]._val;
	for (int field = 0; field < Field_NBR_ELT; ++field)
	{
		val[field][chn][lane & 3] = field_arr[field];
	}
}

void BiquadBank::read_fields (const Biquad &f, float field_arr[Field_NBR_ELT]) noexcept
{
	field_arr[Field_B0] = f._b0;
	field_arr[Field_B1] = f._b1;
	field_arr[Field_B2] = f._b2;
	field_arr[Field_A1] = f._a1;
	field_arr[Field_A2] = f._a2;
	// X1 and Y1 come from the slot _newest names, so the lane resumes from the filter's latest
	// frame.
	field_arr[Field_X1] = f._mem_x[f._newest];
	field_arr[Field_X2] = f._mem_x[1 - f._newest];
	field_arr[Field_Y1] = f._mem_y[f._newest];
	field_arr[Field_Y2] = f._mem_y[1 - f._newest];
}

// The newest slot moved on by the block's length.
void BiquadBank::write_history (Biquad &f, const float hist_arr[4], int nbr_spl) noexcept
{
	// Matches the parity rule of the Biquad process paths, so the filter's next process_guarded
	// places its guard where the bank left off. Example: _newest 1 and 5 frames gives 0.
	const int newest = (f._newest + nbr_spl) & 1;
	f._newest = newest;
	f._mem_x[newest] = hist_arr[0];
	f._mem_x[1 - newest] = hist_arr[1];
	f._mem_y[newest] = hist_arr[2];
	f._mem_y[1 - newest] = hist_arr[3];
}

void BiquadBank::clear_lane (int chn, int lane) noexcept
{
	assert (chn >= 0 && chn < 2 && lane >= 0 && lane < _max_lanes);
	float (&val)[Field_NBR_ELT][2][4] = _grp_arr[lane >> 2]._val;
	// Only the four history fields from Field_X1 on; the coefficients stay.
	for (int field = Field_X1; field < Field_NBR_ELT; ++field)
	{
		val[field][chn][lane & 3] = 0;
	}
}

void BiquadBank::clear_all () noexcept
{
	for (int lane = 0; lane < _max_lanes; ++lane)
	{
		clear_lane (0, lane);
		clear_lane (1, lane);
	}
}

// Tests history only; a bank lane keeps no ring position.
bool BiquadBank::is_lane_cleared (int chn, int lane) const noexcept
{
	assert (chn >= 0 && chn < 2 && lane >= 0 && lane < _max_lanes);
	const float (&val)[Field_NBR_ELT][2][4] = _grp_arr[lane >> 2]._val;
	for (int field = Field_X1; field < Field_NBR_ELT; ++field)
	{
		if (val[field][chn][lane & 3] != 0)
		{
			return false;
		}
	}
	return true;
}

bool BiquadBank::has_free_lane (int nbr_lanes) noexcept
{
#if defined(__SSE2__) || defined(_M_X64)
	// A free lane exists only when the last group is partial: 6 lanes leave position 2 of group 1
	// free, 8 lanes none. Without SSE the extra filter has no lane to run in.
	return nbr_lanes > 0 && nbr_lanes < _max_lanes && (nbr_lanes & 3) != 0;
#else
	(void)nbr_lanes;
	return false;
#endif
}

#if defined(__SSE2__) || defined(_M_X64)

namespace
{

using GroupVal = float[BiquadBank::Field_NBR_ELT][2][4];

// What the frame loops of a run of NBR_GRP groups read, set up together so
// that it goes to them as one argument.
template <int NBR_GRP>
struct GroupRun
{
	// The groups' values in run order; for a partial last group, its copy.
	GroupVal *val_ptr_arr[NBR_GRP];
	// Per channel and group, the sources of its four lanes
	const float *const *src_arr[2][NBR_GRP];
	// Per channel, the guards of the even and of the odd frames
	__m128 guard_arr[2][2];
	// The last group's own values when it runs from a copy, or nullptr:
	// the lanes it sums take their histories back
	GroupVal *keep_ptr;
};

// Four filters, one per lane, each lane computing exactly what the scalar
// loop computes, in the same order.
struct Lanes4
{
	__m128 b0, b1, b2, a1, a2;
	__m128 x1, x2, y1, y2;

	inline void load (const GroupVal &v, int c) noexcept
	{
		b0 = _mm_loadu_ps (v[BiquadBank::Field_B0][c]);
		b1 = _mm_loadu_ps (v[BiquadBank::Field_B1][c]);
		b2 = _mm_loadu_ps (v[BiquadBank::Field_B2][c]);
		a1 = _mm_loadu_ps (v[BiquadBank::Field_A1][c]);
		a2 = _mm_loadu_ps (v[BiquadBank::Field_A2][c]);
		x1 = _mm_loadu_ps (v[BiquadBank::Field_X1][c]);
		x2 = _mm_loadu_ps (v[BiquadBank::Field_X2][c]);
		y1 = _mm_loadu_ps (v[BiquadBank::Field_Y1][c]);
		y2 = _mm_loadu_ps (v[BiquadBank::Field_Y2][c]);
	}

	inline void store_hist (GroupVal &v, int c) const noexcept
	{
		_mm_storeu_ps (v[BiquadBank::Field_X1][c], x1);
		_mm_storeu_ps (v[BiquadBank::Field_X2][c], x2);
		_mm_storeu_ps (v[BiquadBank::Field_Y1][c], y1);
		_mm_storeu_ps (v[BiquadBank::Field_Y2][c], y2);
	}

	inline __m128 step (__m128 x) noexcept
	{
		// (b0·x + b1·x1) + b2·x2, then minus (a1·y1 + a2·y2), as in Biquad::process_impl.
		const __m128 ff = _mm_add_ps (_mm_add_ps (_mm_mul_ps (b0, x), _mm_mul_ps (b1, x1)), _mm_mul_ps (b2, x2));
		return step_ff (x, ff);
	}

	// With a guard added to the first product: -0 leaves a lane exactly as
	// step computes it.
	inline __m128 step (__m128 x, __m128 guard) noexcept
	{
		// A +0 guard would turn a -0 sum into +0, while x + (−0) is x for every x, sign of zero
		// included.
		const __m128 ff =
		    _mm_add_ps (_mm_add_ps (_mm_add_ps (_mm_mul_ps (b0, x), guard), _mm_mul_ps (b1, x1)), _mm_mul_ps (b2, x2));
		return step_ff (x, ff);
	}

	inline __m128 step_ff (__m128 x, __m128 ff) noexcept
	{
		const __m128 fb = _mm_add_ps (_mm_mul_ps (a1, y1), _mm_mul_ps (a2, y2));
		const __m128 y = _mm_sub_ps (ff, fb);
		x2 = x1;
		x1 = x;
		y2 = y1;
		y1 = y;
		return y;
	}
};

inline __m128 sel (__m128 m, __m128 a, __m128 b) noexcept
{
	// Bitwise: lanes where m is all ones take a, the rest take b.
	return _mm_or_ps (_mm_and_ps (m, a), _mm_andnot_ps (m, b));
}

// All ones in the lanes below n (0 to 4).
alignas (16) const std::int32_t below_mask_arr[5][4] = {
	{ 0, 0, 0, 0 }, { -1, 0, 0, 0 }, { -1, -1, 0, 0 }, { -1, -1, -1, 0 }, { -1, -1, -1, -1 }
};

inline __m128 load_mask (const std::int32_t m[4]) noexcept
{
	// below_mask_arr is 16-aligned and each row is 16 bytes, so the aligned load holds for every
	// row.
	return _mm_load_ps (reinterpret_cast<const float *> (m));
}

// Adds the first nbr bands of b (1 to 4) to sum, one after the other; with
// first_flag the first band is the sum.
inline __m128 add_bands (__m128 sum, const __m128 b[4], int nbr, bool first_flag) noexcept
{
	// Writing the first band as it is instead of adding it to 0 keeps a -0 output -0, as a plain
	// store of one band would.
	sum = first_flag ? b[0] : _mm_add_ps (sum, b[0]);
	if (nbr > 1)
	{
		sum = _mm_add_ps (sum, b[1]);
		if (nbr > 2)
		{
			sum = _mm_add_ps (sum, b[2]);
			if (nbr > 3)
			{
				sum = _mm_add_ps (sum, b[3]);
			}
		}
	}
	return sum;
}

inline float add_bands (float sum, const float b[4], int nbr, bool first_flag) noexcept
{
	sum = first_flag ? b[0] : sum + b[0];
	for (int k = 1; k < nbr; ++k)
	{
		sum += b[k];
	}
	return sum;
}

#if defined(CINDRAVEL_WIDE_LANES)

// The two channels of a stereo bank side by side, channel 0 in the low half
// of 256-bit vectors and channel 1 in the high half, as a group lies in
// memory: every lane computes what the 128-bit loop computes, in the same
// order, with half the instructions.
CINDRAVEL_WIDE_TARGET inline __m256 join (__m128 lo, __m128 hi) noexcept
{
	return _mm256_insertf128_ps (_mm256_castps128_ps256 (lo), hi, 1);
}

CINDRAVEL_WIDE_TARGET inline __m256 load_2 (const float *lo_ptr, const float *hi_ptr) noexcept
{
	return join (_mm_loadu_ps (lo_ptr), _mm_loadu_ps (hi_ptr));
}

CINDRAVEL_WIDE_TARGET inline void store_2 (float *lo_ptr, float *hi_ptr, __m256 x) noexcept
{
	_mm_storeu_ps (lo_ptr, _mm256_castps256_ps128 (x));
	_mm_storeu_ps (hi_ptr, _mm256_extractf128_ps (x, 1));
}

// _MM_TRANSPOSE4_PS within each half.
CINDRAVEL_WIDE_TARGET inline void transpose_halves (__m256 v[4]) noexcept
{
	// After the unpacks and shuffles, element j of row i in each half moves to element i of row j;
	// the two halves never mix.
	const __m256 t0 = _mm256_unpacklo_ps (v[0], v[1]);
	const __m256 t1 = _mm256_unpackhi_ps (v[0], v[1]);
	const __m256 t2 = _mm256_unpacklo_ps (v[2], v[3]);
	const __m256 t3 = _mm256_unpackhi_ps (v[2], v[3]);
	v[0] = _mm256_shuffle_ps (t0, t2, 0x44);
	v[1] = _mm256_shuffle_ps (t0, t2, 0xEE);
	v[2] = _mm256_shuffle_ps (t1, t3, 0x44);
	v[3] = _mm256_shuffle_ps (t1, t3, 0xEE);
}

struct Lanes8
{
	__m256 b0, b1, b2, a1, a2;
	__m256 x1, x2, y1, y2;

	CINDRAVEL_WIDE_TARGET inline void load (const GroupVal &v) noexcept
	{
		// One 256-bit load takes [field][0][0..3] and [field][1][0..3], which lie next to each
		// other: channel 0 low, channel 1 high.
		b0 = _mm256_loadu_ps (v[BiquadBank::Field_B0][0]);
		b1 = _mm256_loadu_ps (v[BiquadBank::Field_B1][0]);
		b2 = _mm256_loadu_ps (v[BiquadBank::Field_B2][0]);
		a1 = _mm256_loadu_ps (v[BiquadBank::Field_A1][0]);
		a2 = _mm256_loadu_ps (v[BiquadBank::Field_A2][0]);
		x1 = _mm256_loadu_ps (v[BiquadBank::Field_X1][0]);
		x2 = _mm256_loadu_ps (v[BiquadBank::Field_X2][0]);
		y1 = _mm256_loadu_ps (v[BiquadBank::Field_Y1][0]);
		y2 = _mm256_loadu_ps (v[BiquadBank::Field_Y2][0]);
	}

	CINDRAVEL_WIDE_TARGET inline void store_hist (GroupVal &v) const noexcept
	{
		_mm256_storeu_ps (v[BiquadBank::Field_X1][0], x1);
		_mm256_storeu_ps (v[BiquadBank::Field_X2][0], x2);
		_mm256_storeu_ps (v[BiquadBank::Field_Y1][0], y1);
		_mm256_storeu_ps (v[BiquadBank::Field_Y2][0], y2);
	}

	CINDRAVEL_WIDE_TARGET inline __m256 step (__m256 x) noexcept
	{
		const __m256 ff =
		    _mm256_add_ps (_mm256_add_ps (_mm256_mul_ps (b0, x), _mm256_mul_ps (b1, x1)), _mm256_mul_ps (b2, x2));
		return step_ff (x, ff);
	}

	CINDRAVEL_WIDE_TARGET inline __m256 step (__m256 x, __m256 guard) noexcept
	{
		const __m256 ff =
		    _mm256_add_ps (_mm256_add_ps (_mm256_add_ps (_mm256_mul_ps (b0, x), guard), _mm256_mul_ps (b1, x1)),
		                   _mm256_mul_ps (b2, x2));
		return step_ff (x, ff);
	}

	CINDRAVEL_WIDE_TARGET inline __m256 step_ff (__m256 x, __m256 ff) noexcept
	{
		const __m256 fb = _mm256_add_ps (_mm256_mul_ps (a1, y1), _mm256_mul_ps (a2, y2));
		const __m256 y = _mm256_sub_ps (ff, fb);
		x2 = x1;
		x1 = x;
		y2 = y1;
		y1 = y;
		return y;
	}
};

CINDRAVEL_WIDE_TARGET inline __m256 add_bands (__m256 sum, const __m256 b[4], int nbr, bool first_flag) noexcept
{
	sum = first_flag ? b[0] : _mm256_add_ps (sum, b[0]);
	if (nbr > 1)
	{
		sum = _mm256_add_ps (sum, b[1]);
		if (nbr > 2)
		{
			sum = _mm256_add_ps (sum, b[2]);
			if (nbr > 3)
			{
				sum = _mm256_add_ps (sum, b[3]);
			}
		}
	}
	return sum;
}

// The frame loops of BiquadBank::process_grp for two channels, with the
// loads and stores of the groups' lanes.
template <int NBR_GRP, bool EXTRA_FLAG>
CINDRAVEL_WIDE_TARGET void run_bank_wide (const GroupRun<NBR_GRP> &run, float *const dst_ptr_arr[],
                                          float *const extra_dst_arr[], int nbr_last, int nbr_spl,
                                          bool add_flag) noexcept
{
	GroupVal *const *const val_ptr_arr = run.val_ptr_arr;
	const auto &src_arr = run.src_arr;
	const auto &guard_arr = run.guard_arr;
	// The extra filter takes the first lane left out of the sum.
	const int extra_lane = nbr_last;
	constexpr int g_x = NBR_GRP - 1;
	Lanes8 w[NBR_GRP];
	for (int g = 0; g < NBR_GRP; ++g)
	{
		w[g].load (*val_ptr_arr[g]);
	}
	// Channel 0's guards in the low half and channel 1's in the high half, where Lanes8 keeps each
	// channel.
	const __m256 guard_even = join (guard_arr[0][0], guard_arr[1][0]);
	const __m256 guard_odd = join (guard_arr[0][1], guard_arr[1][1]);
	const __m256 no_guard = _mm256_set1_ps (-0.f);
	float *const dst_0 = dst_ptr_arr[0];
	float *const dst_1 = dst_ptr_arr[1];

	int pos = 0;
	// Four frames per pass; pos stays a multiple of 4, so v[0] and v[2] are even frames and v[1]
	// and v[3] odd.
	for (; pos + 4 <= nbr_spl; pos += 4)
	{
		__m256 sum = add_flag ? load_2 (dst_0 + pos, dst_1 + pos) : _mm256_setzero_ps ();
		for (int g = 0; g < NBR_GRP; ++g)
		{
			const float *const *s0 = src_arr[0][g];
			const float *const *s1 = src_arr[1][g];
			// v[j] holds lane j's next four inputs in each half; after the transpose v[i] is frame
			// pos + i across the four lanes.
			__m256 v[4] = { load_2 (s0[0] + pos, s1[0] + pos), load_2 (s0[1] + pos, s1[1] + pos),
				            load_2 (s0[2] + pos, s1[2] + pos), load_2 (s0[3] + pos, s1[3] + pos) };
			transpose_halves (v);
			if (g == g_x && EXTRA_FLAG)
			{
				v[0] = w[g].step (v[0], guard_even);
				v[1] = w[g].step (v[1], guard_odd);
				v[2] = w[g].step (v[2], guard_even);
				// The block's last frame never takes the guard, as process_impl's lone last frame
				// does not.
				v[3] = w[g].step (v[3], (pos + 4 < nbr_spl) ? guard_odd : no_guard);
			}
			else
			{
				v[0] = w[g].step (v[0]);
				v[1] = w[g].step (v[1]);
				v[2] = w[g].step (v[2]);
				v[3] = w[g].step (v[3]);
			}
			transpose_halves (v);
			// Transposed back, v[j] is lane j's four outputs again, so the sum adds lanes 0 to
			// nbr_last − 1 in order, and v[extra_lane] is the extra filter's output.
			sum = add_bands (sum, v, (g == g_x) ? nbr_last : 4, g == 0 && ! add_flag);
			if (g == g_x && EXTRA_FLAG)
			{
				store_2 (extra_dst_arr[0] + pos, extra_dst_arr[1] + pos, v[extra_lane]);
			}
		}
		store_2 (dst_0 + pos, dst_1 + pos, sum);
	}
	// Frames left over from the groups of four, one at a time, with the guard picked by the
	// frame's parity.
	for (; pos < nbr_spl; ++pos)
	{
		float sum_0 = add_flag ? dst_0[pos] : 0.f;
		float sum_1 = add_flag ? dst_1[pos] : 0.f;
		for (int g = 0; g < NBR_GRP; ++g)
		{
			const float *const *s0 = src_arr[0][g];
			const float *const *s1 = src_arr[1][g];
			const __m256 x = _mm256_setr_ps (s0[0][pos], s0[1][pos], s0[2][pos], s0[3][pos], s1[0][pos], s1[1][pos],
			                                 s1[2][pos], s1[3][pos]);
			float y_arr[8];
			if (g == g_x && EXTRA_FLAG)
			{
				const __m256 guard = (pos + 1 < nbr_spl) ? ((pos & 1) == 0 ? guard_even : guard_odd) : no_guard;
				_mm256_storeu_ps (y_arr, w[g].step (x, guard));
				extra_dst_arr[0][pos] = y_arr[extra_lane];
				extra_dst_arr[1][pos] = y_arr[4 + extra_lane];
			}
			else
			{
				_mm256_storeu_ps (y_arr, w[g].step (x));
			}
			const int nbr = (g == g_x) ? nbr_last : 4;
			const bool first_flag = (g == 0 && ! add_flag);
			sum_0 = add_bands (sum_0, y_arr, nbr, first_flag);
			sum_1 = add_bands (sum_1, y_arr + 4, nbr, first_flag);
		}
		dst_0[pos] = sum_0;
		dst_1[pos] = sum_1;
	}

	// Every group's history goes back, the last one's into its copy when partial; keep_ptr then
	// brings only the summed lanes into the bank.
	for (int g = 0; g < NBR_GRP; ++g)
	{
		w[g].store_hist (*val_ptr_arr[g]);
	}
	if (run.keep_ptr != nullptr)
	{
		// Stores only the lanes below nbr_last, in both halves.
		const __m128 m = _mm_load_ps (reinterpret_cast<const float *> (below_mask_arr[nbr_last]));
		const __m256i m_2 = _mm256_castps_si256 (join (m, m));
		GroupVal &keep = *run.keep_ptr;
		// _mm256_maskstore_ps writes only lanes whose mask sign bit is set, so lanes from nbr_last
		// on keep the bank's old values.
		_mm256_maskstore_ps (keep[BiquadBank::Field_X1][0], m_2, w[g_x].x1);
		_mm256_maskstore_ps (keep[BiquadBank::Field_X2][0], m_2, w[g_x].x2);
		_mm256_maskstore_ps (keep[BiquadBank::Field_Y1][0], m_2, w[g_x].y1);
		_mm256_maskstore_ps (keep[BiquadBank::Field_Y2][0], m_2, w[g_x].y2);
	}
}

#endif // CINDRAVEL_WIDE_LANES

} // namespace

#endif // SSE2

void BiquadBank::process (const float *const src_arr[2][_max_lanes], int nbr_lanes, float *const dst_ptr_arr[2],
                          int nbr_chn, int nbr_spl, bool add_flag, const Extra *extra_ptr) noexcept
{
	assert (nbr_lanes >= 0 && nbr_lanes <= _max_lanes);
	assert (nbr_chn == 1 || nbr_chn == 2);
	assert (extra_ptr == nullptr || (nbr_chn == 2 && has_free_lane (nbr_lanes)));
	// An empty block or bank changes nothing, histories included.
	if (nbr_lanes <= 0 || nbr_spl <= 0)
	{
		return;
	}
#if defined(__SSE2__) || defined(_M_X64)
	// Groups two by two: twice the independent recursions in flight. The
	// sums of a pair go through the destination, which rounds nothing.
	for (int grp = 0; grp * 4 < nbr_lanes; grp += 2)
	{
		// Example: 14 lanes run as groups 0–1 (8 lanes, nbr_last 4), then groups 2–3 with 6 lanes,
		// so two_flag holds and nbr_last is 2.
		const int nbr = std::min (nbr_lanes - grp * 4, 8);
		const bool two_flag = (nbr > 4);
		const int nbr_last = two_flag ? nbr - 4 : nbr;
		// After the first pair the destination already holds a partial sum, so later pairs add to
		// it.
		const bool add_grp_flag = (add_flag || grp > 0);
		// Only the last pair of groups holds the free lane: with 14 lanes, grp 2 gives 8 + 8 ≥ 14
		// while grp 0 gives 8 < 14.
		const bool extra_flag = (extra_ptr != nullptr && grp * 4 + 8 >= nbr_lanes);
		// Mono never takes the extra filter, as the asserts require.
		if (nbr_chn == 2)
		{
			if (extra_flag)
			{
				if (two_flag)
				{
					process_grp<2, 2, true> (grp, src_arr, nbr_last, dst_ptr_arr, nbr_spl, add_grp_flag, extra_ptr);
				}
				else
				{
					process_grp<2, 1, true> (grp, src_arr, nbr_last, dst_ptr_arr, nbr_spl, add_grp_flag, extra_ptr);
				}
			}
			else if (two_flag)
			{
				process_grp<2, 2, false> (grp, src_arr, nbr_last, dst_ptr_arr, nbr_spl, add_grp_flag, nullptr);
			}
			else
			{
				process_grp<2, 1, false> (grp, src_arr, nbr_last, dst_ptr_arr, nbr_spl, add_grp_flag, nullptr);
			}
		}
		else if (two_flag)
		{
			process_grp<1, 2, false> (grp, src_arr, nbr_last, dst_ptr_arr, nbr_spl, add_grp_flag, nullptr);
		}
		else
		{
			process_grp<1, 1, false> (grp, src_arr, nbr_last, dst_ptr_arr, nbr_spl, add_grp_flag, nullptr);
		}
	}
#else
	(void)extra_ptr;
	// Without SSE each lane runs over the whole block in turn, unguarded; the first lane writes
	// and later ones add, so each frame still sums the lanes in order.
	for (int chn = 0; chn < nbr_chn; ++chn)
	{
		float *const dst_ptr = dst_ptr_arr[chn];
		for (int lane = 0; lane < nbr_lanes; ++lane)
		{
			float (&val)[Field_NBR_ELT][2][4] = _grp_arr[lane >> 2]._val;
			const int k = lane & 3;
			const float b0 = val[Field_B0][chn][k];
			const float b1 = val[Field_B1][chn][k];
			const float b2 = val[Field_B2][chn][k];
			const float a1 = val[Field_A1][chn][k];
			const float a2 = val[Field_A2][chn][k];
			float x1 = val[Field_X1][chn][k];
			float x2 = val[Field_X2][chn][k];
			float y1 = val[Field_Y1][chn][k];
			float y2 = val[Field_Y2][chn][k];
			const float *const src_ptr = src_arr[chn][lane];
			const bool write_flag = (lane == 0 && ! add_flag);
			for (int pos = 0; pos < nbr_spl; ++pos)
			{
				const float x = src_ptr[pos];
				const float y = b0 * x + b1 * x1 + b2 * x2 - (a1 * y1 + a2 * y2);
				dst_ptr[pos] = write_flag ? y : dst_ptr[pos] + y;
				x2 = x1;
				x1 = x;
				y2 = y1;
				y1 = y;
			}
			val[Field_X1][chn][k] = x1;
			val[Field_X2][chn][k] = x2;
			val[Field_Y1][chn][k] = y1;
			val[Field_Y2][chn][k] = y2;
		}
	}
#endif
}

#if defined(__SSE2__) || defined(_M_X64)

// The delay reads of four frames are transposed into four vectors of one
// frame each, and the outputs transposed back, so that every frame's sum
// still adds the lanes one after the other.
template <int NBR_CHN, int NBR_GRP, bool EXTRA_FLAG>
void BiquadBank::process_grp (int grp_beg, const float *const src_arr[2][_max_lanes], int nbr_last,
                              float *const dst_ptr_arr[2], int nbr_spl, bool add_flag, const Extra *extra_ptr) noexcept
{
	constexpr int g_x = NBR_GRP - 1;
	// With the extra filter, has_free_lane made sure that nbr_last < 4.
	const int extra_lane = nbr_last;
	// nbr_last 4 means the last group is summed whole and runs from the bank itself.
	const bool last_whole_flag = (nbr_last == 4);
	GroupRun<NBR_GRP> run;
	GroupVal *(&val_ptr_arr)[NBR_GRP] = run.val_ptr_arr;
	for (int g = 0; g < NBR_GRP; ++g)
	{
		val_ptr_arr[g] = &_grp_arr[grp_beg + g]._val;
	}

	// Every lane of a group reads a valid source; the extra filter's takes
	// the place of its lane's.
	const float *extra_src_arr[2][4];
	const float *const *(&grp_src_arr)[2][NBR_GRP] = run.src_arr;
	for (int c = 0; c < NBR_CHN; ++c)
	{
		for (int g = 0; g < NBR_GRP; ++g)
		{
			// src_arr[c] + 4·group points at that group's four source pointers.
			grp_src_arr[c][g] = src_arr[c] + (grp_beg + g) * 4;
		}
		if (EXTRA_FLAG)
		{
			// The last group then reads this local copy of its four source pointers, with the
			// extra lane's entry replaced.
			std::copy (grp_src_arr[c][g_x], grp_src_arr[c][g_x] + 4, extra_src_arr[c]);
			extra_src_arr[c][extra_lane] = extra_ptr->src_ptr_arr[c];
			grp_src_arr[c][g_x] = extra_src_arr[c];
		}
	}

	// A partial last group runs from a copy that takes the extra filter in
	// its free lane; the lanes it does not sum keep their histories.
	GroupVal &last_val = *val_ptr_arr[g_x];
	alignas (32) GroupVal last_copy;
	run.keep_ptr = nullptr;
	if (! last_whole_flag)
	{
		// Copied whole, so the unsummed lanes compute from their own data; their results and new
		// histories are then dropped.
		std::memcpy (&last_copy, &last_val, sizeof (last_copy));
		val_ptr_arr[g_x] = &last_copy;
		run.keep_ptr = &last_val;
	}

	// The extra filter's guard goes to the first frame of every pair of its
	// ring, so to the frames whose parity matches its newest slot, but for
	// the block's last frame, which has no partner; every other lane adds
	// -0.
	__m128 (&guard_arr)[2][2] = run.guard_arr;
	for (int c = 0; c < NBR_CHN; ++c)
	{
		alignas (16) float g_even[4] = { -0.f, -0.f, -0.f, -0.f };
		alignas (16) float g_odd[4] = { -0.f, -0.f, -0.f, -0.f };
		if (EXTRA_FLAG)
		{
			constexpr float guard = 1e-18f;
			// f._newest 0 puts the guard on even frames and 1 on odd ones, as in process_impl
			// where _newest 1 makes frame 0 finish a pair and frames 1, 3, ... start new ones. The
			// extra filter's coefficients and history then replace that lane of the copy.
			const Biquad &f = *extra_ptr->f_ptr_arr[c];
			(f._newest == 0 ? g_even : g_odd)[extra_lane] = guard;
			float field_arr[Field_NBR_ELT];
			read_fields (f, field_arr);
			for (int field = 0; field < Field_NBR_ELT; ++field)
			{
				last_copy[field][c][extra_lane] = field_arr[field];
			}
		}
		guard_arr[c][0] = _mm_load_ps (g_even);
		guard_arr[c][1] = _mm_load_ps (g_odd);
	}
	if (NBR_CHN == 1)
	{
		guard_arr[1][0] = guard_arr[0][0];
		guard_arr[1][1] = guard_arr[0][1];
	}
	const __m128 no_guard = _mm_set1_ps (-0.f);

	bool done_flag = false;
#if defined(CINDRAVEL_WIDE_LANES)
	if constexpr (NBR_CHN == 2)
	{
		// Stereo runs through run_bank_wide when WideLanes::is_on reports true; that path also
		// restores the summed lanes of a partial group itself.
		if (WideLanes::is_on ())
		{
			run_bank_wide<NBR_GRP, EXTRA_FLAG> (run, dst_ptr_arr, EXTRA_FLAG ? extra_ptr->dst_ptr_arr : nullptr,
			                                    nbr_last, nbr_spl, add_flag);
			done_flag = true;
		}
	}
#endif
	if (! done_flag)
	{
		// One Lanes4 per channel and group, all loaded before the frame loops and stored back
		// after them.
		Lanes4 lanes[NBR_CHN][NBR_GRP];
		for (int c = 0; c < NBR_CHN; ++c)
		{
			for (int g = 0; g < NBR_GRP; ++g)
			{
				lanes[c][g].load (*val_ptr_arr[g], c);
			}
		}

		int pos = 0;
		for (; pos + 4 <= nbr_spl; pos += 4)
		{
			for (int c = 0; c < NBR_CHN; ++c)
			{
				// With add_flag the four frames start from what the destination holds; otherwise
				// the first group's bands become the sum directly.
				__m128 sum = add_flag ? _mm_loadu_ps (dst_ptr_arr[c] + pos) : _mm_setzero_ps ();
				for (int g = 0; g < NBR_GRP; ++g)
				{
					const float *const *s = grp_src_arr[c][g];
					__m128 v[4] = { _mm_loadu_ps (s[0] + pos), _mm_loadu_ps (s[1] + pos), _mm_loadu_ps (s[2] + pos),
						            _mm_loadu_ps (s[3] + pos) };
					_MM_TRANSPOSE4_PS (v[0], v[1], v[2], v[3]);
					if (g == g_x && EXTRA_FLAG)
					{
						v[0] = lanes[c][g].step (v[0], guard_arr[c][0]);
						v[1] = lanes[c][g].step (v[1], guard_arr[c][1]);
						v[2] = lanes[c][g].step (v[2], guard_arr[c][0]);
						v[3] = lanes[c][g].step (v[3], (pos + 4 < nbr_spl) ? guard_arr[c][1] : no_guard);
					}
					else
					{
						v[0] = lanes[c][g].step (v[0]);
						v[1] = lanes[c][g].step (v[1]);
						v[2] = lanes[c][g].step (v[2]);
						v[3] = lanes[c][g].step (v[3]);
					}
					_MM_TRANSPOSE4_PS (v[0], v[1], v[2], v[3]);
					sum = add_bands (sum, v, (g == g_x) ? nbr_last : 4, g == 0 && ! add_flag);
					if (g == g_x && EXTRA_FLAG)
					{
						_mm_storeu_ps (extra_ptr->dst_ptr_arr[c] + pos, v[extra_lane]);
					}
				}
				_mm_storeu_ps (dst_ptr_arr[c] + pos, sum);
			}
		}
		// Tail frames fewer than four: each goes in as one vector of four lanes, and
		// guard_arr[c][pos & 1] picks its parity's guard.
		for (; pos < nbr_spl; ++pos)
		{
			for (int c = 0; c < NBR_CHN; ++c)
			{
				float sum = add_flag ? dst_ptr_arr[c][pos] : 0.f;
				for (int g = 0; g < NBR_GRP; ++g)
				{
					const float *const *s = grp_src_arr[c][g];
					alignas (16) float y_arr[4];
					const __m128 x = _mm_setr_ps (s[0][pos], s[1][pos], s[2][pos], s[3][pos]);
					if (g == g_x && EXTRA_FLAG)
					{
						_mm_store_ps (y_arr,
						              lanes[c][g].step (x, (pos + 1 < nbr_spl) ? guard_arr[c][pos & 1] : no_guard));
						// Only the extra lane's output goes to the extra destination; the sum
						// takes the lanes below it.
						extra_ptr->dst_ptr_arr[c][pos] = y_arr[extra_lane];
					}
					else
					{
						_mm_store_ps (y_arr, lanes[c][g].step (x));
					}
					sum = add_bands (sum, y_arr, (g == g_x) ? nbr_last : 4, g == 0 && ! add_flag);
				}
				dst_ptr_arr[c][pos] = sum;
			}
		}

		for (int c = 0; c < NBR_CHN; ++c)
		{
			for (int g = 0; g < NBR_GRP; ++g)
			{
				lanes[c][g].store_hist (*val_ptr_arr[g], c);
			}
		}
	}

	if (! last_whole_flag)
	{
		// Lanes below nbr_last take the copy's new history, the others keep the bank's old one;
		// the copy is 32-aligned, the bank's rows are read unaligned.
		const __m128 m = load_mask (below_mask_arr[nbr_last]);
		for (int c = 0; c < NBR_CHN; ++c)
		{
			// The summed lanes take their histories back, unless the wide
			// loops have done it already.
			for (int field = Field_X1; field < Field_NBR_ELT && ! done_flag; ++field)
			{
				float *const p = last_val[field][c];
				_mm_storeu_ps (p, sel (m, _mm_load_ps (last_copy[field][c]), _mm_loadu_ps (p)));
			}
			if (EXTRA_FLAG)
			{
				const float hist_arr[4] = { last_copy[Field_X1][c][extra_lane], last_copy[Field_X2][c][extra_lane],
					                        last_copy[Field_Y1][c][extra_lane], last_copy[Field_Y2][c][extra_lane] };
				// The extra filter's ring moves by nbr_spl's parity as if it had run
				// process_guarded itself; this runs after the wide path too.
				write_history (*extra_ptr->f_ptr_arr[c], hist_arr, nbr_spl);
			}
		}
	}
}

#endif // SSE2

// Runs one lane by itself into its own destinations, overwriting, with no guard and no summing.
void BiquadBank::process_lane (int lane, float *const dst_ptr_arr[2], const float *const src_ptr_arr[2], int nbr_chn,
                               int nbr_spl) noexcept
{
	assert (lane >= 0 && lane < _max_lanes);
	assert (nbr_chn == 1 || nbr_chn == 2);
	float (&val)[Field_NBR_ELT][2][4] = _grp_arr[lane >> 2]._val;
	const int k = lane & 3;
#if defined(__SSE2__) || defined(_M_X64)
	// Channel 0 in lane 0, channel 1 in lane 1.
	const auto ld = [&val, k] (int field) noexcept { return _mm_setr_ps (val[field][0][k], val[field][1][k], 0, 0); };
	Lanes4 l;
	l.b0 = ld (Field_B0);
	l.b1 = ld (Field_B1);
	l.b2 = ld (Field_B2);
	l.a1 = ld (Field_A1);
	l.a2 = ld (Field_A2);
	l.x1 = ld (Field_X1);
	l.x2 = ld (Field_X2);
	l.y1 = ld (Field_Y1);
	l.y2 = ld (Field_Y2);
	float *const dst_0 = dst_ptr_arr[0];
	const float *const src_0 = src_ptr_arr[0];
	if (nbr_chn == 2)
	{
		float *const dst_1 = dst_ptr_arr[1];
		const float *const src_1 = src_ptr_arr[1];
		for (int pos = 0; pos < nbr_spl; ++pos)
		{
			// Both channels' frames in one vector as [x0, x1, 0, 0]; lane 1's output reaches dst_1
			// through the shuffle.
			const __m128 y = l.step (_mm_unpacklo_ps (_mm_load_ss (src_0 + pos), _mm_load_ss (src_1 + pos)));
			_mm_store_ss (dst_0 + pos, y);
			_mm_store_ss (dst_1 + pos, _mm_shuffle_ps (y, y, _MM_SHUFFLE (1, 1, 1, 1)));
		}
	}
	else
	{
		// Mono feeds 0 into vector lane 1; channel 1's result there is never stored.
		for (int pos = 0; pos < nbr_spl; ++pos)
		{
			_mm_store_ss (dst_0 + pos, l.step (_mm_load_ss (src_0 + pos)));
		}
	}
	alignas (16) float h[4][4];
	// Lane c of each history vector is channel c's new value.
	_mm_store_ps (h[0], l.x1);
	_mm_store_ps (h[1], l.x2);
	_mm_store_ps (h[2], l.y1);
	_mm_store_ps (h[3], l.y2);
	// Only channels below nbr_chn take their history back, so mono leaves channel 1 as it was.
	for (int c = 0; c < nbr_chn; ++c)
	{
		for (int field = Field_X1; field < Field_NBR_ELT; ++field)
		{
			val[field][c][k] = h[field - Field_X1][c];
		}
	}
#else
	for (int c = 0; c < nbr_chn; ++c)
	{
		const float b0 = val[Field_B0][c][k];
		const float b1 = val[Field_B1][c][k];
		const float b2 = val[Field_B2][c][k];
		const float a1 = val[Field_A1][c][k];
		const float a2 = val[Field_A2][c][k];
		float x1 = val[Field_X1][c][k];
		float x2 = val[Field_X2][c][k];
		float y1 = val[Field_Y1][c][k];
		float y2 = val[Field_Y2][c][k];
		for (int pos = 0; pos < nbr_spl; ++pos)
		{
			const float x = src_ptr_arr[c][pos];
			const float y = b0 * x + b1 * x1 + b2 * x2 - (a1 * y1 + a2 * y2);
			dst_ptr_arr[c][pos] = y;
			x2 = x1;
			x1 = x;
			y2 = y1;
			y1 = y;
		}
		val[Field_X1][c][k] = x1;
		val[Field_X2][c][k] = x2;
		val[Field_Y1][c][k] = y1;
		val[Field_Y2][c][k] = y2;
	}
#endif
}
