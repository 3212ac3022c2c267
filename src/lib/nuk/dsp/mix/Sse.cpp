/*
 * Provides four-wide SSE versions of the mixing routines that the dispatch table can point to, and
 * compiles only when NUK_DSP_MIX_SSE is set. Each public routine checks alignment in debug builds
 * and runs a templated body over the largest multiple of four frames with aligned loads and
 * stores. It then hands the remaining frames to the matching Plain routine, with every pointer
 * moved past the body. The gain providers GainNone, GainCst and GainRamp let a single body
 * template serve the unscaled, constant-gain and ramped variants. The _auto routines choose
 * between constant and ramp by comparing the start and end values. fill_table stores these
 * routines in a Table.
 */
#include "nuk/dsp/mix/Sse.h"

#if NUK_DSP_MIX_SSE

#include "nuk/dsp/mix/Plain.h"

#include <xmmintrin.h>

#include <cassert>
#include <cstdint>

namespace nuk::dsp::mix
{

namespace
{

// Aligned packed loads fault on misaligned addresses: catch the caller's
// mistake in debug builds with a readable message instead.
inline bool is_aligned (const void *ptr) noexcept
{
	// Keeps only the low four address bits, so any pointer that is not a multiple of 16 bytes
	// fails: address 1024 passes and address 1028 fails.
	return (reinterpret_cast<std::uintptr_t> (ptr) & 15) == 0;
}

// The template is variadic so each routine checks all of its buffers in one call. In release
// builds the fold of void casts only silences unused-parameter warnings, and no test runs at all.
template <typename... P>
inline void check_align (P... ptr) noexcept
{
#if defined(NDEBUG)
	((void)ptr, ...);
#else
	// The fold over && stops at the first misaligned pointer. With a single pointer it reduces to
	// that pointer's own test.
	const bool ok_flag = (is_aligned (ptr) && ...);
	assert (ok_flag && "buffers of the aligned table start on 16 bytes");
#endif
}

// Returns the largest multiple of 4 that does not exceed nbr_spl, which is the number of frames
// the vector loops cover. For example, 10 gives 8 and leaves 2 frames for the plain tail, while 3
// gives 0 and sends every frame to the tail. Clearing the two low bits rounds down this way for
// non-negative counts.
inline int body_len_4 (int nbr_spl) noexcept
{
	return nbr_spl & ~3;
}

// This is an aligned load. Callers always add an offset that is a multiple of 4 floats to a
// pointer that check_align accepts, so the address stays on 16 bytes.
inline __m128 load (const float *ptr) noexcept
{
	// _mm_load_ps requires a 16-byte address, unlike _mm_loadu_ps.
	return _mm_load_ps (ptr);
}

// This is the aligned store that matches load and has the same 16-byte precondition on ptr.
inline void store (float *ptr, __m128 v) noexcept
{
	_mm_store_ps (ptr, v);
}

// Gain providers: a body applies the gain of the current block of four
// frames to its vectors, then moves on to the next block.
struct GainNone
{
	// Returns the vector unchanged, so the unscaled copy and mix variants reuse the same body
	// templates without a multiply.
	__m128 apply (__m128 v) const noexcept { return v; }
	void next () noexcept {}
};

// Broadcasts the constant gain to all four lanes once, at construction. Because next does nothing,
// every block is scaled by the same vector.
struct GainCst
{
	explicit GainCst (float gain) noexcept
	: _g (_mm_set1_ps (gain))
	{
	}
	// Multiplies lane by lane, so each of the four frames in the block gets the same gain.
	__m128 apply (__m128 v) const noexcept { return _mm_mul_ps (v, _g); }
	// get returns the gain vector itself, for callers that store the gain values rather than
	// multiply by them.
	__m128 get () const noexcept { return _g; }
	void next () noexcept {}
	__m128 _g;
};

// Lanes hold g_beg + (0, 1, 2, 3) * step and advance by 4 * step per block.
struct GainRamp
{
	// Lane k holds the gain of frame k in the first block. For example, g_beg 0 and step 0.1 give
	// (0, 0.1, 0.2, 0.3) and a _step_4 of 0.4 in every lane.
	GainRamp (float g_beg, float step) noexcept
	: _g (_mm_setr_ps (g_beg, g_beg + step, g_beg + 2 * step, g_beg + 3 * step))
	, _step_4 (_mm_set1_ps (4 * step))
	{
	}
	// The step spreads the change over nbr_spl frames, so frame i gets g_beg + i * step and g_end
	// would be the gain of the frame just after the last one. For example, 0 to 1 over 10 frames
	// gives a step of 0.1 and a last frame at 0.9.
	static GainRamp make (float g_beg, float g_end, int nbr_spl) noexcept
	{
		return GainRamp (g_beg, (g_end - g_beg) / float (nbr_spl));
	}
	// Each lane has its own gain, so the four frames of a block are scaled by four successive ramp
	// values.
	__m128 apply (__m128 v) const noexcept { return _mm_mul_ps (v, _g); }
	__m128 get () const noexcept { return _g; }
	// Moves every lane one block ahead. The gain is built by repeated float additions rather than
	// computed as g_beg + i * step, so rounding builds up over long buffers.
	void next () noexcept { _g = _mm_add_ps (_g, _step_4); }
	// Gain of the first frame after the blocks done so far.
	float cur () const noexcept { return _mm_cvtss_f32 (_g); }
	// Holds the gains of the block that comes next. The bodies read it through apply and get, and
	// cur reads its lane 0.
	__m128 _g;
	// Holds the per-block increment, four steps in every lane, which is added on each next.
	__m128 _step_4;
};

// 16 floats per pass, the rest through the plain fill.
void fill_16 (float buf[], int nbr_spl, float val) noexcept
{
	// fill_16 checks only buf. It stores the broadcast value and never reads the old contents.
	check_align (buf);
	const __m128 v = _mm_set1_ps (val);
	// Rounds down to a multiple of 16 to allow four stores per pass. For example, 37 frames give
	// 32 frames in two passes and 5 frames for Plain::fill, and any count under 16 skips the loop
	// entirely.
	const int nbr_body = nbr_spl & ~15;
	for (int pos = 0; pos < nbr_body; pos += 16)
	{
		store (buf + pos, v);
		store (buf + pos + 4, v);
		store (buf + pos + 8, v);
		store (buf + pos + 12, v);
	}
	// The tail also covers counts that are multiples of 4 but not of 16, such as 20, which leaves
	// 4 frames for the plain fill.
	if (nbr_body < nbr_spl)
	{
		Plain::fill (buf + nbr_body, nbr_spl - nbr_body, val);
	}
}

/*** Bodies: nbr_body is a multiple of 4 ************************************/

template <class G>
void scale_1_body (float buf[], int nbr_body, G &g) noexcept
{
	// Scales in place. Each block is loaded, scaled by the gain of the current block and written
	// back. The provider then advances, so a ramp stays in step with the frame position.
	for (int pos = 0; pos < nbr_body; pos += 4)
	{
		store (buf + pos, g.apply (load (buf + pos)));
		g.next ();
	}
}

template <class G>
void scale_2_body (float buf1[], float buf2[], int nbr_body, G &g) noexcept
{
	// Both buffers share one provider, and next runs once per block after both channels are
	// written. A ramp therefore gives frame i the same gain in both buffers.
	for (int pos = 0; pos < nbr_body; pos += 4)
	{
		store (buf1 + pos, g.apply (load (buf1 + pos)));
		store (buf2 + pos, g.apply (load (buf2 + pos)));
		g.next ();
	}
}

template <class G>
void copy_1_1_body (float dst[], const float src[], int nbr_body, G &g) noexcept
{
	// Writes dst = gain * src block by block. The result with GainNone is a plain aligned copy.
	for (int pos = 0; pos < nbr_body; pos += 4)
	{
		store (dst + pos, g.apply (load (src + pos)));
		g.next ();
	}
}

template <class G>
void copy_1_2_body (float dst1[], float dst2[], const float src[], int nbr_body, G &g) noexcept
{
	for (int pos = 0; pos < nbr_body; pos += 4)
	{
		// The scaled vector is computed once and written to both outputs, so dst1 and dst2 get the
		// same values.
		const __m128 v = g.apply (load (src + pos));
		store (dst1 + pos, v);
		store (dst2 + pos, v);
		g.next ();
	}
}

template <class G>
void copy_2_1_body (float dst[], const float src1[], const float src2[], int nbr_body, G &g) noexcept
{
	for (int pos = 0; pos < nbr_body; pos += 4)
	{
		// Sums first and applies the gain afterwards, so dst = gain * (src1 + src2) with one
		// multiply per block. There is no halving, so two full-scale inputs can reach twice full
		// scale.
		const __m128 sum = _mm_add_ps (load (src1 + pos), load (src2 + pos));
		store (dst + pos, g.apply (sum));
		g.next ();
	}
}

template <class G>
void copy_2_2_body (float dst1[], float dst2[], const float src1[], const float src2[], int nbr_body, G &g) noexcept
{
	for (int pos = 0; pos < nbr_body; pos += 4)
	{
		// Both sources are read before either destination is written in the block. Each pair is
		// scaled by the same provider.
		const __m128 a = load (src1 + pos);
		const __m128 b = load (src2 + pos);
		store (dst1 + pos, g.apply (a));
		store (dst2 + pos, g.apply (b));
		g.next ();
	}
}

template <class G>
void pan_1_2_body (float dst1[], float dst2[], const float src[], int nbr_body, G &g1, G &g2) noexcept
{
	// Uses two providers, one per output, that advance together after each block. Each output
	// therefore follows its own gain or ramp over the same frame positions.
	for (int pos = 0; pos < nbr_body; pos += 4)
	{
		const __m128 s = load (src + pos);
		store (dst1 + pos, g1.apply (s));
		store (dst2 + pos, g2.apply (s));
		g1.next ();
		g2.next ();
	}
}

template <class G>
void xfade_2_1_body (float dst[], const float src1[], const float src2[], int nbr_body, G &pos_g) noexcept
{
	// Mixes as out = a + pos * (b - a), so pos 0 gives src1 and pos 1 gives src2. For example, a =
	// 2, b = 6 and pos = 0.25 give 3. The form needs one multiply per block instead of two.
	for (int pos = 0; pos < nbr_body; pos += 4)
	{
		const __m128 a = load (src1 + pos);
		const __m128 b = load (src2 + pos);
		store (dst + pos, _mm_add_ps (a, pos_g.apply (_mm_sub_ps (b, a))));
		pos_g.next ();
	}
}

// Coefficient providers in member order m11, m12, m21, m22.
template <class G>
void matrix_2_2_body (float dst1[], float dst2[], const float src1[], const float src2[], int nbr_body,
                      G (&m)[4]) noexcept
{
	// Computes dst1 = m11 * src1 + m21 * src2 and dst2 = m12 * src1 + m22 * src2, taking m[0] to
	// m[3] as m11, m12, m21, m22. For example, m11 1, m21 0.5, src1 2 and src2 4 give dst1 = 4.
	// Both sources are loaded before either store.
	for (int pos = 0; pos < nbr_body; pos += 4)
	{
		const __m128 a = load (src1 + pos);
		const __m128 b = load (src2 + pos);
		store (dst1 + pos, _mm_add_ps (m[0].apply (a), m[2].apply (b)));
		store (dst2 + pos, _mm_add_ps (m[1].apply (a), m[3].apply (b)));
		// All four coefficient providers advance after the block, so ramped coefficients stay at
		// the same frame position as each other.
		for (auto &c : m)
		{
			c.next ();
		}
	}
}

template <class G>
void copy_1_2i_body (float dst[], const float src[], int nbr_body, G &g) noexcept
{
	// unpacklo(v, v) gives v0 v0 v1 v1 and unpackhi gives v2 v2 v3 v3, which duplicates each mono
	// frame into both slots of a stereo frame. Four input frames fill eight output floats, hence
	// dst + pos * 2. That offset is a multiple of 8 floats, so it stays on 16 bytes.
	for (int pos = 0; pos < nbr_body; pos += 4)
	{
		const __m128 v = g.apply (load (src + pos));
		store (dst + pos * 2, _mm_unpacklo_ps (v, v));
		store (dst + pos * 2 + 4, _mm_unpackhi_ps (v, v));
		g.next ();
	}
}

template <class G>
void copy_2_2i_body (float dst[], const float src1[], const float src2[], int nbr_body, G &g) noexcept
{
	// unpacklo(a, b) gives a0 b0 a1 b1 and unpackhi gives a2 b2 a3 b3, so src1 fills the even
	// slots and src2 the odd ones. The gain is applied to both channels before interleaving.
	for (int pos = 0; pos < nbr_body; pos += 4)
	{
		const __m128 a = g.apply (load (src1 + pos));
		const __m128 b = g.apply (load (src2 + pos));
		store (dst + pos * 2, _mm_unpacklo_ps (a, b));
		store (dst + pos * 2 + 4, _mm_unpackhi_ps (a, b));
		g.next ();
	}
}

// Splits four interleaved frames into the even and odd channels.
inline void deinterleave_2 (const float src[], __m128 &even, __m128 &odd) noexcept
{
	// Reads 8 floats, four stereo frames, from an aligned address.
	const __m128 v0 = load (src);
	const __m128 v1 = load (src + 4);
	// With v0 = (x0 y0 x1 y1) and v1 = (x2 y2 x3 y3), selector (2, 0, 2, 0) takes lanes 0 and 2 of
	// each register and gives x0 x1 x2 x3. Selector (3, 1, 3, 1) then gives y0 y1 y2 y3.
	even = _mm_shuffle_ps (v0, v1, _MM_SHUFFLE (2, 0, 2, 0));
	odd = _mm_shuffle_ps (v0, v1, _MM_SHUFFLE (3, 1, 3, 1));
}

template <class G>
void copy_2i_1_body (float dst[], const float src[], int nbr_body, G &g) noexcept
{
	// Downmixes by adding the two interleaved channels and then applying the gain, so out = gain *
	// (even + odd) without halving. The source advances 8 floats per block.
	for (int pos = 0; pos < nbr_body; pos += 4)
	{
		__m128 a;
		__m128 b;
		deinterleave_2 (src + pos * 2, a, b);
		store (dst + pos, g.apply (_mm_add_ps (a, b)));
		g.next ();
	}
}

template <class G>
void copy_2i_2_body (float dst1[], float dst2[], const float src[], int nbr_body, G &g) noexcept
{
	// Splits the interleaved frames into two planar outputs, scaling both channels with the one
	// provider.
	for (int pos = 0; pos < nbr_body; pos += 4)
	{
		__m128 a;
		__m128 b;
		deinterleave_2 (src + pos * 2, a, b);
		store (dst1 + pos, g.apply (a));
		store (dst2 + pos, g.apply (b));
		g.next ();
	}
}

template <class G>
void mix_1_1_body (float dst[], const float src[], int nbr_body, G &g) noexcept
{
	// Works read-modify-write, computing dst += gain * src. dst must already hold the samples to
	// add to, because the old contents are loaded rather than overwritten.
	for (int pos = 0; pos < nbr_body; pos += 4)
	{
		store (dst + pos, _mm_add_ps (load (dst + pos), g.apply (load (src + pos))));
		g.next ();
	}
}

template <class G>
void mix_1_2_body (float dst1[], float dst2[], const float src[], int nbr_body, G &g) noexcept
{
	// The gained source is computed once and added to each destination's existing contents.
	for (int pos = 0; pos < nbr_body; pos += 4)
	{
		const __m128 v = g.apply (load (src + pos));
		store (dst1 + pos, _mm_add_ps (load (dst1 + pos), v));
		store (dst2 + pos, _mm_add_ps (load (dst2 + pos), v));
		g.next ();
	}
}

template <class G>
void mix_2_1_body (float dst[], const float src1[], const float src2[], int nbr_body, G &g) noexcept
{
	// Adds the gained sum of both sources to dst, so dst += gain * (src1 + src2).
	for (int pos = 0; pos < nbr_body; pos += 4)
	{
		const __m128 sum = _mm_add_ps (load (src1 + pos), load (src2 + pos));
		store (dst + pos, _mm_add_ps (load (dst + pos), g.apply (sum)));
		g.next ();
	}
}

template <class G>
void mix_2_2_body (float dst1[], float dst2[], const float src1[], const float src2[], int nbr_body, G &g) noexcept
{
	// Computes both scaled sources before the destinations are loaded and updated, then
	// accumulates each into its own destination.
	for (int pos = 0; pos < nbr_body; pos += 4)
	{
		const __m128 a = g.apply (load (src1 + pos));
		const __m128 b = g.apply (load (src2 + pos));
		store (dst1 + pos, _mm_add_ps (load (dst1 + pos), a));
		store (dst2 + pos, _mm_add_ps (load (dst2 + pos), b));
		g.next ();
	}
}

template <class G>
void mix_pan_1_2_body (float dst1[], float dst2[], const float src[], int nbr_body, G &g1, G &g2) noexcept
{
	// Accumulates the one source into each destination with that destination's own gain provider.
	// Both providers advance together.
	for (int pos = 0; pos < nbr_body; pos += 4)
	{
		const __m128 s = load (src + pos);
		store (dst1 + pos, _mm_add_ps (load (dst1 + pos), g1.apply (s)));
		store (dst2 + pos, _mm_add_ps (load (dst2 + pos), g2.apply (s)));
		g1.next ();
		g2.next ();
	}
}

template <class G>
void mix_matrix_2_2_body (float dst1[], float dst2[], const float src1[], const float src2[], int nbr_body,
                          G (&m)[4]) noexcept
{
	// Computes the full matrix product before the destinations are read, then adds it to the
	// existing contents. The coefficient convention is the same as in matrix_2_2_body.
	for (int pos = 0; pos < nbr_body; pos += 4)
	{
		const __m128 a = load (src1 + pos);
		const __m128 b = load (src2 + pos);
		const __m128 v1 = _mm_add_ps (m[0].apply (a), m[2].apply (b));
		const __m128 v2 = _mm_add_ps (m[1].apply (a), m[3].apply (b));
		store (dst1 + pos, _mm_add_ps (load (dst1 + pos), v1));
		store (dst2 + pos, _mm_add_ps (load (dst2 + pos), v2));
		for (auto &c : m)
		{
			c.next ();
		}
	}
}

template <class G>
void mix_1_2i_body (float dst[], const float src[], int nbr_body, G &g) noexcept
{
	// d0 covers stereo frames pos and pos + 1, and d1 covers frames pos + 2 and pos + 3. Each
	// duplicated pair is added to the interleaved contents already in place.
	for (int pos = 0; pos < nbr_body; pos += 4)
	{
		const __m128 v = g.apply (load (src + pos));
		float *const d0 = dst + pos * 2;
		float *const d1 = d0 + 4;
		store (d0, _mm_add_ps (load (d0), _mm_unpacklo_ps (v, v)));
		store (d1, _mm_add_ps (load (d1), _mm_unpackhi_ps (v, v)));
		g.next ();
	}
}

template <class G>
void mix_2_2i_body (float dst[], const float src1[], const float src2[], int nbr_body, G &g) noexcept
{
	// Interleaves the two gained channels as a0 b0 a1 b1 / a2 b2 a3 b3 and adds them to the
	// existing interleaved destination.
	for (int pos = 0; pos < nbr_body; pos += 4)
	{
		const __m128 a = g.apply (load (src1 + pos));
		const __m128 b = g.apply (load (src2 + pos));
		float *const d0 = dst + pos * 2;
		float *const d1 = d0 + 4;
		store (d0, _mm_add_ps (load (d0), _mm_unpacklo_ps (a, b)));
		store (d1, _mm_add_ps (load (d1), _mm_unpackhi_ps (a, b)));
		g.next ();
	}
}

template <class G>
void mix_2i_1_body (float dst[], const float src[], int nbr_body, G &g) noexcept
{
	// Deinterleaves, sums both channels, applies the gain and accumulates the result into the mono
	// destination.
	for (int pos = 0; pos < nbr_body; pos += 4)
	{
		__m128 a;
		__m128 b;
		deinterleave_2 (src + pos * 2, a, b);
		store (dst + pos, _mm_add_ps (load (dst + pos), g.apply (_mm_add_ps (a, b))));
		g.next ();
	}
}

template <class G>
void mix_2i_2_body (float dst1[], float dst2[], const float src[], int nbr_body, G &g) noexcept
{
	// Deinterleaves and accumulates each channel into its own planar destination with the shared
	// gain.
	for (int pos = 0; pos < nbr_body; pos += 4)
	{
		__m128 a;
		__m128 b;
		deinterleave_2 (src + pos * 2, a, b);
		store (dst1 + pos, _mm_add_ps (load (dst1 + pos), g.apply (a)));
		store (dst2 + pos, _mm_add_ps (load (dst2 + pos), g.apply (b)));
		g.next ();
	}
}

// Computes dst[i] = init + sum over channels of x_c[i]^2, multiplied by gain when GAIN_FLAG is
// set. For example, init 0, samples 3 and 4, and gain 0.5 give 12.5. The flag is fixed at compile
// time, so the version without gain has no multiply.
template <bool GAIN_FLAG>
void sum_square_any (float dst[], const float *const src_ptr_arr[], int nbr_spl, int nbr_chn, float init,
                     float gain) noexcept
{
	check_align (dst);
	for (int c = 0; c < nbr_chn; ++c)
	{
		// Every channel pointer is checked, because the loops load from each of them with aligned
		// loads.
		check_align (src_ptr_arr[c]);
	}

	const __m128 vi = _mm_set1_ps (init);
	const __m128 vg = _mm_set1_ps (gain);
	// Processes 8 frames, two vectors, per pass. For example, 13 frames give 8 in the body and 5
	// in the tail, and fewer than 8 frames skip the body.
	const int nbr_body = nbr_spl & ~7;
	// GAIN_FLAG is a template constant, so the conditional always picks the same branch for a
	// given instantiation.
	const auto finish = [vg] (__m128 sum) noexcept { return GAIN_FLAG ? _mm_mul_ps (sum, vg) : sum; };

	// The one-channel and two-channel cases skip the inner channel loop. They keep the order init,
	// then channel 0, then channel 1 that the general loop uses, so results match.
	if (nbr_chn == 1)
	{
		const float *s0 = src_ptr_arr[0];
		for (int pos = 0; pos < nbr_body; pos += 8)
		{
			const __m128 x0 = load (s0 + pos);
			const __m128 x1 = load (s0 + pos + 4);
			store (dst + pos, finish (_mm_add_ps (vi, _mm_mul_ps (x0, x0))));
			store (dst + pos + 4, finish (_mm_add_ps (vi, _mm_mul_ps (x1, x1))));
		}
	}
	else if (nbr_chn == 2)
	{
		const float *s0 = src_ptr_arr[0];
		const float *s1 = src_ptr_arr[1];
		for (int pos = 0; pos < nbr_body; pos += 8)
		{
			const __m128 x0 = load (s0 + pos);
			const __m128 x1 = load (s0 + pos + 4);
			const __m128 y0 = load (s1 + pos);
			const __m128 y1 = load (s1 + pos + 4);
			__m128 a0 = _mm_add_ps (vi, _mm_mul_ps (x0, x0));
			__m128 a1 = _mm_add_ps (vi, _mm_mul_ps (x1, x1));
			a0 = _mm_add_ps (a0, _mm_mul_ps (y0, y0));
			a1 = _mm_add_ps (a1, _mm_mul_ps (y1, y1));
			store (dst + pos, finish (a0));
			store (dst + pos + 4, finish (a1));
		}
	}
	else
	{
		// The general branch also handles nbr_chn 0, where the inner loop is skipped and only
		// init, times gain with the flag, is stored.
		for (int pos = 0; pos < nbr_body; pos += 8)
		{
			__m128 a0 = vi;
			__m128 a1 = vi;
			for (int c = 0; c < nbr_chn; ++c)
			{
				const float *s = src_ptr_arr[c] + pos;
				const __m128 x0 = load (s);
				const __m128 x1 = load (s + 4);
				a0 = _mm_add_ps (a0, _mm_mul_ps (x0, x0));
				a1 = _mm_add_ps (a1, _mm_mul_ps (x1, x1));
			}
			store (dst + pos, finish (a0));
			store (dst + pos + 4, finish (a1));
		}
	}

	// Returns here when nbr_spl is a multiple of 8, including zero, so no tail work or pointer
	// list is needed.
	if (nbr_body >= nbr_spl)
	{
		return;
	}

	const int nbr_tail = nbr_spl - nbr_body;
	// The plain routines take an array of channel pointers, so the tail needs pointers moved past
	// the body. A fixed stack list of up to 64 avoids allocating inside a noexcept routine.
	constexpr int max_list = 64;
	if (nbr_chn <= max_list)
	{
		const float *list[max_list];
		for (int c = 0; c < nbr_chn; ++c)
		{
			// Offsets each channel by nbr_body, so the plain routine sees the first tail frame at
			// index 0.
			list[c] = src_ptr_arr[c] + nbr_body;
		}
		if (GAIN_FLAG)
		{
			Plain::sum_square_gain (dst + nbr_body, list, nbr_tail, nbr_chn, init, gain);
		}
		else
		{
			Plain::sum_square (dst + nbr_body, list, nbr_tail, nbr_chn, init);
		}
	}
	else
	{
		// More channels than the list holds: same arithmetic, in place.
		for (int i = nbr_body; i < nbr_spl; ++i)
		{
			// The accumulation order matches the vector path, starting from init and adding the
			// channels in index order.
			float sum = init;
			for (int c = 0; c < nbr_chn; ++c)
			{
				const float x = src_ptr_arr[c][i];
				sum += x * x;
			}
			// The gain is applied once after the whole sum, as finish does for the vector blocks.
			dst[i] = GAIN_FLAG ? sum * gain : sum;
		}
	}
}

} // namespace

/*** Scale ******************************************************************/

void Sse::scale_1_gain (float buf[], int nbr_spl, float gain) noexcept
{
	// A gain of 0 writes exact zeros through fill_16 instead of multiplying, so infinite or NaN
	// samples also become zero. A gain of 1 returns without touching memory.
	if (gain == 0)
	{
		fill_16 (buf, nbr_spl, 0);
	}
	else if (gain != 1)
	{
		check_align (buf);
		const int nbr_body = body_len_4 (nbr_spl);
		GainCst g (gain);
		scale_1_body (buf, nbr_body, g);
		if (nbr_body < nbr_spl)
		{
			// The tail begins at nbr_body and holds at most 3 frames.
			Plain::scale_1_gain (buf + nbr_body, nbr_spl - nbr_body, gain);
		}
	}
}

void Sse::scale_1_ramp (float buf[], int nbr_spl, float g_beg, float g_end) noexcept
{
	// There is no shortcut for equal end points here, because scale_1_auto makes that choice.
	check_align (buf);
	const int nbr_body = body_len_4 (nbr_spl);
	// The ramp is sized for the whole buffer, not just the body, so the vector part and the tail
	// share one slope.
	auto g = GainRamp::make (g_beg, g_end, nbr_spl);
	scale_1_body (buf, nbr_body, g);
	if (nbr_body < nbr_spl)
	{
		// cur gives the gain the tail's first frame would have had in the vector loop. For
		// example, 10 frames from 0 to 1 leave lane 0 at 0.8 after two blocks, and frames 8 and 9
		// continue from 0.8 toward g_end 1.
		Plain::scale_1_ramp (buf + nbr_body, nbr_spl - nbr_body, g.cur (), g_end);
	}
}

void Sse::scale_1_auto (float buf[], int nbr_spl, float g_beg, float g_end) noexcept
{
	// Compares the floats exactly. Equal ends take the constant path with its 0 and 1 shortcuts,
	// while a NaN start never equals itself and so goes to the ramp.
	if (g_beg == g_end)
	{
		scale_1_gain (buf, nbr_spl, g_beg);
	}
	else
	{
		scale_1_ramp (buf, nbr_spl, g_beg, g_end);
	}
}

void Sse::scale_2_gain (float buf1[], float buf2[], int nbr_spl, float gain) noexcept
{
	// Both buffers take the same zero and unity shortcuts as in the single-buffer version.
	if (gain == 0)
	{
		fill_16 (buf1, nbr_spl, 0);
		fill_16 (buf2, nbr_spl, 0);
	}
	else if (gain != 1)
	{
		check_align (buf1, buf2);
		const int nbr_body = body_len_4 (nbr_spl);
		GainCst g (gain);
		scale_2_body (buf1, buf2, nbr_body, g);
		if (nbr_body < nbr_spl)
		{
			Plain::scale_2_gain (buf1 + nbr_body, buf2 + nbr_body, nbr_spl - nbr_body, gain);
		}
	}
}

void Sse::scale_2_ramp (float buf1[], float buf2[], int nbr_spl, float g_beg, float g_end) noexcept
{
	// Both buffers are scaled by one shared ramp, so frame i gets the same gain in each.
	check_align (buf1, buf2);
	const int nbr_body = body_len_4 (nbr_spl);
	auto g = GainRamp::make (g_beg, g_end, nbr_spl);
	scale_2_body (buf1, buf2, nbr_body, g);
	if (nbr_body < nbr_spl)
	{
		Plain::scale_2_ramp (buf1 + nbr_body, buf2 + nbr_body, nbr_spl - nbr_body, g.cur (), g_end);
	}
}

void Sse::scale_2_auto (float buf1[], float buf2[], int nbr_spl, float g_beg, float g_end) noexcept
{
	if (g_beg == g_end)
	{
		// A constant gain skips building a ramp and gains the zero and unity shortcuts.
		scale_2_gain (buf1, buf2, nbr_spl, g_beg);
	}
	else
	{
		scale_2_ramp (buf1, buf2, nbr_spl, g_beg, g_end);
	}
}

/*** Copy 1 -> 1 ************************************************************/

void Sse::copy_1_1 (float dst[], const float src[], int nbr_spl) noexcept
{
	// With GainNone the body is a straight aligned copy in blocks of four.
	check_align (dst, src);
	const int nbr_body = body_len_4 (nbr_spl);
	GainNone g;
	copy_1_1_body (dst, src, nbr_body, g);
	if (nbr_body < nbr_spl)
	{
		Plain::copy_1_1 (dst + nbr_body, src + nbr_body, nbr_spl - nbr_body);
	}
}

void Sse::copy_1_1_gain (float dst[], const float src[], int nbr_spl, float gain) noexcept
{
	// A gain of 0 zeroes dst without reading src. A gain of 1 delegates to the unscaled copy,
	// which runs its own alignment check.
	if (gain == 0)
	{
		fill_16 (dst, nbr_spl, 0);
	}
	else if (gain == 1)
	{
		copy_1_1 (dst, src, nbr_spl);
	}
	else
	{
		check_align (dst, src);
		const int nbr_body = body_len_4 (nbr_spl);
		GainCst g (gain);
		copy_1_1_body (dst, src, nbr_body, g);
		if (nbr_body < nbr_spl)
		{
			Plain::copy_1_1_gain (dst + nbr_body, src + nbr_body, nbr_spl - nbr_body, gain);
		}
	}
}

void Sse::copy_1_1_ramp (float dst[], const float src[], int nbr_spl, float g_beg, float g_end) noexcept
{
	check_align (dst, src);
	const int nbr_body = body_len_4 (nbr_spl);
	// The tail continues from the ramp's current value, as in scale_1_ramp.
	auto g = GainRamp::make (g_beg, g_end, nbr_spl);
	copy_1_1_body (dst, src, nbr_body, g);
	if (nbr_body < nbr_spl)
	{
		Plain::copy_1_1_ramp (dst + nbr_body, src + nbr_body, nbr_spl - nbr_body, g.cur (), g_end);
	}
}

void Sse::copy_1_1_auto (float dst[], const float src[], int nbr_spl, float g_beg, float g_end) noexcept
{
	if (g_beg == g_end)
	{
		copy_1_1_gain (dst, src, nbr_spl, g_beg);
	}
	else
	{
		copy_1_1_ramp (dst, src, nbr_spl, g_beg, g_end);
	}
}

/*** Copy 1 -> 2 ************************************************************/

void Sse::copy_1_2 (float dst1[], float dst2[], const float src[], int nbr_spl) noexcept
{
	// All three buffers must be aligned, since the body loads src and stores to both destinations
	// with aligned operations.
	check_align (dst1, dst2, src);
	const int nbr_body = body_len_4 (nbr_spl);
	GainNone g;
	copy_1_2_body (dst1, dst2, src, nbr_body, g);
	if (nbr_body < nbr_spl)
	{
		Plain::copy_1_2 (dst1 + nbr_body, dst2 + nbr_body, src + nbr_body, nbr_spl - nbr_body);
	}
}

void Sse::copy_1_2_gain (float dst1[], float dst2[], const float src[], int nbr_spl, float gain) noexcept
{
	// A gain of 0 clears both outputs and never reads src.
	if (gain == 0)
	{
		fill_16 (dst1, nbr_spl, 0);
		fill_16 (dst2, nbr_spl, 0);
	}
	else if (gain == 1)
	{
		copy_1_2 (dst1, dst2, src, nbr_spl);
	}
	else
	{
		check_align (dst1, dst2, src);
		const int nbr_body = body_len_4 (nbr_spl);
		GainCst g (gain);
		copy_1_2_body (dst1, dst2, src, nbr_body, g);
		if (nbr_body < nbr_spl)
		{
			Plain::copy_1_2_gain (dst1 + nbr_body, dst2 + nbr_body, src + nbr_body, nbr_spl - nbr_body, gain);
		}
	}
}

void Sse::copy_1_2_ramp (float dst1[], float dst2[], const float src[], int nbr_spl, float g_beg, float g_end) noexcept
{
	check_align (dst1, dst2, src);
	const int nbr_body = body_len_4 (nbr_spl);
	auto g = GainRamp::make (g_beg, g_end, nbr_spl);
	copy_1_2_body (dst1, dst2, src, nbr_body, g);
	if (nbr_body < nbr_spl)
	{
		// The tail gets the gain reached after the last full block together with the unchanged
		// g_end.
		Plain::copy_1_2_ramp (dst1 + nbr_body, dst2 + nbr_body, src + nbr_body, nbr_spl - nbr_body, g.cur (), g_end);
	}
}

void Sse::copy_1_2_auto (float dst1[], float dst2[], const float src[], int nbr_spl, float g_beg, float g_end) noexcept
{
	if (g_beg == g_end)
	{
		copy_1_2_gain (dst1, dst2, src, nbr_spl, g_beg);
	}
	else
	{
		copy_1_2_ramp (dst1, dst2, src, nbr_spl, g_beg, g_end);
	}
}

/*** Copy 2 -> 1 ************************************************************/

void Sse::copy_2_1 (float dst[], const float src1[], const float src2[], int nbr_spl) noexcept
{
	// Writes dst = src1 + src2 with no scaling.
	check_align (dst, src1, src2);
	const int nbr_body = body_len_4 (nbr_spl);
	GainNone g;
	copy_2_1_body (dst, src1, src2, nbr_body, g);
	if (nbr_body < nbr_spl)
	{
		Plain::copy_2_1 (dst + nbr_body, src1 + nbr_body, src2 + nbr_body, nbr_spl - nbr_body);
	}
}

void Sse::copy_2_1_gain (float dst[], const float src1[], const float src2[], int nbr_spl, float gain) noexcept
{
	// The zero shortcut clears dst without reading either source.
	if (gain == 0)
	{
		fill_16 (dst, nbr_spl, 0);
	}
	else if (gain == 1)
	{
		copy_2_1 (dst, src1, src2, nbr_spl);
	}
	else
	{
		check_align (dst, src1, src2);
		const int nbr_body = body_len_4 (nbr_spl);
		GainCst g (gain);
		copy_2_1_body (dst, src1, src2, nbr_body, g);
		if (nbr_body < nbr_spl)
		{
			Plain::copy_2_1_gain (dst + nbr_body, src1 + nbr_body, src2 + nbr_body, nbr_spl - nbr_body, gain);
		}
	}
}

void Sse::copy_2_1_ramp (float dst[], const float src1[], const float src2[], int nbr_spl, float g_beg,
                         float g_end) noexcept
{
	check_align (dst, src1, src2);
	const int nbr_body = body_len_4 (nbr_spl);
	// One ramp scales the sum, so both inputs share the same gain at every frame.
	auto g = GainRamp::make (g_beg, g_end, nbr_spl);
	copy_2_1_body (dst, src1, src2, nbr_body, g);
	if (nbr_body < nbr_spl)
	{
		Plain::copy_2_1_ramp (dst + nbr_body, src1 + nbr_body, src2 + nbr_body, nbr_spl - nbr_body, g.cur (), g_end);
	}
}

void Sse::copy_2_1_auto (float dst[], const float src1[], const float src2[], int nbr_spl, float g_beg,
                         float g_end) noexcept
{
	if (g_beg == g_end)
	{
		copy_2_1_gain (dst, src1, src2, nbr_spl, g_beg);
	}
	else
	{
		copy_2_1_ramp (dst, src1, src2, nbr_spl, g_beg, g_end);
	}
}

/*** Copy 2 -> 2 ************************************************************/

void Sse::copy_2_2 (float dst1[], float dst2[], const float src1[], const float src2[], int nbr_spl) noexcept
{
	// Copies two planar channels block by block into two planar outputs.
	check_align (dst1, dst2, src1, src2);
	const int nbr_body = body_len_4 (nbr_spl);
	GainNone g;
	copy_2_2_body (dst1, dst2, src1, src2, nbr_body, g);
	if (nbr_body < nbr_spl)
	{
		Plain::copy_2_2 (dst1 + nbr_body, dst2 + nbr_body, src1 + nbr_body, src2 + nbr_body, nbr_spl - nbr_body);
	}
}

void Sse::copy_2_2_gain (float dst1[], float dst2[], const float src1[], const float src2[], int nbr_spl,
                         float gain) noexcept
{
	// A gain of 0 clears both outputs, and a gain of 1 delegates to the plain two-channel copy.
	if (gain == 0)
	{
		fill_16 (dst1, nbr_spl, 0);
		fill_16 (dst2, nbr_spl, 0);
	}
	else if (gain == 1)
	{
		copy_2_2 (dst1, dst2, src1, src2, nbr_spl);
	}
	else
	{
		check_align (dst1, dst2, src1, src2);
		const int nbr_body = body_len_4 (nbr_spl);
		GainCst g (gain);
		copy_2_2_body (dst1, dst2, src1, src2, nbr_body, g);
		if (nbr_body < nbr_spl)
		{
			Plain::copy_2_2_gain (dst1 + nbr_body, dst2 + nbr_body, src1 + nbr_body, src2 + nbr_body,
			                      nbr_spl - nbr_body, gain);
		}
	}
}

void Sse::copy_2_2_ramp (float dst1[], float dst2[], const float src1[], const float src2[], int nbr_spl, float g_beg,
                         float g_end) noexcept
{
	check_align (dst1, dst2, src1, src2);
	const int nbr_body = body_len_4 (nbr_spl);
	// Both channels follow the same ramp, and the shared tail starts from its current value.
	auto g = GainRamp::make (g_beg, g_end, nbr_spl);
	copy_2_2_body (dst1, dst2, src1, src2, nbr_body, g);
	if (nbr_body < nbr_spl)
	{
		Plain::copy_2_2_ramp (dst1 + nbr_body, dst2 + nbr_body, src1 + nbr_body, src2 + nbr_body, nbr_spl - nbr_body,
		                      g.cur (), g_end);
	}
}

void Sse::copy_2_2_auto (float dst1[], float dst2[], const float src1[], const float src2[], int nbr_spl, float g_beg,
                         float g_end) noexcept
{
	if (g_beg == g_end)
	{
		copy_2_2_gain (dst1, dst2, src1, src2, nbr_spl, g_beg);
	}
	else
	{
		copy_2_2_ramp (dst1, dst2, src1, src2, nbr_spl, g_beg, g_end);
	}
}

/*** Pan, crossfade, matrix *************************************************/

void Sse::pan_1_2 (float dst1[], float dst2[], const float src[], int nbr_spl, float g1, float g2) noexcept
{
	// dst1 gets g1 * src and dst2 gets g2 * src. There are no 0 or 1 shortcuts, so both gains are
	// always multiplied.
	check_align (dst1, dst2, src);
	const int nbr_body = body_len_4 (nbr_spl);
	GainCst v1 (g1);
	GainCst v2 (g2);
	pan_1_2_body (dst1, dst2, src, nbr_body, v1, v2);
	if (nbr_body < nbr_spl)
	{
		Plain::pan_1_2 (dst1 + nbr_body, dst2 + nbr_body, src + nbr_body, nbr_spl - nbr_body, g1, g2);
	}
}

void Sse::pan_1_2_ramp (float dst1[], float dst2[], const float src[], int nbr_spl, float g1_beg, float g2_beg,
                        float g1_end, float g2_end) noexcept
{
	check_align (dst1, dst2, src);
	const int nbr_body = body_len_4 (nbr_spl);
	// Each output gets its own ramp, and both are sized over the full nbr_spl.
	auto v1 = GainRamp::make (g1_beg, g1_end, nbr_spl);
	auto v2 = GainRamp::make (g2_beg, g2_end, nbr_spl);
	pan_1_2_body (dst1, dst2, src, nbr_body, v1, v2);
	if (nbr_body < nbr_spl)
	{
		// Each tail resumes from its own ramp's current value and heads toward its own end.
		Plain::pan_1_2_ramp (dst1 + nbr_body, dst2 + nbr_body, src + nbr_body, nbr_spl - nbr_body, v1.cur (), v2.cur (),
		                     g1_end, g2_end);
	}
}

void Sse::pan_1_2_auto (float dst1[], float dst2[], const float src[], int nbr_spl, float g1_beg, float g2_beg,
                        float g1_end, float g2_end) noexcept
{
	// Takes the ramp path when either gain changes. The unchanged side then ramps with a step of
	// 0.
	if (g1_beg != g1_end || g2_beg != g2_end)
	{
		pan_1_2_ramp (dst1, dst2, src, nbr_spl, g1_beg, g2_beg, g1_end, g2_end);
	}
	else
	{
		pan_1_2 (dst1, dst2, src, nbr_spl, g1_beg, g2_beg);
	}
}

void Sse::xfade_2_1 (float dst[], const float src1[], const float src2[], int nbr_spl, float pos) noexcept
{
	check_align (dst, src1, src2);
	const int nbr_body = body_len_4 (nbr_spl);
	// The constant crossfade position is used as a broadcast multiplier on (src2 - src1).
	GainCst g (pos);
	xfade_2_1_body (dst, src1, src2, nbr_body, g);
	if (nbr_body < nbr_spl)
	{
		Plain::xfade_2_1 (dst + nbr_body, src1 + nbr_body, src2 + nbr_body, nbr_spl - nbr_body, pos);
	}
}

void Sse::xfade_2_1_ramp (float dst[], const float src1[], const float src2[], int nbr_spl, float pos_beg,
                          float pos_end) noexcept
{
	check_align (dst, src1, src2);
	const int nbr_body = body_len_4 (nbr_spl);
	// The position ramps like a gain. For example, 0 to 1 over 8 frames gives the positions 0,
	// 0.125, … 0.875, so the last frame does not reach src2 entirely.
	auto g = GainRamp::make (pos_beg, pos_end, nbr_spl);
	xfade_2_1_body (dst, src1, src2, nbr_body, g);
	if (nbr_body < nbr_spl)
	{
		Plain::xfade_2_1_ramp (dst + nbr_body, src1 + nbr_body, src2 + nbr_body, nbr_spl - nbr_body, g.cur (), pos_end);
	}
}

void Sse::xfade_2_1_auto (float dst[], const float src1[], const float src2[], int nbr_spl, float pos_beg,
                          float pos_end) noexcept
{
	if (pos_beg == pos_end)
	{
		xfade_2_1 (dst, src1, src2, nbr_spl, pos_beg);
	}
	else
	{
		xfade_2_1_ramp (dst, src1, src2, nbr_spl, pos_beg, pos_end);
	}
}

// Takes the position for each frame from pos_buf, which must be aligned like the other buffers.
void Sse::xfade_2_1_buf (float dst[], const float src1[], const float src2[], const float pos_buf[],
                         int nbr_spl) noexcept
{
	check_align (dst, src1, src2, pos_buf);
	const int nbr_body = body_len_4 (nbr_spl);
	for (int pos = 0; pos < nbr_body; pos += 4)
	{
		const __m128 a = load (src1 + pos);
		const __m128 b = load (src2 + pos);
		const __m128 p = load (pos_buf + pos);
		// Computes src1 + pos * (src2 - src1) per lane, the same formula as xfade_2_1_body with a
		// position that varies per frame.
		store (dst + pos, _mm_add_ps (a, _mm_mul_ps (_mm_sub_ps (b, a), p)));
	}
	if (nbr_body < nbr_spl)
	{
		Plain::xfade_2_1_buf (dst + nbr_body, src1 + nbr_body, src2 + nbr_body, pos_buf + nbr_body, nbr_spl - nbr_body);
	}
}

namespace
{

// Compares all four coefficients exactly. Any difference, or a NaN in either matrix, counts as
// different and selects the ramp.
bool matrix_differs (const Matrix &a, const Matrix &b) noexcept
{
	return a.m11 != b.m11 || a.m12 != b.m12 || a.m21 != b.m21 || a.m22 != b.m22;
}

// Holds one gain ramp per coefficient in the order m11, m12, m21, m22, which is the index
// convention the matrix bodies use.
struct MatrixRamp
{
	MatrixRamp (const Matrix &beg, const Matrix &end, int nbr_spl) noexcept
	: _c{ GainRamp::make (beg.m11, end.m11, nbr_spl), GainRamp::make (beg.m12, end.m12, nbr_spl),
		  GainRamp::make (beg.m21, end.m21, nbr_spl), GainRamp::make (beg.m22, end.m22, nbr_spl) }
	{
	}
	// Gathers the value each coefficient ramp has reached, so the plain tail starts from the
	// matrix at the first frame after the blocks.
	Matrix cur () const noexcept { return Matrix{ _c[0].cur (), _c[1].cur (), _c[2].cur (), _c[3].cur () }; }
	GainRamp _c[4];
};

} // namespace

void Sse::matrix_2_2 (float dst1[], float dst2[], const float src1[], const float src2[], int nbr_spl,
                      const Matrix &mat) noexcept
{
	check_align (dst1, dst2, src1, src2);
	const int nbr_body = body_len_4 (nbr_spl);
	// The array order m11, m12, m21, m22 must match the m[0] to m[3] use in matrix_2_2_body.
	GainCst m[4]{ GainCst (mat.m11), GainCst (mat.m12), GainCst (mat.m21), GainCst (mat.m22) };
	matrix_2_2_body (dst1, dst2, src1, src2, nbr_body, m);
	if (nbr_body < nbr_spl)
	{
		Plain::matrix_2_2 (dst1 + nbr_body, dst2 + nbr_body, src1 + nbr_body, src2 + nbr_body, nbr_spl - nbr_body, mat);
	}
}

void Sse::matrix_2_2_ramp (float dst1[], float dst2[], const float src1[], const float src2[], int nbr_spl,
                           const Matrix &mat_beg, const Matrix &mat_end) noexcept
{
	check_align (dst1, dst2, src1, src2);
	const int nbr_body = body_len_4 (nbr_spl);
	MatrixRamp m (mat_beg, mat_end, nbr_spl);
	// Passing the _c array by reference lets the body advance the ramps in place, so m.cur()
	// afterwards sees the state after the last block.
	matrix_2_2_body (dst1, dst2, src1, src2, nbr_body, m._c);
	if (nbr_body < nbr_spl)
	{
		Plain::matrix_2_2_ramp (dst1 + nbr_body, dst2 + nbr_body, src1 + nbr_body, src2 + nbr_body, nbr_spl - nbr_body,
		                        m.cur (), mat_end);
	}
}

void Sse::matrix_2_2_auto (float dst1[], float dst2[], const float src1[], const float src2[], int nbr_spl,
                           const Matrix &mat_beg, const Matrix &mat_end) noexcept
{
	// A matrix that changes between start and end is ramped per coefficient. Otherwise the
	// constant version runs with mat_beg.
	if (matrix_differs (mat_beg, mat_end))
	{
		matrix_2_2_ramp (dst1, dst2, src1, src2, nbr_spl, mat_beg, mat_end);
	}
	else
	{
		matrix_2_2 (dst1, dst2, src1, src2, nbr_spl, mat_beg);
	}
}

/*** Interleaving ***********************************************************/

void Sse::copy_1_2i (float dst[], const float src[], int nbr_spl) noexcept
{
	// dst takes two floats per frame, so the body covers 2 * nbr_body floats of it and the tail
	// starts at dst + nbr_body * 2.
	check_align (dst, src);
	const int nbr_body = body_len_4 (nbr_spl);
	GainNone g;
	copy_1_2i_body (dst, src, nbr_body, g);
	if (nbr_body < nbr_spl)
	{
		Plain::copy_1_2i (dst + nbr_body * 2, src + nbr_body, nbr_spl - nbr_body);
	}
}

void Sse::copy_1_2i_gain (float dst[], const float src[], int nbr_spl, float gain) noexcept
{
	// There are no zero or unity shortcuts here, so the gain is always applied.
	check_align (dst, src);
	const int nbr_body = body_len_4 (nbr_spl);
	GainCst g (gain);
	copy_1_2i_body (dst, src, nbr_body, g);
	if (nbr_body < nbr_spl)
	{
		Plain::copy_1_2i_gain (dst + nbr_body * 2, src + nbr_body, nbr_spl - nbr_body, gain);
	}
}

void Sse::copy_1_2i_ramp (float dst[], const float src[], int nbr_spl, float g_beg, float g_end) noexcept
{
	check_align (dst, src);
	const int nbr_body = body_len_4 (nbr_spl);
	auto g = GainRamp::make (g_beg, g_end, nbr_spl);
	copy_1_2i_body (dst, src, nbr_body, g);
	if (nbr_body < nbr_spl)
	{
		// The source advances by frames and the interleaved destination by twice that.
		Plain::copy_1_2i_ramp (dst + nbr_body * 2, src + nbr_body, nbr_spl - nbr_body, g.cur (), g_end);
	}
}

void Sse::copy_1_2i_auto (float dst[], const float src[], int nbr_spl, float g_beg, float g_end) noexcept
{
	if (g_beg == g_end)
	{
		copy_1_2i_gain (dst, src, nbr_spl, g_beg);
	}
	else
	{
		copy_1_2i_ramp (dst, src, nbr_spl, g_beg, g_end);
	}
}

void Sse::copy_2_2i (float dst[], const float src1[], const float src2[], int nbr_spl) noexcept
{
	// Interleaves two planar channels into one stereo buffer without scaling.
	check_align (dst, src1, src2);
	const int nbr_body = body_len_4 (nbr_spl);
	GainNone g;
	copy_2_2i_body (dst, src1, src2, nbr_body, g);
	if (nbr_body < nbr_spl)
	{
		Plain::copy_2_2i (dst + nbr_body * 2, src1 + nbr_body, src2 + nbr_body, nbr_spl - nbr_body);
	}
}

void Sse::copy_2_2i_gain (float dst[], const float src1[], const float src2[], int nbr_spl, float gain) noexcept
{
	// The same gain applies to both channels before they are interleaved.
	check_align (dst, src1, src2);
	const int nbr_body = body_len_4 (nbr_spl);
	GainCst g (gain);
	copy_2_2i_body (dst, src1, src2, nbr_body, g);
	if (nbr_body < nbr_spl)
	{
		Plain::copy_2_2i_gain (dst + nbr_body * 2, src1 + nbr_body, src2 + nbr_body, nbr_spl - nbr_body, gain);
	}
}

void Sse::copy_2_2i_ramp (float dst[], const float src1[], const float src2[], int nbr_spl, float g_beg,
                          float g_end) noexcept
{
	check_align (dst, src1, src2);
	const int nbr_body = body_len_4 (nbr_spl);
	auto g = GainRamp::make (g_beg, g_end, nbr_spl);
	copy_2_2i_body (dst, src1, src2, nbr_body, g);
	if (nbr_body < nbr_spl)
	{
		// The ramp state after the body sets where the tail's gain starts.
		Plain::copy_2_2i_ramp (dst + nbr_body * 2, src1 + nbr_body, src2 + nbr_body, nbr_spl - nbr_body, g.cur (),
		                       g_end);
	}
}

void Sse::copy_2_2i_auto (float dst[], const float src1[], const float src2[], int nbr_spl, float g_beg,
                          float g_end) noexcept
{
	if (g_beg == g_end)
	{
		// Equal ends use the constant gain path, which for this routine also has no 0 or 1
		// shortcut.
		copy_2_2i_gain (dst, src1, src2, nbr_spl, g_beg);
	}
	else
	{
		copy_2_2i_ramp (dst, src1, src2, nbr_spl, g_beg, g_end);
	}
}

void Sse::copy_4_4i (float dst[], const float src1[], const float src2[], const float src3[], const float src4[],
                     int nbr_spl) noexcept
{
	// dst needs 16 floats per block of four frames, and the four sources each provide 4 floats.
	check_align (dst, src1, src2, src3, src4);
	const int nbr_body = body_len_4 (nbr_spl);
	for (int pos = 0; pos < nbr_body; pos += 4)
	{
		__m128 a = load (src1 + pos);
		__m128 b = load (src2 + pos);
		__m128 c = load (src3 + pos);
		__m128 d = load (src4 + pos);
		// The transpose turns four channel vectors into four frame vectors, so afterwards a =
		// (src1[pos], src2[pos], src3[pos], src4[pos]), b holds frame pos + 1, and so on.
		_MM_TRANSPOSE4_PS (a, b, c, d);
		// Each frame takes four floats, so the destination offset is pos * 4.
		float *const f = dst + pos * 4;
		store (f, a);
		store (f + 4, b);
		store (f + 8, c);
		store (f + 12, d);
	}
	if (nbr_body < nbr_spl)
	{
		Plain::copy_4_4i (dst + nbr_body * 4, src1 + nbr_body, src2 + nbr_body, src3 + nbr_body, src4 + nbr_body,
		                  nbr_spl - nbr_body);
	}
}

void Sse::copy_2_4i (float dst[], const float src1[], const float src2[], int nbr_spl) noexcept
{
	// Fills channels 1 and 2 of a four-channel interleaved buffer from two planar sources.
	check_align (dst, src1, src2);
	const int nbr_body = body_len_4 (nbr_spl);
	for (int pos = 0; pos < nbr_body; pos += 4)
	{
		const __m128 a = load (src1 + pos);
		const __m128 b = load (src2 + pos);
		// lo holds a0 b0 a1 b1 and hi holds a2 b2 a3 b3, one channel pair for each of four frames.
		const __m128 lo = _mm_unpacklo_ps (a, b);
		const __m128 hi = _mm_unpackhi_ps (a, b);
		float *const f = dst + pos * 4;
		// Half-vector stores leave the two other floats of each frame alone.
		_mm_storel_pi (reinterpret_cast<__m64 *> (f), lo);
		// The high half of lo, a1 b1, goes to the start of frame pos + 1, four floats after frame
		// pos.
		_mm_storeh_pi (reinterpret_cast<__m64 *> (f + 4), lo);
		_mm_storel_pi (reinterpret_cast<__m64 *> (f + 8), hi);
		_mm_storeh_pi (reinterpret_cast<__m64 *> (f + 12), hi);
	}
	if (nbr_body < nbr_spl)
	{
		// The tail starts nbr_body four-float frames into dst.
		Plain::copy_2_4i (dst + nbr_body * 4, src1 + nbr_body, src2 + nbr_body, nbr_spl - nbr_body);
	}
}

/*** De-interleaving ********************************************************/

void Sse::copy_2i_1 (float dst[], const float src[], int nbr_spl) noexcept
{
	// Reads 8 interleaved floats per block and writes 4 mono sums.
	check_align (dst, src);
	const int nbr_body = body_len_4 (nbr_spl);
	GainNone g;
	copy_2i_1_body (dst, src, nbr_body, g);
	if (nbr_body < nbr_spl)
	{
		Plain::copy_2i_1 (dst + nbr_body, src + nbr_body * 2, nbr_spl - nbr_body);
	}
}

void Sse::copy_2i_1_gain (float dst[], const float src[], int nbr_spl, float gain) noexcept
{
	// The gain is applied after the two channels are summed.
	check_align (dst, src);
	const int nbr_body = body_len_4 (nbr_spl);
	GainCst g (gain);
	copy_2i_1_body (dst, src, nbr_body, g);
	if (nbr_body < nbr_spl)
	{
		Plain::copy_2i_1_gain (dst + nbr_body, src + nbr_body * 2, nbr_spl - nbr_body, gain);
	}
}

void Sse::copy_2i_1_ramp (float dst[], const float src[], int nbr_spl, float g_beg, float g_end) noexcept
{
	check_align (dst, src);
	const int nbr_body = body_len_4 (nbr_spl);
	auto g = GainRamp::make (g_beg, g_end, nbr_spl);
	copy_2i_1_body (dst, src, nbr_body, g);
	if (nbr_body < nbr_spl)
	{
		// The interleaved source tail starts at src + nbr_body * 2.
		Plain::copy_2i_1_ramp (dst + nbr_body, src + nbr_body * 2, nbr_spl - nbr_body, g.cur (), g_end);
	}
}

void Sse::copy_2i_1_auto (float dst[], const float src[], int nbr_spl, float g_beg, float g_end) noexcept
{
	if (g_beg == g_end)
	{
		copy_2i_1_gain (dst, src, nbr_spl, g_beg);
	}
	else
	{
		copy_2i_1_ramp (dst, src, nbr_spl, g_beg, g_end);
	}
}

void Sse::copy_2i_2 (float dst1[], float dst2[], const float src[], int nbr_spl) noexcept
{
	// Splits interleaved stereo into two planar buffers without scaling.
	check_align (dst1, dst2, src);
	const int nbr_body = body_len_4 (nbr_spl);
	GainNone g;
	copy_2i_2_body (dst1, dst2, src, nbr_body, g);
	if (nbr_body < nbr_spl)
	{
		Plain::copy_2i_2 (dst1 + nbr_body, dst2 + nbr_body, src + nbr_body * 2, nbr_spl - nbr_body);
	}
}

void Sse::copy_2i_2_gain (float dst1[], float dst2[], const float src[], int nbr_spl, float gain) noexcept
{
	// Both split channels are scaled by the same constant gain.
	check_align (dst1, dst2, src);
	const int nbr_body = body_len_4 (nbr_spl);
	GainCst g (gain);
	copy_2i_2_body (dst1, dst2, src, nbr_body, g);
	if (nbr_body < nbr_spl)
	{
		Plain::copy_2i_2_gain (dst1 + nbr_body, dst2 + nbr_body, src + nbr_body * 2, nbr_spl - nbr_body, gain);
	}
}

void Sse::copy_2i_2_ramp (float dst1[], float dst2[], const float src[], int nbr_spl, float g_beg, float g_end) noexcept
{
	check_align (dst1, dst2, src);
	const int nbr_body = body_len_4 (nbr_spl);
	// One ramp scales both outputs, frame for frame.
	auto g = GainRamp::make (g_beg, g_end, nbr_spl);
	copy_2i_2_body (dst1, dst2, src, nbr_body, g);
	if (nbr_body < nbr_spl)
	{
		Plain::copy_2i_2_ramp (dst1 + nbr_body, dst2 + nbr_body, src + nbr_body * 2, nbr_spl - nbr_body, g.cur (),
		                       g_end);
	}
}

void Sse::copy_2i_2_auto (float dst1[], float dst2[], const float src[], int nbr_spl, float g_beg, float g_end) noexcept
{
	if (g_beg == g_end)
	{
		copy_2i_2_gain (dst1, dst2, src, nbr_spl, g_beg);
	}
	else
	{
		copy_2i_2_ramp (dst1, dst2, src, nbr_spl, g_beg, g_end);
	}
}

// Reads four-channel interleaved frames and writes the sum of all four channels per frame,
// unscaled.
void Sse::copy_4i_1 (float dst[], const float src[], int nbr_spl) noexcept
{
	check_align (dst, src);
	const int nbr_body = body_len_4 (nbr_spl);
	for (int pos = 0; pos < nbr_body; pos += 4)
	{
		const float *f = src + pos * 4;
		__m128 a = load (f);
		__m128 b = load (f + 4);
		__m128 c = load (f + 8);
		__m128 d = load (f + 12);
		// The transpose turns four frame vectors into four channel vectors, so lane k of a to d
		// belongs to frame pos + k.
		_MM_TRANSPOSE4_PS (a, b, c, d);
		// Same order of additions as one frame at a time.
		store (dst + pos, _mm_add_ps (_mm_add_ps (_mm_add_ps (a, b), c), d));
	}
	if (nbr_body < nbr_spl)
	{
		Plain::copy_4i_1 (dst + nbr_body, src + nbr_body * 4, nbr_spl - nbr_body);
	}
}

void Sse::copy_4i_4 (float dst1[], float dst2[], float dst3[], float dst4[], const float src[], int nbr_spl) noexcept
{
	// Splits four-channel interleaved frames into four planar buffers. All five pointers must be
	// aligned.
	check_align (dst1, dst2, dst3, dst4, src);
	const int nbr_body = body_len_4 (nbr_spl);
	for (int pos = 0; pos < nbr_body; pos += 4)
	{
		const float *f = src + pos * 4;
		__m128 a = load (f);
		__m128 b = load (f + 4);
		__m128 c = load (f + 8);
		__m128 d = load (f + 12);
		// After the transpose a holds channel 1 of frames pos to pos + 3, b holds channel 2, and
		// so on, ready for aligned planar stores.
		_MM_TRANSPOSE4_PS (a, b, c, d);
		store (dst1 + pos, a);
		store (dst2 + pos, b);
		store (dst3 + pos, c);
		store (dst4 + pos, d);
	}
	if (nbr_body < nbr_spl)
	{
		Plain::copy_4i_4 (dst1 + nbr_body, dst2 + nbr_body, dst3 + nbr_body, dst4 + nbr_body, src + nbr_body * 4,
		                  nbr_spl - nbr_body);
	}
}

void Sse::copy_4i_2 (float dst1[], float dst2[], const float src[], int nbr_spl) noexcept
{
	// Keeps only the first two channels of each four-channel frame. The other two are loaded but
	// never stored.
	check_align (dst1, dst2, src);
	const int nbr_body = body_len_4 (nbr_spl);
	for (int pos = 0; pos < nbr_body; pos += 4)
	{
		const float *f = src + pos * 4;
		const __m128 t0 = _mm_unpacklo_ps (load (f), load (f + 4));      // a0 a1 b0 b1
		const __m128 t1 = _mm_unpacklo_ps (load (f + 8), load (f + 12)); // a2 a3 b2 b3
		// movelh joins the low halves of t0 and t1, giving a0 a1 a2 a3. movehl(t1, t0) joins their
		// high halves in the order t0 then t1, giving b0 b1 b2 b3.
		store (dst1 + pos, _mm_movelh_ps (t0, t1));
		store (dst2 + pos, _mm_movehl_ps (t1, t0));
	}
	if (nbr_body < nbr_spl)
	{
		// The source tail advances four floats per frame.
		Plain::copy_4i_2 (dst1 + nbr_body, dst2 + nbr_body, src + nbr_body * 4, nbr_spl - nbr_body);
	}
}

/*** Mix 1 -> 1, 1 -> 2, 2 -> 1, 2 -> 2 *************************************/

void Sse::mix_1_1 (float dst[], const float src[], int nbr_spl) noexcept
{
	// Adds src into dst without scaling.
	check_align (dst, src);
	const int nbr_body = body_len_4 (nbr_spl);
	GainNone g;
	mix_1_1_body (dst, src, nbr_body, g);
	if (nbr_body < nbr_spl)
	{
		Plain::mix_1_1 (dst + nbr_body, src + nbr_body, nbr_spl - nbr_body);
	}
}

void Sse::mix_1_1_gain (float dst[], const float src[], int nbr_spl, float gain) noexcept
{
	// A gain of 1 becomes an unscaled add. A gain of 0 returns without reading or writing
	// anything, since adding nothing leaves dst as it was.
	if (gain == 1)
	{
		mix_1_1 (dst, src, nbr_spl);
	}
	else if (gain != 0)
	{
		check_align (dst, src);
		const int nbr_body = body_len_4 (nbr_spl);
		GainCst g (gain);
		mix_1_1_body (dst, src, nbr_body, g);
		if (nbr_body < nbr_spl)
		{
			Plain::mix_1_1_gain (dst + nbr_body, src + nbr_body, nbr_spl - nbr_body, gain);
		}
	}
}

void Sse::mix_1_1_ramp (float dst[], const float src[], int nbr_spl, float g_beg, float g_end) noexcept
{
	check_align (dst, src);
	const int nbr_body = body_len_4 (nbr_spl);
	// The ramp scales only the added signal, never the existing dst contents.
	auto g = GainRamp::make (g_beg, g_end, nbr_spl);
	mix_1_1_body (dst, src, nbr_body, g);
	if (nbr_body < nbr_spl)
	{
		Plain::mix_1_1_ramp (dst + nbr_body, src + nbr_body, nbr_spl - nbr_body, g.cur (), g_end);
	}
}

void Sse::mix_1_1_auto (float dst[], const float src[], int nbr_spl, float g_beg, float g_end) noexcept
{
	if (g_beg == g_end)
	{
		// Equal ends go through the gain path, so a constant 0 becomes a no-op.
		mix_1_1_gain (dst, src, nbr_spl, g_beg);
	}
	else
	{
		mix_1_1_ramp (dst, src, nbr_spl, g_beg, g_end);
	}
}

void Sse::mix_1_2 (float dst1[], float dst2[], const float src[], int nbr_spl) noexcept
{
	// Adds the same source to both destinations.
	check_align (dst1, dst2, src);
	const int nbr_body = body_len_4 (nbr_spl);
	GainNone g;
	mix_1_2_body (dst1, dst2, src, nbr_body, g);
	if (nbr_body < nbr_spl)
	{
		Plain::mix_1_2 (dst1 + nbr_body, dst2 + nbr_body, src + nbr_body, nbr_spl - nbr_body);
	}
}

void Sse::mix_1_2_gain (float dst1[], float dst2[], const float src[], int nbr_spl, float gain) noexcept
{
	// The gain shortcuts match mix_1_1_gain, with 1 meaning an unscaled add and 0 meaning no work.
	if (gain == 1)
	{
		mix_1_2 (dst1, dst2, src, nbr_spl);
	}
	else if (gain != 0)
	{
		check_align (dst1, dst2, src);
		const int nbr_body = body_len_4 (nbr_spl);
		GainCst g (gain);
		mix_1_2_body (dst1, dst2, src, nbr_body, g);
		if (nbr_body < nbr_spl)
		{
			Plain::mix_1_2_gain (dst1 + nbr_body, dst2 + nbr_body, src + nbr_body, nbr_spl - nbr_body, gain);
		}
	}
}

void Sse::mix_1_2_ramp (float dst1[], float dst2[], const float src[], int nbr_spl, float g_beg, float g_end) noexcept
{
	check_align (dst1, dst2, src);
	const int nbr_body = body_len_4 (nbr_spl);
	// One ramp scales the source added into both outputs.
	auto g = GainRamp::make (g_beg, g_end, nbr_spl);
	mix_1_2_body (dst1, dst2, src, nbr_body, g);
	if (nbr_body < nbr_spl)
	{
		Plain::mix_1_2_ramp (dst1 + nbr_body, dst2 + nbr_body, src + nbr_body, nbr_spl - nbr_body, g.cur (), g_end);
	}
}

void Sse::mix_1_2_auto (float dst1[], float dst2[], const float src[], int nbr_spl, float g_beg, float g_end) noexcept
{
	if (g_beg == g_end)
	{
		mix_1_2_gain (dst1, dst2, src, nbr_spl, g_beg);
	}
	else
	{
		mix_1_2_ramp (dst1, dst2, src, nbr_spl, g_beg, g_end);
	}
}

void Sse::mix_2_1 (float dst[], const float src1[], const float src2[], int nbr_spl) noexcept
{
	// Accumulates src1 + src2 into dst.
	check_align (dst, src1, src2);
	const int nbr_body = body_len_4 (nbr_spl);
	GainNone g;
	mix_2_1_body (dst, src1, src2, nbr_body, g);
	if (nbr_body < nbr_spl)
	{
		Plain::mix_2_1 (dst + nbr_body, src1 + nbr_body, src2 + nbr_body, nbr_spl - nbr_body);
	}
}

void Sse::mix_2_1_gain (float dst[], const float src1[], const float src2[], int nbr_spl, float gain) noexcept
{
	// A gain of 0 leaves dst untouched, and a gain of 1 delegates to the unscaled sum.
	if (gain == 1)
	{
		mix_2_1 (dst, src1, src2, nbr_spl);
	}
	else if (gain != 0)
	{
		check_align (dst, src1, src2);
		const int nbr_body = body_len_4 (nbr_spl);
		GainCst g (gain);
		mix_2_1_body (dst, src1, src2, nbr_body, g);
		if (nbr_body < nbr_spl)
		{
			Plain::mix_2_1_gain (dst + nbr_body, src1 + nbr_body, src2 + nbr_body, nbr_spl - nbr_body, gain);
		}
	}
}

void Sse::mix_2_1_ramp (float dst[], const float src1[], const float src2[], int nbr_spl, float g_beg,
                        float g_end) noexcept
{
	check_align (dst, src1, src2);
	const int nbr_body = body_len_4 (nbr_spl);
	// The ramp multiplies the sum of the two sources before it is accumulated.
	auto g = GainRamp::make (g_beg, g_end, nbr_spl);
	mix_2_1_body (dst, src1, src2, nbr_body, g);
	if (nbr_body < nbr_spl)
	{
		Plain::mix_2_1_ramp (dst + nbr_body, src1 + nbr_body, src2 + nbr_body, nbr_spl - nbr_body, g.cur (), g_end);
	}
}

void Sse::mix_2_1_auto (float dst[], const float src1[], const float src2[], int nbr_spl, float g_beg,
                        float g_end) noexcept
{
	if (g_beg == g_end)
	{
		mix_2_1_gain (dst, src1, src2, nbr_spl, g_beg);
	}
	else
	{
		mix_2_1_ramp (dst, src1, src2, nbr_spl, g_beg, g_end);
	}
}

void Sse::mix_2_2 (float dst1[], float dst2[], const float src1[], const float src2[], int nbr_spl) noexcept
{
	// Accumulates each source into its own destination.
	check_align (dst1, dst2, src1, src2);
	const int nbr_body = body_len_4 (nbr_spl);
	GainNone g;
	mix_2_2_body (dst1, dst2, src1, src2, nbr_body, g);
	if (nbr_body < nbr_spl)
	{
		Plain::mix_2_2 (dst1 + nbr_body, dst2 + nbr_body, src1 + nbr_body, src2 + nbr_body, nbr_spl - nbr_body);
	}
}

void Sse::mix_2_2_gain (float dst1[], float dst2[], const float src1[], const float src2[], int nbr_spl,
                        float gain) noexcept
{
	// The shortcuts match the other mix gains, with 1 meaning an unscaled add and 0 meaning no
	// work.
	if (gain == 1)
	{
		mix_2_2 (dst1, dst2, src1, src2, nbr_spl);
	}
	else if (gain != 0)
	{
		check_align (dst1, dst2, src1, src2);
		const int nbr_body = body_len_4 (nbr_spl);
		GainCst g (gain);
		mix_2_2_body (dst1, dst2, src1, src2, nbr_body, g);
		if (nbr_body < nbr_spl)
		{
			Plain::mix_2_2_gain (dst1 + nbr_body, dst2 + nbr_body, src1 + nbr_body, src2 + nbr_body, nbr_spl - nbr_body,
			                     gain);
		}
	}
}

void Sse::mix_2_2_ramp (float dst1[], float dst2[], const float src1[], const float src2[], int nbr_spl, float g_beg,
                        float g_end) noexcept
{
	check_align (dst1, dst2, src1, src2);
	const int nbr_body = body_len_4 (nbr_spl);
	// Both channel pairs share one ramp.
	auto g = GainRamp::make (g_beg, g_end, nbr_spl);
	mix_2_2_body (dst1, dst2, src1, src2, nbr_body, g);
	if (nbr_body < nbr_spl)
	{
		Plain::mix_2_2_ramp (dst1 + nbr_body, dst2 + nbr_body, src1 + nbr_body, src2 + nbr_body, nbr_spl - nbr_body,
		                     g.cur (), g_end);
	}
}

void Sse::mix_2_2_auto (float dst1[], float dst2[], const float src1[], const float src2[], int nbr_spl, float g_beg,
                        float g_end) noexcept
{
	if (g_beg == g_end)
	{
		mix_2_2_gain (dst1, dst2, src1, src2, nbr_spl, g_beg);
	}
	else
	{
		mix_2_2_ramp (dst1, dst2, src1, src2, nbr_spl, g_beg, g_end);
	}
}

/*** Mix pan, mix matrix ****************************************************/

void Sse::mix_pan_1_2 (float dst1[], float dst2[], const float src[], int nbr_spl, float g1, float g2) noexcept
{
	// Accumulates g1 * src into dst1 and g2 * src into dst2, with no zero or unity shortcut.
	check_align (dst1, dst2, src);
	const int nbr_body = body_len_4 (nbr_spl);
	GainCst v1 (g1);
	GainCst v2 (g2);
	mix_pan_1_2_body (dst1, dst2, src, nbr_body, v1, v2);
	if (nbr_body < nbr_spl)
	{
		Plain::mix_pan_1_2 (dst1 + nbr_body, dst2 + nbr_body, src + nbr_body, nbr_spl - nbr_body, g1, g2);
	}
}

void Sse::mix_pan_1_2_ramp (float dst1[], float dst2[], const float src[], int nbr_spl, float g1_beg, float g2_beg,
                            float g1_end, float g2_end) noexcept
{
	check_align (dst1, dst2, src);
	const int nbr_body = body_len_4 (nbr_spl);
	auto v1 = GainRamp::make (g1_beg, g1_end, nbr_spl);
	auto v2 = GainRamp::make (g2_beg, g2_end, nbr_spl);
	mix_pan_1_2_body (dst1, dst2, src, nbr_body, v1, v2);
	if (nbr_body < nbr_spl)
	{
		// Each side's tail starts from its own ramp value.
		Plain::mix_pan_1_2_ramp (dst1 + nbr_body, dst2 + nbr_body, src + nbr_body, nbr_spl - nbr_body, v1.cur (),
		                         v2.cur (), g1_end, g2_end);
	}
}

void Sse::mix_pan_1_2_auto (float dst1[], float dst2[], const float src[], int nbr_spl, float g1_beg, float g2_beg,
                            float g1_end, float g2_end) noexcept
{
	// Ramps both sides when either gain changes.
	if (g1_beg != g1_end || g2_beg != g2_end)
	{
		mix_pan_1_2_ramp (dst1, dst2, src, nbr_spl, g1_beg, g2_beg, g1_end, g2_end);
	}
	else
	{
		mix_pan_1_2 (dst1, dst2, src, nbr_spl, g1_beg, g2_beg);
	}
}

void Sse::mix_matrix_2_2 (float dst1[], float dst2[], const float src1[], const float src2[], int nbr_spl,
                          const Matrix &mat) noexcept
{
	check_align (dst1, dst2, src1, src2);
	const int nbr_body = body_len_4 (nbr_spl);
	// The coefficient order must match the index use in mix_matrix_2_2_body.
	GainCst m[4]{ GainCst (mat.m11), GainCst (mat.m12), GainCst (mat.m21), GainCst (mat.m22) };
	mix_matrix_2_2_body (dst1, dst2, src1, src2, nbr_body, m);
	if (nbr_body < nbr_spl)
	{
		Plain::mix_matrix_2_2 (dst1 + nbr_body, dst2 + nbr_body, src1 + nbr_body, src2 + nbr_body, nbr_spl - nbr_body,
		                       mat);
	}
}

void Sse::mix_matrix_2_2_ramp (float dst1[], float dst2[], const float src1[], const float src2[], int nbr_spl,
                               const Matrix &mat_beg, const Matrix &mat_end) noexcept
{
	check_align (dst1, dst2, src1, src2);
	const int nbr_body = body_len_4 (nbr_spl);
	// The ramps advance inside the body, and cur then gives the matrix for the first tail frame.
	MatrixRamp m (mat_beg, mat_end, nbr_spl);
	mix_matrix_2_2_body (dst1, dst2, src1, src2, nbr_body, m._c);
	if (nbr_body < nbr_spl)
	{
		Plain::mix_matrix_2_2_ramp (dst1 + nbr_body, dst2 + nbr_body, src1 + nbr_body, src2 + nbr_body,
		                            nbr_spl - nbr_body, m.cur (), mat_end);
	}
}

void Sse::mix_matrix_2_2_auto (float dst1[], float dst2[], const float src1[], const float src2[], int nbr_spl,
                               const Matrix &mat_beg, const Matrix &mat_end) noexcept
{
	// A changing matrix takes the ramped path, and an unchanged one is applied as a constant.
	if (matrix_differs (mat_beg, mat_end))
	{
		mix_matrix_2_2_ramp (dst1, dst2, src1, src2, nbr_spl, mat_beg, mat_end);
	}
	else
	{
		mix_matrix_2_2 (dst1, dst2, src1, src2, nbr_spl, mat_beg);
	}
}

/*** Mix with interleaving **************************************************/

void Sse::mix_1_2i (float dst[], const float src[], int nbr_spl) noexcept
{
	// Adds the mono source, duplicated to both slots, into existing stereo interleaved frames.
	check_align (dst, src);
	const int nbr_body = body_len_4 (nbr_spl);
	GainNone g;
	mix_1_2i_body (dst, src, nbr_body, g);
	if (nbr_body < nbr_spl)
	{
		Plain::mix_1_2i (dst + nbr_body * 2, src + nbr_body, nbr_spl - nbr_body);
	}
}

void Sse::mix_1_2i_gain (float dst[], const float src[], int nbr_spl, float gain) noexcept
{
	// The gain is always applied here, with no shortcut for 0 or 1.
	check_align (dst, src);
	const int nbr_body = body_len_4 (nbr_spl);
	GainCst g (gain);
	mix_1_2i_body (dst, src, nbr_body, g);
	if (nbr_body < nbr_spl)
	{
		Plain::mix_1_2i_gain (dst + nbr_body * 2, src + nbr_body, nbr_spl - nbr_body, gain);
	}
}

void Sse::mix_1_2i_ramp (float dst[], const float src[], int nbr_spl, float g_beg, float g_end) noexcept
{
	check_align (dst, src);
	const int nbr_body = body_len_4 (nbr_spl);
	auto g = GainRamp::make (g_beg, g_end, nbr_spl);
	mix_1_2i_body (dst, src, nbr_body, g);
	if (nbr_body < nbr_spl)
	{
		// The destination tail starts two floats per frame into dst.
		Plain::mix_1_2i_ramp (dst + nbr_body * 2, src + nbr_body, nbr_spl - nbr_body, g.cur (), g_end);
	}
}

void Sse::mix_1_2i_auto (float dst[], const float src[], int nbr_spl, float g_beg, float g_end) noexcept
{
	if (g_beg == g_end)
	{
		mix_1_2i_gain (dst, src, nbr_spl, g_beg);
	}
	else
	{
		mix_1_2i_ramp (dst, src, nbr_spl, g_beg, g_end);
	}
}

void Sse::mix_2_2i (float dst[], const float src1[], const float src2[], int nbr_spl) noexcept
{
	// Adds two planar channels into an interleaved stereo destination.
	check_align (dst, src1, src2);
	const int nbr_body = body_len_4 (nbr_spl);
	GainNone g;
	mix_2_2i_body (dst, src1, src2, nbr_body, g);
	if (nbr_body < nbr_spl)
	{
		Plain::mix_2_2i (dst + nbr_body * 2, src1 + nbr_body, src2 + nbr_body, nbr_spl - nbr_body);
	}
}

void Sse::mix_2_2i_gain (float dst[], const float src1[], const float src2[], int nbr_spl, float gain) noexcept
{
	check_align (dst, src1, src2);
	const int nbr_body = body_len_4 (nbr_spl);
	// The same constant gain applies to both channels before they are interleaved and added.
	GainCst g (gain);
	mix_2_2i_body (dst, src1, src2, nbr_body, g);
	if (nbr_body < nbr_spl)
	{
		Plain::mix_2_2i_gain (dst + nbr_body * 2, src1 + nbr_body, src2 + nbr_body, nbr_spl - nbr_body, gain);
	}
}

void Sse::mix_2_2i_ramp (float dst[], const float src1[], const float src2[], int nbr_spl, float g_beg,
                         float g_end) noexcept
{
	check_align (dst, src1, src2);
	const int nbr_body = body_len_4 (nbr_spl);
	// The ramp is shared by both channels of each stereo frame.
	auto g = GainRamp::make (g_beg, g_end, nbr_spl);
	mix_2_2i_body (dst, src1, src2, nbr_body, g);
	if (nbr_body < nbr_spl)
	{
		Plain::mix_2_2i_ramp (dst + nbr_body * 2, src1 + nbr_body, src2 + nbr_body, nbr_spl - nbr_body, g.cur (),
		                      g_end);
	}
}

void Sse::mix_2_2i_auto (float dst[], const float src1[], const float src2[], int nbr_spl, float g_beg,
                         float g_end) noexcept
{
	if (g_beg == g_end)
	{
		mix_2_2i_gain (dst, src1, src2, nbr_spl, g_beg);
	}
	else
	{
		mix_2_2i_ramp (dst, src1, src2, nbr_spl, g_beg, g_end);
	}
}

void Sse::mix_2i_1 (float dst[], const float src[], int nbr_spl) noexcept
{
	// Adds the sum of both interleaved channels into the mono destination.
	check_align (dst, src);
	const int nbr_body = body_len_4 (nbr_spl);
	GainNone g;
	mix_2i_1_body (dst, src, nbr_body, g);
	if (nbr_body < nbr_spl)
	{
		Plain::mix_2i_1 (dst + nbr_body, src + nbr_body * 2, nbr_spl - nbr_body);
	}
}

void Sse::mix_2i_1_gain (float dst[], const float src[], int nbr_spl, float gain) noexcept
{
	check_align (dst, src);
	const int nbr_body = body_len_4 (nbr_spl);
	// The gain scales the channel sum before accumulation.
	GainCst g (gain);
	mix_2i_1_body (dst, src, nbr_body, g);
	if (nbr_body < nbr_spl)
	{
		Plain::mix_2i_1_gain (dst + nbr_body, src + nbr_body * 2, nbr_spl - nbr_body, gain);
	}
}

void Sse::mix_2i_1_ramp (float dst[], const float src[], int nbr_spl, float g_beg, float g_end) noexcept
{
	check_align (dst, src);
	const int nbr_body = body_len_4 (nbr_spl);
	// The ramp runs over frames, not floats, so each stereo pair gets one gain.
	auto g = GainRamp::make (g_beg, g_end, nbr_spl);
	mix_2i_1_body (dst, src, nbr_body, g);
	if (nbr_body < nbr_spl)
	{
		Plain::mix_2i_1_ramp (dst + nbr_body, src + nbr_body * 2, nbr_spl - nbr_body, g.cur (), g_end);
	}
}

void Sse::mix_2i_1_auto (float dst[], const float src[], int nbr_spl, float g_beg, float g_end) noexcept
{
	if (g_beg == g_end)
	{
		mix_2i_1_gain (dst, src, nbr_spl, g_beg);
	}
	else
	{
		mix_2i_1_ramp (dst, src, nbr_spl, g_beg, g_end);
	}
}

void Sse::mix_2i_2 (float dst1[], float dst2[], const float src[], int nbr_spl) noexcept
{
	// Adds each interleaved channel into its own planar destination.
	check_align (dst1, dst2, src);
	const int nbr_body = body_len_4 (nbr_spl);
	GainNone g;
	mix_2i_2_body (dst1, dst2, src, nbr_body, g);
	if (nbr_body < nbr_spl)
	{
		Plain::mix_2i_2 (dst1 + nbr_body, dst2 + nbr_body, src + nbr_body * 2, nbr_spl - nbr_body);
	}
}

void Sse::mix_2i_2_gain (float dst1[], float dst2[], const float src[], int nbr_spl, float gain) noexcept
{
	check_align (dst1, dst2, src);
	const int nbr_body = body_len_4 (nbr_spl);
	// Both channels are scaled by the same constant before accumulation.
	GainCst g (gain);
	mix_2i_2_body (dst1, dst2, src, nbr_body, g);
	if (nbr_body < nbr_spl)
	{
		Plain::mix_2i_2_gain (dst1 + nbr_body, dst2 + nbr_body, src + nbr_body * 2, nbr_spl - nbr_body, gain);
	}
}

void Sse::mix_2i_2_ramp (float dst1[], float dst2[], const float src[], int nbr_spl, float g_beg, float g_end) noexcept
{
	check_align (dst1, dst2, src);
	const int nbr_body = body_len_4 (nbr_spl);
	auto g = GainRamp::make (g_beg, g_end, nbr_spl);
	// One ramp scales both channels before they are added into the destinations.
	mix_2i_2_body (dst1, dst2, src, nbr_body, g);
	if (nbr_body < nbr_spl)
	{
		Plain::mix_2i_2_ramp (dst1 + nbr_body, dst2 + nbr_body, src + nbr_body * 2, nbr_spl - nbr_body, g.cur (),
		                      g_end);
	}
}

void Sse::mix_2i_2_auto (float dst1[], float dst2[], const float src[], int nbr_spl, float g_beg, float g_end) noexcept
{
	if (g_beg == g_end)
	{
		mix_2i_2_gain (dst1, dst2, src, nbr_spl, g_beg);
	}
	else
	{
		mix_2i_2_ramp (dst1, dst2, src, nbr_spl, g_beg, g_end);
	}
}

/*** Multiply ***************************************************************/

void Sse::mult (float dst[], const float src1[], const float src2[], int nbr_spl) noexcept
{
	// Computes dst = src1 * src2 frame by frame, with no gain involved.
	check_align (dst, src1, src2);
	const int nbr_body = body_len_4 (nbr_spl);
	for (int pos = 0; pos < nbr_body; pos += 4)
	{
		store (dst + pos, _mm_mul_ps (load (src1 + pos), load (src2 + pos)));
	}
	if (nbr_body < nbr_spl)
	{
		Plain::mult (dst + nbr_body, src1 + nbr_body, src2 + nbr_body, nbr_spl - nbr_body);
	}
}

void Sse::mult_in_place (float buf[], const float src[], int nbr_spl) noexcept
{
	// Computes buf *= src in place.
	check_align (buf, src);
	const int nbr_body = body_len_4 (nbr_spl);
	for (int pos = 0; pos < nbr_body; pos += 4)
	{
		store (buf + pos, _mm_mul_ps (load (buf + pos), load (src + pos)));
	}
	if (nbr_body < nbr_spl)
	{
		Plain::mult_in_place (buf + nbr_body, src + nbr_body, nbr_spl - nbr_body);
	}
}

void Sse::mult_in_place_2_1 (float buf1[], float buf2[], const float src[], int nbr_spl) noexcept
{
	// The one src block is loaded once and multiplies both buffers.
	check_align (buf1, buf2, src);
	const int nbr_body = body_len_4 (nbr_spl);
	for (int pos = 0; pos < nbr_body; pos += 4)
	{
		// Loading once keeps the two products for a frame based on the same src value.
		const __m128 s = load (src + pos);
		store (buf1 + pos, _mm_mul_ps (load (buf1 + pos), s));
		store (buf2 + pos, _mm_mul_ps (load (buf2 + pos), s));
	}
	if (nbr_body < nbr_spl)
	{
		Plain::mult_in_place_2_1 (buf1 + nbr_body, buf2 + nbr_body, src + nbr_body, nbr_spl - nbr_body);
	}
}

void Sse::mult_in_place_2_2 (float buf1[], float buf2[], const float src1[], const float src2[], int nbr_spl) noexcept
{
	// Multiplies each buffer by its own source.
	check_align (buf1, buf2, src1, src2);
	const int nbr_body = body_len_4 (nbr_spl);
	for (int pos = 0; pos < nbr_body; pos += 4)
	{
		const __m128 a = load (src1 + pos);
		const __m128 b = load (src2 + pos);
		store (buf1 + pos, _mm_mul_ps (load (buf1 + pos), a));
		store (buf2 + pos, _mm_mul_ps (load (buf2 + pos), b));
	}
	if (nbr_body < nbr_spl)
	{
		Plain::mult_in_place_2_2 (buf1 + nbr_body, buf2 + nbr_body, src1 + nbr_body, src2 + nbr_body,
		                          nbr_spl - nbr_body);
	}
}

/*** Clear, fill, constants *************************************************/

void Sse::clear (float buf[], int nbr_spl) noexcept
{
	// Clearing is a fill with 0, so it has the same 16-float body and plain tail as fill.
	fill_16 (buf, nbr_spl, 0);
}

void Sse::fill (float buf[], int nbr_spl, float val) noexcept
{
	// Broadcasts val through fill_16, which rounds the body down to a multiple of 16 frames.
	fill_16 (buf, nbr_spl, val);
}

void Sse::fill_ramp (float buf[], int nbr_spl, float val_beg, float val_end) noexcept
{
	// Writes the ramp values themselves instead of multiplying by them. For example, 0 to 1 over 4
	// frames gives 0, 0.25, 0.5, 0.75, and val_end is never written.
	check_align (buf);
	const int nbr_body = body_len_4 (nbr_spl);
	auto v = GainRamp::make (val_beg, val_end, nbr_spl);
	for (int pos = 0; pos < nbr_body; pos += 4)
	{
		// get stores the four lane values of the current block directly.
		store (buf + pos, v.get ());
		v.next ();
	}
	if (nbr_body < nbr_spl)
	{
		// The tail starts from the value reached after the vector blocks.
		Plain::fill_ramp (buf + nbr_body, nbr_spl - nbr_body, v.cur (), val_end);
	}
}

void Sse::fill_auto (float buf[], int nbr_spl, float val_beg, float val_end) noexcept
{
	// Equal ends go to the 16-wide constant fill.
	if (val_beg == val_end)
	{
		fill (buf, nbr_spl, val_beg);
	}
	else
	{
		fill_ramp (buf, nbr_spl, val_beg, val_end);
	}
}

void Sse::add_cst_1 (float buf[], int nbr_spl, float val) noexcept
{
	// Adds the same constant to every sample in place.
	check_align (buf);
	const int nbr_body = body_len_4 (nbr_spl);
	const __m128 v = _mm_set1_ps (val);
	for (int pos = 0; pos < nbr_body; pos += 4)
	{
		store (buf + pos, _mm_add_ps (load (buf + pos), v));
	}
	if (nbr_body < nbr_spl)
	{
		Plain::add_cst_1 (buf + nbr_body, nbr_spl - nbr_body, val);
	}
}

void Sse::add_cst_2 (float buf1[], float buf2[], int nbr_spl, float val) noexcept
{
	// Both buffers get the same offset, one block of each per pass.
	check_align (buf1, buf2);
	const int nbr_body = body_len_4 (nbr_spl);
	const __m128 v = _mm_set1_ps (val);
	for (int pos = 0; pos < nbr_body; pos += 4)
	{
		store (buf1 + pos, _mm_add_ps (load (buf1 + pos), v));
		store (buf2 + pos, _mm_add_ps (load (buf2 + pos), v));
	}
	if (nbr_body < nbr_spl)
	{
		Plain::add_cst_2 (buf1 + nbr_body, buf2 + nbr_body, nbr_spl - nbr_body, val);
	}
}

/*** Linear maps, sums ******************************************************/

void Sse::linop (float dst[], const float src[], int nbr_spl, float mul, float add) noexcept
{
	// Computes dst = src * mul + add as a multiply followed by a separate add, so two roundings
	// occur.
	check_align (dst, src);
	const int nbr_body = body_len_4 (nbr_spl);
	const __m128 vm = _mm_set1_ps (mul);
	const __m128 va = _mm_set1_ps (add);
	for (int pos = 0; pos < nbr_body; pos += 4)
	{
		store (dst + pos, _mm_add_ps (_mm_mul_ps (load (src + pos), vm), va));
	}
	if (nbr_body < nbr_spl)
	{
		Plain::linop (dst + nbr_body, src + nbr_body, nbr_spl - nbr_body, mul, add);
	}
}

void Sse::linop_in_place (float buf[], int nbr_spl, float mul, float add) noexcept
{
	// Applies the same linear map in place, computing buf = buf * mul + add.
	check_align (buf);
	const int nbr_body = body_len_4 (nbr_spl);
	const __m128 vm = _mm_set1_ps (mul);
	const __m128 va = _mm_set1_ps (add);
	for (int pos = 0; pos < nbr_body; pos += 4)
	{
		store (buf + pos, _mm_add_ps (_mm_mul_ps (load (buf + pos), vm), va));
	}
	if (nbr_body < nbr_spl)
	{
		Plain::linop_in_place (buf + nbr_body, nbr_spl - nbr_body, mul, add);
	}
}

// Turns a and b into a + b and a - b without scaling, so applying it twice gives 2a and 2b. Both
// values are loaded before either store, so working in place is correct.
void Sse::sum_diff (float buf1[], float buf2[], int nbr_spl) noexcept
{
	check_align (buf1, buf2);
	const int nbr_body = body_len_4 (nbr_spl);
	for (int pos = 0; pos < nbr_body; pos += 4)
	{
		const __m128 a = load (buf1 + pos);
		const __m128 b = load (buf2 + pos);
		store (buf1 + pos, _mm_add_ps (a, b));
		store (buf2 + pos, _mm_sub_ps (a, b));
	}
	if (nbr_body < nbr_spl)
	{
		Plain::sum_diff (buf1 + nbr_body, buf2 + nbr_body, nbr_spl - nbr_body);
	}
}

void Sse::sum_square (float dst[], const float *const src_ptr_arr[], int nbr_spl, int nbr_chn, float init) noexcept
{
	// The gain of 1 is never applied, because the false flag keeps finish from multiplying.
	sum_square_any<false> (dst, src_ptr_arr, nbr_spl, nbr_chn, init, 1);
}

void Sse::sum_square_gain (float dst[], const float *const src_ptr_arr[], int nbr_spl, int nbr_chn, float init,
                           float gain) noexcept
{
	// With the true flag the sum of squares is multiplied by gain once per frame.
	sum_square_any<true> (dst, src_ptr_arr, nbr_spl, nbr_chn, init, gain);
}

/*** Table ******************************************************************/

void Sse::fill_table (Table &table) noexcept
{
// Every entry routed to the first macro points at this class's routine. Entries routed to the
// second macro keep whatever the table already held.
#define NUK_DSP_MIX_SSE_STORE(name, type) table.name = &Sse::name;
#define NUK_DSP_MIX_SSE_KEEP(name, type)
	// The entry list is expanded with the two macros so that only the entries given to the first
	// one are written.
	NUK_DSP_MIX_ENTRIES (NUK_DSP_MIX_SSE_STORE, NUK_DSP_MIX_SSE_KEEP)
#undef NUK_DSP_MIX_SSE_KEEP
#undef NUK_DSP_MIX_SSE_STORE
}

} // namespace nuk::dsp::mix

#endif // NUK_DSP_MIX_SSE
