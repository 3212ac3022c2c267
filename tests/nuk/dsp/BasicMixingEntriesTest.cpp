// Every entry of both mixing tables against a reference written from the
// family formulas, for lengths around the block sizes of the SIMD routines.
// The whole of every buffer is compared, so the floats after the frames an
// entry may write act as guards.

#include "nuk/dsp/BasicMixing.h"
#include "nuk/dsp/BasicMixingAlign.h"
#include "nuk/dsp/mix/Sse.h"
#include "nuk/sys/CpuId.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

namespace
{

using nuk::dsp::BasicMixing;
using nuk::dsp::BasicMixingAlign;
using Table = nuk::dsp::mix::Table;
using Matrix = nuk::dsp::mix::Matrix;

// Longest frame count in lengths; every buffer row is sized from it.
constexpr int max_len = 256;
// Widest layout: 4 floats per frame, then guards.
constexpr int buf_len = max_len * 4 + 16;
// Four destination rows serve copy_4i_4, five source rows serve sum_square over five channels.
constexpr int nbr_dst = 4;
constexpr int nbr_src = 5;
constexpr int nbr_bufs = nbr_dst + nbr_src;

// Destinations d(0..3), then sources s(0..4); every row starts on 16 bytes.
struct alignas (16) Bufs
{
	// Rows are indexed destinations first; d and s hand out raw row pointers for the entries to
	// write and read.
	float b[nbr_bufs][buf_len];
	float *d (int k) noexcept { return b[k]; }
	float *s (int k) noexcept { return b[nbr_dst + k]; }
};
// 1040 floats are 4160 bytes, a multiple of 16, so every row starts 16-byte aligned when the first
// one does.
static_assert (sizeof (float[buf_len]) % 16 == 0);

// Floats are taken in order (gain, or ramp ends, or pan gains then their
// ends); matrices as start then end.
struct Args
{
	// A single gain uses f[0], with f[1] as its ramp end; pan goes from f[0..1] to f[2..3]; linop
	// takes f[0] as scale and f[1] as offset; sum_square starts each sum at f[0].
	float f[4];
	Matrix m_beg;
	Matrix m_end;
	// True when every start equals its end, so even the ramp members give constant gains and are
	// compared bit for bit.
	bool ends_equal_flag;
};

// One variant with every end moving, all zeros and all ones to hit the gain shortcuts, a constant
// 0.75, a swap of 0 and 1, and one where only some ends move.
const std::vector<Args> arg_variants = {
	{ { 0.5f, 1.5f, -0.75f, 0.25f }, { 0.5f, 1.5f, -0.75f, 0.25f }, { -0.5f, 0.25f, 1.f, 0.75f }, false },
	{ { 0, 0, 0, 0 }, { 0, 0, 0, 0 }, { 0, 0, 0, 0 }, true },
	{ { 1, 1, 1, 1 }, { 1, 1, 1, 1 }, { 1, 1, 1, 1 }, true },
	{ { 0.75f, 0.75f, 0.75f, 0.75f }, { 0.75f, 0.75f, 0.75f, 0.75f }, { 0.75f, 0.75f, 0.75f, 0.75f }, true },
	{ { 1, 0, 0, 1 }, { 1, 0, 0, 1 }, { 0, 1, 1, 0 }, false },
	// Only the second pan gain and the last coefficient move: still a ramp.
	{ { 0.5f, 0.25f, 0.5f, 1.f }, { 0.5f, 0.25f, 0.5f, 1.f }, { 0.5f, 0.25f, 0.5f, -1.f }, false },
};

// Lengths around 4, 16 and 32, so each routine runs with and without a leftover tail.
const int lengths[] = { 1, 3, 4, 5, 15, 16, 17, 31, 33, 256 };

/*** Calling an entry with the standard buffer assignment *******************/

template <class T>
constexpr bool dependent_false = false;

// Hands out an entry's arguments by parameter type, each kind from its own counter, so the nth
// float * is destination n and the nth const float * is source n.
struct Feeder
{
	Bufs &_b;
	int _n;
	const Args &_a;
	int _dst = 0;
	int _src = 0;
	// Floats and matrices taken so far; _ints counts int parameters for the check in invoke.
	int _flt = 0;
	int _mat = 0;
	int _ints = 0;

	template <class T>
	T next ()
	{
		if constexpr (std::is_same_v<T, float *>)
		{
			return _b.d (_dst++);
		}
		else if constexpr (std::is_same_v<T, const float *>)
		{
			return _b.s (_src++);
		}
		else if constexpr (std::is_same_v<T, int>)
		{
			++_ints;
			return _n;
		}
		else if constexpr (std::is_same_v<T, float>)
		{
			return _a.f[_flt++];
		}
		else if constexpr (std::is_same_v<T, const Matrix &>)
		{
			// The first matrix parameter is the start, any later one the end.
			return (_mat++ == 0) ? _a.m_beg : _a.m_end;
		}
		else
		{
			// dependent_false keeps this assertion from firing unless an entry really has a
			// parameter of another type.
			static_assert (dependent_false<T>, "no standard argument of this type");
		}
	}
};

// Deduces the parameter list from the noexcept entry pointer. Example: copy_2_2_gain (float *,
// float *, const float *, const float *, int, float) receives d(0), d(1), s(0), s(1), n and f[0].
template <class... P>
void invoke (void (*fnc) (P...) noexcept, Bufs &b, int n, const Args &a)
{
	// Fails the case instead of calling through an empty slot.
	ASSERT_NE (fnc, nullptr);
	Feeder feed{ b, n, a };
	// Braced initialisation evaluates left to right.
	std::tuple<P...> args{ feed.template next<P> ()... };
	// An entry with a second int, such as a stride, would silently get n there too; those entries
	// have hand-written callers below.
	ASSERT_EQ (feed._ints, 1) << "only the frame count may be an int";
	std::apply (fnc, args);
}

// M points to the Table member holding the entry, so one instantiation serves both tables.
template <auto M>
void call_entry (const Table &t, Bufs &b, int n, const Args &a)
{
	invoke (t.*M, b, n, a);
}

/*** Reference ***************************************************************/

enum class Member
{
	// PLAIN takes no gain, GAIN a constant one, RAMP always steps from start to end, AUTO ramps
	// only when some end differs from its start.
	PLAIN,
	GAIN,
	RAMP,
	AUTO
};
// Picks the gain shortcuts of the single-gain reference; NONE turns them off.
enum class Short
{
	NONE,
	SCALE,
	COPY,
	MIX
};
// Multiply by the gain, pass the sample through, or write zero.
enum class Op
{
	MUL,
	NOMUL,
	CLEAR
};

template <std::size_t K>
using Gains = std::array<float, K>;

// The member rules: shortcuts of the single-gain families, ramps that add
// the step after each frame, auto members that ramp when any end moves.
template <std::size_t K, class F>
void ref_run (Member m, Short sh, bool inv_step_flag, int n, const Gains<K> &beg, const Gains<K> &end, F kernel)
{
	// Constant-gain path. Only single-gain families with a Short take shortcuts; pan, matrix and
	// the interleaved families always multiply.
	const auto run_const = [&] (const Gains<K> &g)
	{
		if (K == 1 && sh != Short::NONE)
		{
			// Gain 0: scale and copy write +0.0 instead of multiplying, where a negative sample
			// times 0 would give -0.0 and fail the bitwise compare; a mix with gain 0 leaves the
			// destination as it was.
			if (g[0] == 0)
			{
				if (sh != Short::MIX)
				{
					for (int i = 0; i < n; ++i)
					{
						kernel (i, g, Op::CLEAR);
					}
				}
				return;
			}
			// Gain 1: copy and mix pass samples through unmultiplied, and a scale by 1 writes
			// nothing.
			if (g[0] == 1)
			{
				if (sh != Short::SCALE)
				{
					for (int i = 0; i < n; ++i)
					{
						kernel (i, g, Op::NOMUL);
					}
				}
				return;
			}
		}
		for (int i = 0; i < n; ++i)
		{
			kernel (i, g, Op::MUL);
		}
	};

	// PLAIN members pass every sample through with NOMUL, so the gains handed over are never
	// applied.
	if (m == Member::PLAIN)
	{
		for (int i = 0; i < n; ++i)
		{
			kernel (i, beg, Op::NOMUL);
		}
		return;
	}
	// AUTO with equal ends takes the same path as GAIN, shortcuts included.
	if (m == Member::GAIN || (m == Member::AUTO && beg == end))
	{
		run_const (beg);
		return;
	}
	Gains<K> step;
	for (std::size_t k = 0; k < K; ++k)
	{
		// Pan and matrix step by a multiply with the reciprocal, single gains by a division; both
		// roundings are kept because the plain table must match bit for bit.
		step[k] = inv_step_flag ? (end[k] - beg[k]) * (1.0f / float (n)) : (end[k] - beg[k]) / float (n);
	}
	// The gain moves after each frame, so frame i gets start + i × step and the end value is never
	// applied: for n = 4 from 0.5 to 1.5, the gains are 0.5, 0.75, 1.0 and 1.25.
	Gains<K> g = beg;
	for (int i = 0; i < n; ++i)
	{
		kernel (i, g, Op::MUL);
		for (std::size_t k = 0; k < K; ++k)
		{
			g[k] += step[k];
		}
	}
}

// f[0] is the constant gain or ramp start, f[1] the ramp end.
template <class F>
void ref_1 (Member m, Short sh, int n, const Args &a, F kernel)
{
	ref_run<1> (m, sh, false, n, { a.f[0] }, { a.f[1] }, kernel);
}

// Start gains f[0] and f[1], ends f[2] and f[3].
template <class F>
void ref_pan (Member m, int n, const Args &a, F kernel)
{
	ref_run<2> (m, Short::NONE, true, n, { a.f[0], a.f[1] }, { a.f[2], a.f[3] }, kernel);
}

template <class F>
void ref_matrix (Member m, int n, const Args &a, F kernel)
{
	// Flattens a matrix as m11, m12, m21, m22 so the kernels index it m[0..3].
	const auto arr = [] (const Matrix &x) { return Gains<4>{ x.m11, x.m12, x.m21, x.m22 }; };
	ref_run<4> (m, Short::NONE, true, n, arr (a.m_beg), arr (a.m_end), kernel);
}

// Value of x under op with gain g.
inline float apply (Op op, float x, float g)
{
	return (op == Op::CLEAR) ? 0.f : (op == Op::NOMUL) ? x : x * g;
}

// Each reference is templated on the member, so one formula serves the plain, gain, ramp and auto
// entries of a family.
#define REF(name)                                                                                                      \
	template <Member M>                                                                                                \
	void name (Bufs &b, int n, const Args &a)
// Kernel header shared by the single-gain references: frame index, current gain and operation.
#define K1 [&](int i, const Gains<1> &g, Op op)

// Scales destination 0 in place and reads no source.
REF (ref_scale_1)
{
	ref_1 (
	    M, Short::SCALE, n, a, K1 { b.d (0)[i] = apply (op, b.d (0)[i], g[0]); });
}
REF (ref_scale_2)
{
	ref_1 (
	    M, Short::SCALE, n, a, K1 {
		    b.d (0)[i] = apply (op, b.d (0)[i], g[0]);
		    b.d (1)[i] = apply (op, b.d (1)[i], g[0]);
	    });
}
REF (ref_copy_1_1)
{
	ref_1 (
	    M, Short::COPY, n, a, K1 { b.d (0)[i] = apply (op, b.s (0)[i], g[0]); });
}
REF (ref_copy_1_2)
{
	ref_1 (
	    M, Short::COPY, n, a, K1 {
		    b.d (0)[i] = apply (op, b.s (0)[i], g[0]);
		    b.d (1)[i] = apply (op, b.s (0)[i], g[0]);
	    });
}
// The two sources are added before the gain, so both see the same gain.
REF (ref_copy_2_1)
{
	ref_1 (
	    M, Short::COPY, n, a, K1 { b.d (0)[i] = apply (op, b.s (0)[i] + b.s (1)[i], g[0]); });
}
REF (ref_copy_2_2)
{
	ref_1 (
	    M, Short::COPY, n, a, K1 {
		    b.d (0)[i] = apply (op, b.s (0)[i], g[0]);
		    b.d (1)[i] = apply (op, b.s (1)[i], g[0]);
	    });
}
// Pan ignores the operation: with two gains run_const always multiplies, and no plain pan entry
// exists.
REF (ref_pan_1_2)
{
	ref_pan (M, n, a,
	         [&] (int i, const Gains<2> &g, Op)
	         {
		         b.d (0)[i] = b.s (0)[i] * g[0];
		         b.d (1)[i] = b.s (0)[i] * g[1];
	         });
}
// g[0] is the crossfade position: 0 gives source 0, 1 gives source 1, 0.5 their mean.
REF (ref_xfade_2_1)
{
	ref_1 (
	    M, Short::NONE, n, a, K1 {
		    (void)op;
		    b.d (0)[i] = b.s (0)[i] + (b.s (1)[i] - b.s (0)[i]) * g[0];
	    });
}
// Output 0 is x × m11 + y × m21 and output 1 is x × m12 + y × m22: the row vector (x, y) times the
// matrix.
REF (ref_matrix_2_2)
{
	ref_matrix (M, n, a,
	            [&] (int i, const Gains<4> &m, Op)
	            {
		            const float x = b.s (0)[i];
		            const float y = b.s (1)[i];
		            b.d (0)[i] = x * m[0] + y * m[2];
		            b.d (1)[i] = x * m[1] + y * m[3];
	            });
}
// Interleaves into one destination of 2n floats, frame i at floats 2i and 2i + 1; with no Short,
// gains 0 and 1 are still multiplied.
REF (ref_copy_1_2i)
{
	ref_1 (
	    M, Short::NONE, n, a, K1 {
		    b.d (0)[2 * i] = apply (op, b.s (0)[i], g[0]);
		    b.d (0)[2 * i + 1] = apply (op, b.s (0)[i], g[0]);
	    });
}
REF (ref_copy_2_2i)
{
	ref_1 (
	    M, Short::NONE, n, a, K1 {
		    b.d (0)[2 * i] = apply (op, b.s (0)[i], g[0]);
		    b.d (0)[2 * i + 1] = apply (op, b.s (1)[i], g[0]);
	    });
}
// Reads n interleaved pairs and writes the sum of each pair.
REF (ref_copy_2i_1)
{
	ref_1 (
	    M, Short::NONE, n, a, K1 { b.d (0)[i] = apply (op, b.s (0)[2 * i] + b.s (0)[2 * i + 1], g[0]); });
}
REF (ref_copy_2i_2)
{
	ref_1 (
	    M, Short::NONE, n, a, K1 {
		    b.d (0)[i] = apply (op, b.s (0)[2 * i], g[0]);
		    b.d (1)[i] = apply (op, b.s (0)[2 * i + 1], g[0]);
	    });
}
// Mix families add into the destination instead of overwriting it.
REF (ref_mix_1_1)
{
	ref_1 (
	    M, Short::MIX, n, a, K1 { b.d (0)[i] += apply (op, b.s (0)[i], g[0]); });
}
REF (ref_mix_1_2)
{
	ref_1 (
	    M, Short::MIX, n, a, K1 {
		    b.d (0)[i] += apply (op, b.s (0)[i], g[0]);
		    b.d (1)[i] += apply (op, b.s (0)[i], g[0]);
	    });
}
REF (ref_mix_2_1)
{
	ref_1 (
	    M, Short::MIX, n, a, K1 { b.d (0)[i] += apply (op, b.s (0)[i] + b.s (1)[i], g[0]); });
}
REF (ref_mix_2_2)
{
	ref_1 (
	    M, Short::MIX, n, a, K1 {
		    b.d (0)[i] += apply (op, b.s (0)[i], g[0]);
		    b.d (1)[i] += apply (op, b.s (1)[i], g[0]);
	    });
}
REF (ref_mix_pan_1_2)
{
	ref_pan (M, n, a,
	         [&] (int i, const Gains<2> &g, Op)
	         {
		         b.d (0)[i] += b.s (0)[i] * g[0];
		         b.d (1)[i] += b.s (0)[i] * g[1];
	         });
}
REF (ref_mix_matrix_2_2)
{
	ref_matrix (M, n, a,
	            [&] (int i, const Gains<4> &m, Op)
	            {
		            const float x = b.s (0)[i];
		            const float y = b.s (1)[i];
		            b.d (0)[i] += x * m[0] + y * m[2];
		            b.d (1)[i] += x * m[1] + y * m[3];
	            });
}
REF (ref_mix_1_2i)
{
	ref_1 (
	    M, Short::NONE, n, a, K1 {
		    b.d (0)[2 * i] += apply (op, b.s (0)[i], g[0]);
		    b.d (0)[2 * i + 1] += apply (op, b.s (0)[i], g[0]);
	    });
}
REF (ref_mix_2_2i)
{
	ref_1 (
	    M, Short::NONE, n, a, K1 {
		    b.d (0)[2 * i] += apply (op, b.s (0)[i], g[0]);
		    b.d (0)[2 * i + 1] += apply (op, b.s (1)[i], g[0]);
	    });
}
REF (ref_mix_2i_1)
{
	ref_1 (
	    M, Short::NONE, n, a, K1 { b.d (0)[i] += apply (op, b.s (0)[2 * i] + b.s (0)[2 * i + 1], g[0]); });
}
REF (ref_mix_2i_2)
{
	ref_1 (
	    M, Short::NONE, n, a, K1 {
		    b.d (0)[i] += apply (op, b.s (0)[2 * i], g[0]);
		    b.d (1)[i] += apply (op, b.s (0)[2 * i + 1], g[0]);
	    });
}
// Writes the gain itself, constant or ramped, so fill_ramp produces the ramp values; the operation
// is ignored.
REF (ref_fill)
{
	ref_1 (
	    M, Short::NONE, n, a, K1 {
		    (void)op;
		    b.d (0)[i] = g[0];
	    });
}

#undef K1
#undef REF

// The crossfade position for frame i comes from source 2.
void ref_xfade_2_1_buf (Bufs &b, int n, const Args &)
{
	for (int i = 0; i < n; ++i)
	{
		b.d (0)[i] = b.s (0)[i] + (b.s (1)[i] - b.s (0)[i]) * b.s (2)[i];
	}
}

// Four sources into one destination of 4n floats, one source per lane.
void ref_copy_4_4i (Bufs &b, int n, const Args &)
{
	for (int i = 0; i < n; ++i)
	{
		for (int k = 0; k < 4; ++k)
		{
			b.d (0)[4 * i + k] = b.s (k)[i];
		}
	}
}

// Only lanes 0 and 1 of each four-float frame are written; lanes 2 and 3 keep their random values
// and must still hold them.
void ref_copy_2_4i (Bufs &b, int n, const Args &)
{
	for (int i = 0; i < n; ++i)
	{
		b.d (0)[4 * i] = b.s (0)[i];
		b.d (0)[4 * i + 1] = b.s (1)[i];
	}
}

// Sums the four lanes of each interleaved frame into one output.
void ref_copy_4i_1 (Bufs &b, int n, const Args &)
{
	for (int i = 0; i < n; ++i)
	{
		const float *f = b.s (0) + 4 * i;
		b.d (0)[i] = f[0] + f[1] + f[2] + f[3];
	}
}

// Splits four-lane frames into four destinations.
void ref_copy_4i_4 (Bufs &b, int n, const Args &)
{
	for (int i = 0; i < n; ++i)
	{
		for (int k = 0; k < 4; ++k)
		{
			b.d (k)[i] = b.s (0)[4 * i + k];
		}
	}
}

// The reference takes lanes 0 and 1 of each four-float frame and ignores lanes 2 and 3.
void ref_copy_4i_2 (Bufs &b, int n, const Args &)
{
	for (int i = 0; i < n; ++i)
	{
		b.d (0)[i] = b.s (0)[4 * i];
		b.d (1)[i] = b.s (0)[4 * i + 1];
	}
}

void ref_mult (Bufs &b, int n, const Args &)
{
	for (int i = 0; i < n; ++i)
	{
		b.d (0)[i] = b.s (0)[i] * b.s (1)[i];
	}
}

void ref_mult_in_place (Bufs &b, int n, const Args &)
{
	for (int i = 0; i < n; ++i)
	{
		b.d (0)[i] *= b.s (0)[i];
	}
}

// Both destinations take the same source as multiplier.
void ref_mult_in_place_2_1 (Bufs &b, int n, const Args &)
{
	for (int i = 0; i < n; ++i)
	{
		b.d (0)[i] *= b.s (0)[i];
		b.d (1)[i] *= b.s (0)[i];
	}
}

void ref_mult_in_place_2_2 (Bufs &b, int n, const Args &)
{
	for (int i = 0; i < n; ++i)
	{
		b.d (0)[i] *= b.s (0)[i];
		b.d (1)[i] *= b.s (1)[i];
	}
}

void ref_clear (Bufs &b, int n, const Args &)
{
	for (int i = 0; i < n; ++i)
	{
		b.d (0)[i] = 0;
	}
}

void ref_add_cst_1 (Bufs &b, int n, const Args &a)
{
	for (int i = 0; i < n; ++i)
	{
		b.d (0)[i] += a.f[0];
	}
}

void ref_add_cst_2 (Bufs &b, int n, const Args &a)
{
	for (int i = 0; i < n; ++i)
	{
		b.d (0)[i] += a.f[0];
		b.d (1)[i] += a.f[0];
	}
}

// f[0] is the scale and f[1] the offset.
void ref_linop (Bufs &b, int n, const Args &a)
{
	for (int i = 0; i < n; ++i)
	{
		b.d (0)[i] = b.s (0)[i] * a.f[0] + a.f[1];
	}
}

void ref_linop_in_place (Bufs &b, int n, const Args &a)
{
	for (int i = 0; i < n; ++i)
	{
		b.d (0)[i] = b.d (0)[i] * a.f[0] + a.f[1];
	}
}

// Both values are read before either is written, since the sum and difference replace them in
// place.
void ref_sum_diff (Bufs &b, int n, const Args &)
{
	for (int i = 0; i < n; ++i)
	{
		const float x = b.d (0)[i];
		const float y = b.d (1)[i];
		b.d (0)[i] = x + y;
		b.d (1)[i] = x - y;
	}
}

// Entries whose extra int arguments the standard assignment cannot supply.
constexpr int stride = 3;

// With stride 3 frame i goes to float 3i and the two floats between stay untouched and are
// checked; n = 256 reaches float 765, inside the 1040-float row.
void call_copy_1_1_dst_stride (const Table &t, Bufs &b, int n, const Args &)
{
	t.copy_1_1_dst_stride (b.d (0), b.s (0), n, stride);
}
void ref_copy_1_1_dst_stride (Bufs &b, int n, const Args &)
{
	for (int i = 0; i < n; ++i)
	{
		b.d (0)[i * stride] = b.s (0)[i];
	}
}

void call_copy_1_1_src_stride (const Table &t, Bufs &b, int n, const Args &)
{
	t.copy_1_1_src_stride (b.d (0), b.s (0), n, stride);
}
// Reads every third source float, up to float 3(n − 1).
void ref_copy_1_1_src_stride (Bufs &b, int n, const Args &)
{
	for (int i = 0; i < n; ++i)
	{
		b.d (0)[i] = b.s (0)[i * stride];
	}
}

void call_mix_1_1_src_stride (const Table &t, Bufs &b, int n, const Args &)
{
	t.mix_1_1_src_stride (b.d (0), b.s (0), n, stride);
}
void ref_mix_1_1_src_stride (Bufs &b, int n, const Args &)
{
	for (int i = 0; i < n; ++i)
	{
		b.d (0)[i] += b.s (0)[i * stride];
	}
}

// n rows of 3 floats, read every 3 floats, written every 4.
void call_copy_2d (const Table &t, Bufs &b, int n, const Args &)
{
	t.copy_2d (b.d (0), b.s (0), n, 4, 3, 3);
}
void ref_copy_2d (Bufs &b, int n, const Args &)
{
	for (int r = 0; r < n; ++r)
	{
		for (int k = 0; k < 3; ++k)
		{
			b.d (0)[r * 4 + k] = b.s (0)[r * 3 + k];
		}
	}
}

// Clears n rows of 3 floats and skips GAP floats after each row, so GAP 1 spares every fourth
// float and GAP 0 clears 3n contiguous floats.
template <int GAP>
void call_clear_strided (const Table &t, Bufs &b, int n, const Args &)
{
	t.clear_strided (b.d (0), n, 3, GAP);
}
template <int GAP>
void ref_clear_strided (Bufs &b, int n, const Args &)
{
	for (int r = 0; r < n; ++r)
	{
		for (int k = 0; k < 3; ++k)
		{
			b.d (0)[r * (3 + GAP) + k] = 0;
		}
	}
}

// Passes NBR_CHN source rows; f[0] is the starting value of each sum and, in the gain form, f[1]
// the factor on the total.
template <int NBR_CHN, bool GAIN_FLAG>
void call_sum_square (const Table &t, Bufs &b, int n, const Args &a)
{
	const float *list[NBR_CHN];
	for (int c = 0; c < NBR_CHN; ++c)
	{
		list[c] = b.s (c);
	}
	if (GAIN_FLAG)
	{
		t.sum_square_gain (b.d (0), list, n, NBR_CHN, a.f[0], a.f[1]);
	}
	else
	{
		t.sum_square (b.d (0), list, n, NBR_CHN, a.f[0]);
	}
}

template <int NBR_CHN, bool GAIN_FLAG>
void ref_sum_square (Bufs &b, int n, const Args &a)
{
	for (int i = 0; i < n; ++i)
	{
		// Each sum starts from f[0] and adds the channels in order; the gain multiplies the total,
		// not each square.
		float sum = a.f[0];
		for (int c = 0; c < NBR_CHN; ++c)
		{
			sum += b.s (c)[i] * b.s (c)[i];
		}
		b.d (0)[i] = GAIN_FLAG ? sum * a.f[1] : sum;
	}
}

/*** The cases ***************************************************************/

struct Case
{
	// name is the table member's name, used for coverage and messages; call drives the entry on
	// one buffer set, ref applies the formula to another.
	const char *name;
	void (*call) (const Table &t, Bufs &b, int n, const Args &a);
	void (*ref) (Bufs &b, int n, const Args &a);
	bool ramp_flag; // SIMD results may differ in the last bits
};

// Builds a case for an entry whose every argument the Feeder can supply, naming it after the
// member.
#define ENTRY(name, ref, ramp_flag)                                                                                    \
	Case                                                                                                               \
	{                                                                                                                  \
#name, &call_entry < &Table::name>, ref, ramp_flag                                                             \
	}
// Three cases per family: the constant-gain entry, whose name varies (scale_1_gain but pan_1_2),
// then _ramp and _auto, only the last two tolerating drift.
#define GAIN_RAMP_AUTO(gain_name, fam, ref)                                                                            \
	ENTRY (gain_name, ref<Member::GAIN>, false), ENTRY (fam##_ramp, ref<Member::RAMP>, true),                          \
	    ENTRY (fam##_auto, ref<Member::AUTO>, true)
// Puts the gain-free entry in front of the three gain members.
#define FOUR(fam, ref) ENTRY (fam, ref<Member::PLAIN>, false), GAIN_RAMP_AUTO (fam##_gain, fam, ref)

// Entries taking extra ints get hand-written Case records; clear_strided and sum_square appear
// several times under one name, for different gaps and channel counts.
const std::vector<Case> cases = {
	GAIN_RAMP_AUTO (scale_1_gain, scale_1, ref_scale_1),
	GAIN_RAMP_AUTO (scale_2_gain, scale_2, ref_scale_2),
	FOUR (copy_1_1, ref_copy_1_1),
	FOUR (copy_1_2, ref_copy_1_2),
	FOUR (copy_2_1, ref_copy_2_1),
	FOUR (copy_2_2, ref_copy_2_2),
	GAIN_RAMP_AUTO (pan_1_2, pan_1_2, ref_pan_1_2),
	GAIN_RAMP_AUTO (xfade_2_1, xfade_2_1, ref_xfade_2_1),
	ENTRY (xfade_2_1_buf, ref_xfade_2_1_buf, false),
	GAIN_RAMP_AUTO (matrix_2_2, matrix_2_2, ref_matrix_2_2),
	FOUR (copy_1_2i, ref_copy_1_2i),
	FOUR (copy_2_2i, ref_copy_2_2i),
	ENTRY (copy_4_4i, ref_copy_4_4i, false),
	ENTRY (copy_2_4i, ref_copy_2_4i, false),
	Case{ "copy_1_1_dst_stride", &call_copy_1_1_dst_stride, &ref_copy_1_1_dst_stride, false },
	FOUR (copy_2i_1, ref_copy_2i_1),
	FOUR (copy_2i_2, ref_copy_2i_2),
	ENTRY (copy_4i_1, ref_copy_4i_1, false),
	ENTRY (copy_4i_4, ref_copy_4i_4, false),
	ENTRY (copy_4i_2, ref_copy_4i_2, false),
	Case{ "copy_1_1_src_stride", &call_copy_1_1_src_stride, &ref_copy_1_1_src_stride, false },
	Case{ "copy_2d", &call_copy_2d, &ref_copy_2d, false },
	FOUR (mix_1_1, ref_mix_1_1),
	FOUR (mix_1_2, ref_mix_1_2),
	FOUR (mix_2_1, ref_mix_2_1),
	FOUR (mix_2_2, ref_mix_2_2),
	GAIN_RAMP_AUTO (mix_pan_1_2, mix_pan_1_2, ref_mix_pan_1_2),
	GAIN_RAMP_AUTO (mix_matrix_2_2, mix_matrix_2_2, ref_mix_matrix_2_2),
	FOUR (mix_1_2i, ref_mix_1_2i),
	FOUR (mix_2_2i, ref_mix_2_2i),
	FOUR (mix_2i_1, ref_mix_2i_1),
	FOUR (mix_2i_2, ref_mix_2i_2),
	Case{ "mix_1_1_src_stride", &call_mix_1_1_src_stride, &ref_mix_1_1_src_stride, false },
	ENTRY (mult, ref_mult, false),
	ENTRY (mult_in_place, ref_mult_in_place, false),
	ENTRY (mult_in_place_2_1, ref_mult_in_place_2_1, false),
	ENTRY (mult_in_place_2_2, ref_mult_in_place_2_2, false),
	ENTRY (clear, ref_clear, false),
	Case{ "clear_strided", &call_clear_strided<1>, &ref_clear_strided<1>, false },
	Case{ "clear_strided", &call_clear_strided<0>, &ref_clear_strided<0>, false },
	GAIN_RAMP_AUTO (fill, fill, ref_fill),
	ENTRY (add_cst_1, ref_add_cst_1, false),
	ENTRY (add_cst_2, ref_add_cst_2, false),
	ENTRY (linop, ref_linop, false),
	ENTRY (linop_in_place, ref_linop_in_place, false),
	ENTRY (sum_diff, ref_sum_diff, false),
	Case{ "sum_square", &call_sum_square<1, false>, &ref_sum_square<1, false>, false },
	Case{ "sum_square", &call_sum_square<2, false>, &ref_sum_square<2, false>, false },
	Case{ "sum_square", &call_sum_square<3, false>, &ref_sum_square<3, false>, false },
	Case{ "sum_square", &call_sum_square<5, false>, &ref_sum_square<5, false>, false },
	Case{ "sum_square_gain", &call_sum_square<1, true>, &ref_sum_square<1, true>, false },
	Case{ "sum_square_gain", &call_sum_square<2, true>, &ref_sum_square<2, true>, false },
	Case{ "sum_square_gain", &call_sum_square<5, true>, &ref_sum_square<5, true>, false },
};

#undef FOUR
#undef GAIN_RAMP_AUTO
#undef ENTRY

// Raw float bits, so comparisons tell -0.0 from +0.0 and treat NaN like any other pattern.
std::uint32_t bits (float x)
{
	std::uint32_t u;
	std::memcpy (&u, &x, sizeof (u));
	return u;
}

// Compares every float of every buffer; reports the first difference.
::testing::AssertionResult same_buffers (const Bufs &init, const Bufs &ref, const Bufs &res, bool ramp_flag)
{
	// Accumulated ramp gains drift by a few ulps of the gain per frame.
	constexpr float tol = 1e-4f;
	for (int k = 0; k < nbr_bufs; ++k)
	{
		for (int i = 0; i < buf_len; ++i)
		{
			const float r = ref.b[k][i];
			const float x = res.b[k][i];
			// A float counts as written when the reference changed its bits; one rewritten with
			// its old value is then compared exactly.
			const bool written_flag = bits (r) != bits (init.b[k][i]);
			// Only written floats of a ramp case get the tolerance; guards and untouched floats
			// must keep their bits, so a write past n frames fails even for ramps.
			const bool ok_flag = (ramp_flag && written_flag) ? std::fabs (x - r) <= tol : bits (x) == bits (r);
			if (! ok_flag)
			{
				return ::testing::AssertionFailure () << "buffer " << k << " float " << i << ": expected " << r
				                                      << " (was " << init.b[k][i] << "), got " << x;
			}
		}
	}
	return ::testing::AssertionSuccess ();
}

// Expands the entry list macro with one callback for both of its kinds, collecting each entry name
// once.
std::set<std::string> entry_names ()
{
	std::set<std::string> names;
#define NUK_TEST_NAME(name, type) names.insert (#name);
	NUK_DSP_MIX_ENTRIES (NUK_TEST_NAME, NUK_TEST_NAME)
#undef NUK_TEST_NAME
	return names;
}

/*** Tests *******************************************************************/

TEST (BasicMixingEntries, EveryEntryMatchesTheFamilyFormulasInBothTables)
{
	// setup must run before the aligned table is read.
	BasicMixingAlign::setup ();
	const Table &plain = BasicMixing::use_table ();
	const Table &align = BasicMixingAlign::use_table ();

	std::set<std::string> covered;
	for (const Case &c : cases)
	{
		covered.insert (c.name);
	}
	// An entry without a case, or a case named after no entry, fails here before anything runs.
	ASSERT_EQ (covered, entry_names ()) << "every entry has a case";

	// Each Bufs is 9 × 1040 floats, about 37 KB, so the four sets live on the heap.
	auto init = std::make_unique<Bufs> ();
	auto ref = std::make_unique<Bufs> ();
	auto res_p = std::make_unique<Bufs> ();
	auto res_a = std::make_unique<Bufs> ();
	// Fixed seed: a failure repeats with the same data.
	std::mt19937 gen (12345);
	std::uniform_real_distribution<float> dist (-1.f, 1.f);

	for (const Case &c : cases)
	{
		for (int n : lengths)
		{
			for (std::size_t v = 0; v < arg_variants.size (); ++v)
			{
				const Args &args = arg_variants[v];
				// Every float, guards included, gets fresh random content in [-1, 1) for each
				// combination.
				for (auto &row : init->b)
				{
					for (float &x : row)
					{
						x = dist (gen);
					}
				}
				*ref = *init;
				*res_p = *init;
				*res_a = *init;

				// Reference, plain and aligned runs each start from an identical copy of init.
				c.ref (*ref, n, args);
				c.call (plain, *res_p, n, args);
				c.call (align, *res_a, n, args);

				// With equal ends the step is zero, so aligned ramp members must match bit for bit
				// as well.
				const bool ramp_flag = c.ramp_flag && ! args.ends_equal_flag;
				// The plain routines follow the formulas step by step.
				EXPECT_TRUE (same_buffers (*init, *ref, *res_p, false))
				    << "plain " << c.name << ", n = " << n << ", variant " << v;
				// The aligned table may differ in the last bits only on written floats of a moving
				// ramp.
				EXPECT_TRUE (same_buffers (*init, *ref, *res_a, ramp_flag))
				    << "aligned " << c.name << ", n = " << n << ", variant " << v;
			}
		}
	}
}

TEST (BasicMixingEntries, TablesHoldEveryEntryInOrder)
{
	BasicMixingAlign::setup ();
	ASSERT_TRUE (BasicMixing::is_ready ());
	ASSERT_TRUE (BasicMixingAlign::is_ready ());

	// The entries in the order Table declares them; a reorder or rename fails at its first index.
	static const char *const expected[] = {
		"scale_1_gain",
		"scale_1_ramp",
		"scale_1_auto",
		"scale_2_gain",
		"scale_2_ramp",
		"scale_2_auto",
		"copy_1_1",
		"copy_1_1_gain",
		"copy_1_1_ramp",
		"copy_1_1_auto",
		"copy_1_2",
		"copy_1_2_gain",
		"copy_1_2_ramp",
		"copy_1_2_auto",
		"copy_2_1",
		"copy_2_1_gain",
		"copy_2_1_ramp",
		"copy_2_1_auto",
		"copy_2_2",
		"copy_2_2_gain",
		"copy_2_2_ramp",
		"copy_2_2_auto",
		"pan_1_2",
		"pan_1_2_ramp",
		"pan_1_2_auto",
		"xfade_2_1",
		"xfade_2_1_ramp",
		"xfade_2_1_auto",
		"xfade_2_1_buf",
		"matrix_2_2",
		"matrix_2_2_ramp",
		"matrix_2_2_auto",
		"copy_1_2i",
		"copy_1_2i_gain",
		"copy_1_2i_ramp",
		"copy_1_2i_auto",
		"copy_2_2i",
		"copy_2_2i_gain",
		"copy_2_2i_ramp",
		"copy_2_2i_auto",
		"copy_4_4i",
		"copy_2_4i",
		"copy_1_1_dst_stride",
		"copy_2i_1",
		"copy_2i_1_gain",
		"copy_2i_1_ramp",
		"copy_2i_1_auto",
		"copy_2i_2",
		"copy_2i_2_gain",
		"copy_2i_2_ramp",
		"copy_2i_2_auto",
		"copy_4i_1",
		"copy_4i_4",
		"copy_4i_2",
		"copy_1_1_src_stride",
		"copy_2d",
		"mix_1_1",
		"mix_1_1_gain",
		"mix_1_1_ramp",
		"mix_1_1_auto",
		"mix_1_2",
		"mix_1_2_gain",
		"mix_1_2_ramp",
		"mix_1_2_auto",
		"mix_2_1",
		"mix_2_1_gain",
		"mix_2_1_ramp",
		"mix_2_1_auto",
		"mix_2_2",
		"mix_2_2_gain",
		"mix_2_2_ramp",
		"mix_2_2_auto",
		"mix_pan_1_2",
		"mix_pan_1_2_ramp",
		"mix_pan_1_2_auto",
		"mix_matrix_2_2",
		"mix_matrix_2_2_ramp",
		"mix_matrix_2_2_auto",
		"mix_1_2i",
		"mix_1_2i_gain",
		"mix_1_2i_ramp",
		"mix_1_2i_auto",
		"mix_2_2i",
		"mix_2_2i_gain",
		"mix_2_2i_ramp",
		"mix_2_2i_auto",
		"mix_2i_1",
		"mix_2i_1_gain",
		"mix_2i_1_ramp",
		"mix_2i_1_auto",
		"mix_2i_2",
		"mix_2i_2_gain",
		"mix_2i_2_ramp",
		"mix_2i_2_auto",
		"mix_1_1_src_stride",
		"mult",
		"mult_in_place",
		"mult_in_place_2_1",
		"mult_in_place_2_2",
		"clear",
		"clear_strided",
		"fill",
		"fill_ramp",
		"fill_auto",
		"add_cst_1",
		"add_cst_2",
		"linop",
		"linop_in_place",
		"sum_diff",
		"sum_square",
		"sum_square_gain",
	};
	// Entries the aligned table takes over from the plain one, so their pointers are equal.
	static const std::set<std::string> plain_only = { "copy_1_1_dst_stride", "copy_1_1_src_stride", "copy_2d",
		                                              "mix_1_1_src_stride", "clear_strided" };

	// Name, byte offset in Table, and the entry's address in each table.
	struct Field
	{
		std::string name;
		std::size_t offset;
		std::uintptr_t plain;
		std::uintptr_t align;
	};
	const Table &tp = BasicMixing::use_table ();
	const Table &ta = BasicMixingAlign::use_table ();
	const std::vector<Field> fields = {
#define NUK_TEST_FIELD(name, type)                                                                                     \
	Field{ #name, offsetof (Table, name), reinterpret_cast<std::uintptr_t> (tp.name),                                  \
		   reinterpret_cast<std::uintptr_t> (ta.name) },
		NUK_DSP_MIX_ENTRIES (NUK_TEST_FIELD, NUK_TEST_FIELD)
#undef NUK_TEST_FIELD
	};

	// The expected list and the macro must agree on 111 entries before names are compared by
	// index.
	ASSERT_EQ (fields.size (), std::size (expected));
	ASSERT_EQ (fields.size (), 111u);

	// Without SSE on the CPU, or with NUK_DSP_MIX_SSE off, both tables must hold the same
	// pointers.
	bool sse_flag = false;
#if NUK_DSP_MIX_SSE
	sse_flag = nuk::sys::CpuId::get_instance ().has_sse ();
#endif
	int nbr_simd = 0;
	for (std::size_t i = 0; i < fields.size (); ++i)
	{
		const Field &f = fields[i];
		EXPECT_EQ (f.name, expected[i]);
		// Entry i sits i function-pointer sizes into Table, so the table is a packed array of
		// entries in list order.
		EXPECT_EQ (f.offset, i * sizeof (void (*) ())) << f.name;
		EXPECT_NE (f.plain, 0u) << f.name;
		EXPECT_NE (f.align, 0u) << f.name;
		// An aligned entry counts as SIMD when its pointer differs from the plain one.
		const bool simd_flag = (f.plain != f.align);
		nbr_simd += simd_flag ? 1 : 0;
		EXPECT_EQ (simd_flag, sse_flag && plain_only.count (f.name) == 0) << f.name;
	}
	// 111 entries minus the 5 plain-only ones leaves 106 replaced.
	EXPECT_EQ (nbr_simd, sse_flag ? 106 : 0);

	// The static entries read the same record.
	EXPECT_EQ (reinterpret_cast<std::uintptr_t> (BasicMixingAlign::copy_2_2_gain),
	           reinterpret_cast<std::uintptr_t> (ta.copy_2_2_gain));
	// The static plain entry reads the plain table.
	EXPECT_EQ (reinterpret_cast<std::uintptr_t> (BasicMixing::sum_square_gain),
	           reinterpret_cast<std::uintptr_t> (tp.sum_square_gain));
}

} // namespace
