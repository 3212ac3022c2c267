#include "engine/filter/Biquad.h"

#include "engine/filter/CotDbl.h"
#include "engine/filter/WideLanes.h"
#include "nuk/math/MathConst.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

#if defined(CINDRAVEL_WIDE_LANES)
#include <immintrin.h>
#endif

bool Biquad::is_cleared () const noexcept
{
	return (_mem_x[0] == 0 && _mem_x[1] == 0 && _mem_y[0] == 0 && _mem_y[1] == 0 && _newest == 0);
}

void Biquad::update_design () noexcept
{
	_num[0] = 0;
	_num[1] = 0;
	_num[2] = 0;
	_den[0] = 1;
	_den[2] = 1;
	switch (_type)
	{
	case Type_LOWPASS:
		_num[0] = 1;
		_den[1] = 1 / _reso;
		break;
	case Type_HIGHPASS:
		_num[2] = 1;
		_den[1] = 1 / _reso;
		break;
	case Type_RESONATOR:
		_num[0] = 1;
		_num[1] = _reso / _q;
		_num[2] = 1;
		_den[1] = 1 / _q;
		break;
	case Type_BANDPASS:
	default:
		_num[1] = _reso / _q;
		_den[1] = 1 / _q;
		break;
	}
	update_coefs ();
}

void Biquad::update_coefs () noexcept
{
	const double k = cot_dbl (nuk::math::pi * double (_freq) / double (_sample_freq));
	const double k2 = k * k;
	const double n0 = _num[0];
	const double n1 = _num[1];
	const double n2 = _num[2];
	const double d0 = _den[0];
	const double d1 = _den[1];
	const double d2 = _den[2];
	const double d_inv = 1 / (d0 + d2 * k2 + d1 * k);
	_b0 = float ((n0 + n2 * k2 + n1 * k) * d_inv);
	_b1 = float (2 * (n0 - n2 * k2) * d_inv);
	_b2 = float ((n0 + n2 * k2 - n1 * k) * d_inv);
	_a0 = 1;
	_a1 = float (2 * (d0 - d2 * k2) * d_inv);
	_a2 = float ((d0 + d2 * k2 - d1 * k) * d_inv);
}

void Biquad::copy_design (const Biquad &other) noexcept
{
	// Two runs of neighbouring fields: the coefficients, then the prototype,
	// rate, frequency, type, reso and q (the histories lie between them).
	static_assert (std::is_standard_layout<Biquad>::value, "");
	static_assert (offsetof (Biquad, _a2) == offsetof (Biquad, _b0) + 5 * sizeof (float), "coefficients in a row");
	static_assert (offsetof (Biquad, _den) == offsetof (Biquad, _num) + 3 * sizeof (float) &&
	                   offsetof (Biquad, _sample_freq) == offsetof (Biquad, _num) + 6 * sizeof (float) &&
	                   offsetof (Biquad, _q) == offsetof (Biquad, _num) + 10 * sizeof (float),
	               "the design fields from num on in a row");
	std::memcpy (&_b0, &other._b0, sizeof (float) * 6);
	std::memcpy (_num, other._num, offsetof (Biquad, _q) + sizeof (_q) - offsetof (Biquad, _num));
}

void Biquad::process (float dst_ptr[], const float src_ptr[], int nbr_spl) noexcept
{
	process_impl<false, false> (dst_ptr, src_ptr, nbr_spl);
}

void Biquad::process_add (float dst_ptr[], const float src_ptr[], int nbr_spl) noexcept
{
	process_impl<true, false> (dst_ptr, src_ptr, nbr_spl);
}

void Biquad::process_guarded (float dst_ptr[], const float src_ptr[], int nbr_spl) noexcept
{
	process_impl<false, true> (dst_ptr, src_ptr, nbr_spl);
}

void Biquad::process_2 (Biquad &fa, Biquad &fb, float dst_a_ptr[], float dst_b_ptr[], const float src_a_ptr[],
                        const float src_b_ptr[], int nbr_spl, bool add_flag) noexcept
{
	if (add_flag)
	{
		process_2_impl<true, false> (fa, fb, dst_a_ptr, dst_b_ptr, src_a_ptr, src_b_ptr, nbr_spl);
	}
	else
	{
		process_2_impl<false, false> (fa, fb, dst_a_ptr, dst_b_ptr, src_a_ptr, src_b_ptr, nbr_spl);
	}
}

void Biquad::process_guarded_2 (Biquad &fa, Biquad &fb, float dst_a_ptr[], float dst_b_ptr[], const float src_a_ptr[],
                                const float src_b_ptr[], int nbr_spl) noexcept
{
	// The guard goes to the first frame of every pair of each ring, so the
	// two rings must be in step; they are unless a layout change ran one
	// filter alone.
	if (fa._newest != fb._newest)
	{
		fa.process_guarded (dst_a_ptr, src_a_ptr, nbr_spl);
		fb.process_guarded (dst_b_ptr, src_b_ptr, nbr_spl);
		return;
	}
	process_2_impl<false, true> (fa, fb, dst_a_ptr, dst_b_ptr, src_a_ptr, src_b_ptr, nbr_spl);
}

void Biquad::process_bank (Biquad *const f_ptr_arr[], const float *const src_ptr_arr[], int nbr_filters,
                           float *const dst_ptr_arr[], int nbr_chn, int nbr_spl, bool add_flag) noexcept
{
	process_bank_any (f_ptr_arr, src_ptr_arr, nbr_filters, dst_ptr_arr, nbr_chn, nbr_spl, add_flag, nullptr);
}

bool Biquad::has_free_lane (int nbr_filters) noexcept
{
#if defined(__SSE2__) || defined(_M_X64)
	return nbr_filters > 0 && nbr_filters < _max_bank && (nbr_filters & 3) != 0;
#else
	(void)nbr_filters;
	return false;
#endif
}

void Biquad::process_bank (Biquad *const f_ptr_arr[], const float *const src_ptr_arr[], int nbr_filters,
                           float *const dst_ptr_arr[], int nbr_chn, int nbr_spl, bool add_flag,
                           const Extra &extra) noexcept
{
	if (nbr_chn != 2 || ! has_free_lane (nbr_filters))
	{
		process_bank_any (f_ptr_arr, src_ptr_arr, nbr_filters, dst_ptr_arr, nbr_chn, nbr_spl, add_flag, nullptr);
		process_guarded_2 (*extra.f_ptr_arr[0], *extra.f_ptr_arr[1], extra.dst_ptr_arr[0], extra.dst_ptr_arr[1],
		                   extra.src_ptr_arr[0], extra.src_ptr_arr[1], nbr_spl);
		return;
	}
	process_bank_any (f_ptr_arr, src_ptr_arr, nbr_filters, dst_ptr_arr, nbr_chn, nbr_spl, add_flag, &extra);
}

void Biquad::process_bank_any (Biquad *const f_ptr_arr[], const float *const src_ptr_arr[], int nbr_filters,
                               float *const dst_ptr_arr[], int nbr_chn, int nbr_spl, bool add_flag,
                               const Extra *extra_ptr) noexcept
{
	if (nbr_filters <= 0 || nbr_spl <= 0)
	{
		return;
	}
#if defined(__SSE2__) || defined(_M_X64)
	// Both channels in one pass when there are two: twice the independent
	// recursions in flight.
	const bool two_flag = (nbr_filters > 4);
	if (nbr_chn == 2)
	{
		// The extra filter gets loops of its own: the bands' loops stay as
		// they are without it.
		if (extra_ptr != nullptr)
		{
			if (two_flag)
			{
				process_bank_impl<2, 2, true> (f_ptr_arr, src_ptr_arr, nbr_filters, dst_ptr_arr, nbr_spl, add_flag,
				                               extra_ptr);
			}
			else
			{
				process_bank_impl<2, 1, true> (f_ptr_arr, src_ptr_arr, nbr_filters, dst_ptr_arr, nbr_spl, add_flag,
				                               extra_ptr);
			}
		}
		else if (two_flag)
		{
			process_bank_impl<2, 2, false> (f_ptr_arr, src_ptr_arr, nbr_filters, dst_ptr_arr, nbr_spl, add_flag,
			                                nullptr);
		}
		else
		{
			process_bank_impl<2, 1, false> (f_ptr_arr, src_ptr_arr, nbr_filters, dst_ptr_arr, nbr_spl, add_flag,
			                                nullptr);
		}
	}
	else if (two_flag)
	{
		process_bank_impl<1, 2, false> (f_ptr_arr, src_ptr_arr, nbr_filters, dst_ptr_arr, nbr_spl, add_flag, nullptr);
	}
	else
	{
		process_bank_impl<1, 1, false> (f_ptr_arr, src_ptr_arr, nbr_filters, dst_ptr_arr, nbr_spl, add_flag, nullptr);
	}
#else
	(void)extra_ptr;
	for (int chn = 0; chn < nbr_chn; ++chn)
	{
		for (int k = 0; k < nbr_filters; ++k)
		{
			Biquad &f = *f_ptr_arr[chn * nbr_filters + k];
			const float *src_ptr = src_ptr_arr[chn * nbr_filters + k];
			if (k == 0 && ! add_flag)
			{
				f.process (dst_ptr_arr[chn], src_ptr, nbr_spl);
			}
			else
			{
				f.process_add (dst_ptr_arr[chn], src_ptr, nbr_spl);
			}
		}
	}
#endif
}

void Biquad::clear_states () noexcept
{
	_mem_x[0] = 0;
	_mem_x[1] = 0;
	_mem_y[0] = 0;
	_mem_y[1] = 0;
	_newest = 0;
}

// The history is a two-slot ring per direction; frames go in pairs so that
// the slots keep fixed roles inside the loop. A lone frame first realigns
// the ring, a lone last frame leaves it shifted for the next call.
template <bool ADD_FLAG, bool GUARD_FLAG>
void Biquad::process_impl (float dst_ptr[], const float src_ptr[], int nbr_spl) noexcept
{
	constexpr float guard = 1e-18f;
	const float b0 = _b0;
	const float b1 = _b1;
	const float b2 = _b2;
	const float a1 = _a1;
	const float a2 = _a2;
	float x1 = _mem_x[_newest];
	float x2 = _mem_x[1 - _newest];
	float y1 = _mem_y[_newest];
	float y2 = _mem_y[1 - _newest];
	int pos = 0;

	const auto store = [dst_ptr] (int p, float y) noexcept
	{
		if (ADD_FLAG)
		{
			dst_ptr[p] += y;
		}
		else
		{
			dst_ptr[p] = y;
		}
	};

	if (_newest == 1 && pos < nbr_spl)
	{
		const float x = src_ptr[pos];
		const float y = b0 * x + b1 * x1 + b2 * x2 - (a1 * y1 + a2 * y2);
		store (pos, y);
		x2 = x1;
		x1 = x;
		y2 = y1;
		y1 = y;
		++pos;
		_newest = 0;
	}

	while (pos + 1 < nbr_spl)
	{
		const float xa = src_ptr[pos];
		float fa = b0 * xa;
		if (GUARD_FLAG)
		{
			fa += guard;
		}
		const float ya = fa + b1 * x1 + b2 * x2 - (a1 * y1 + a2 * y2);
		store (pos, ya);
		const float xb = src_ptr[pos + 1];
		const float yb = b0 * xb + b1 * xa + b2 * x1 - (a1 * ya + a2 * y1);
		store (pos + 1, yb);
		x2 = xa;
		x1 = xb;
		y2 = ya;
		y1 = yb;
		pos += 2;
	}

	if (pos < nbr_spl)
	{
		const float x = src_ptr[pos];
		const float y = b0 * x + b1 * x1 + b2 * x2 - (a1 * y1 + a2 * y2);
		store (pos, y);
		x2 = x1;
		x1 = x;
		y2 = y1;
		y1 = y;
		_newest = 1 - _newest;
	}

	_mem_x[_newest] = x1;
	_mem_x[1 - _newest] = x2;
	_mem_y[_newest] = y1;
	_mem_y[1 - _newest] = y2;
}

// The two filters side by side in two lanes (with SSE) or two scalar
// chains, each computing exactly what process_impl computes. With
// GUARD_FLAG, both rings are in step and the guard goes to the first frame
// of every pair.
template <bool ADD_FLAG, bool GUARD_FLAG>
void Biquad::process_2_impl (Biquad &fa, Biquad &fb, float dst_a_ptr[], float dst_b_ptr[], const float src_a_ptr[],
                             const float src_b_ptr[], int nbr_spl) noexcept
{
	constexpr float guard = 1e-18f;
	struct Chain
	{
		float b0, b1, b2, a1, a2;
		float x1, x2, y1, y2;
	};
#if defined(__SSE2__) || defined(_M_X64)
	const __m128 b0 = _mm_setr_ps (fa._b0, fb._b0, 0, 0);
	const __m128 b1 = _mm_setr_ps (fa._b1, fb._b1, 0, 0);
	const __m128 b2 = _mm_setr_ps (fa._b2, fb._b2, 0, 0);
	const __m128 a1 = _mm_setr_ps (fa._a1, fb._a1, 0, 0);
	const __m128 a2 = _mm_setr_ps (fa._a2, fb._a2, 0, 0);
	const __m128 g = _mm_set1_ps (guard);
	__m128 x1 = _mm_setr_ps (fa._mem_x[fa._newest], fb._mem_x[fb._newest], 0, 0);
	__m128 x2 = _mm_setr_ps (fa._mem_x[1 - fa._newest], fb._mem_x[1 - fb._newest], 0, 0);
	__m128 y1 = _mm_setr_ps (fa._mem_y[fa._newest], fb._mem_y[fb._newest], 0, 0);
	__m128 y2 = _mm_setr_ps (fa._mem_y[1 - fa._newest], fb._mem_y[1 - fb._newest], 0, 0);
	const auto step = [&] (int pos, bool guard_flag) noexcept
	{
		const __m128 x = _mm_unpacklo_ps (_mm_load_ss (src_a_ptr + pos), _mm_load_ss (src_b_ptr + pos));
		__m128 ff = _mm_mul_ps (b0, x);
		if (guard_flag)
		{
			ff = _mm_add_ps (ff, g);
		}
		ff = _mm_add_ps (_mm_add_ps (ff, _mm_mul_ps (b1, x1)), _mm_mul_ps (b2, x2));
		const __m128 y = _mm_sub_ps (ff, _mm_add_ps (_mm_mul_ps (a1, y1), _mm_mul_ps (a2, y2)));
		x2 = x1;
		x1 = x;
		y2 = y1;
		y1 = y;
		__m128 out = y;
		if (ADD_FLAG)
		{
			out = _mm_add_ps (_mm_unpacklo_ps (_mm_load_ss (dst_a_ptr + pos), _mm_load_ss (dst_b_ptr + pos)), y);
		}
		_mm_store_ss (dst_a_ptr + pos, out);
		_mm_store_ss (dst_b_ptr + pos, _mm_shuffle_ps (out, out, _MM_SHUFFLE (1, 1, 1, 1)));
	};
#else
	const auto load = [] (const Biquad &f) noexcept
	{
		return Chain{ f._b0,
			          f._b1,
			          f._b2,
			          f._a1,
			          f._a2,
			          f._mem_x[f._newest],
			          f._mem_x[1 - f._newest],
			          f._mem_y[f._newest],
			          f._mem_y[1 - f._newest] };
	};
	Chain ca = load (fa);
	Chain cb = load (fb);
	const auto step_chain = [] (Chain &c, float x, bool guard_flag) noexcept
	{
		float ff = c.b0 * x;
		if (guard_flag)
		{
			ff += guard;
		}
		const float y = ff + c.b1 * c.x1 + c.b2 * c.x2 - (c.a1 * c.y1 + c.a2 * c.y2);
		c.x2 = c.x1;
		c.x1 = x;
		c.y2 = c.y1;
		c.y1 = y;
		return y;
	};
	const auto step = [&] (int pos, bool guard_flag) noexcept
	{
		const float ya = step_chain (ca, src_a_ptr[pos], guard_flag);
		const float yb = step_chain (cb, src_b_ptr[pos], guard_flag);
		dst_a_ptr[pos] = ADD_FLAG ? dst_a_ptr[pos] + ya : ya;
		dst_b_ptr[pos] = ADD_FLAG ? dst_b_ptr[pos] + yb : yb;
	};
#endif

	int pos = 0;
	if (GUARD_FLAG)
	{
		// A ring left shifted by an odd last frame takes one frame alone
		// first; then frames go in pairs, and an odd last one alone.
		int newest = fa._newest;
		if (newest == 1 && pos < nbr_spl)
		{
			step (pos, false);
			++pos;
			newest = 0;
		}
		for (; pos + 1 < nbr_spl; pos += 2)
		{
			step (pos, true);
			step (pos + 1, false);
		}
		if (pos < nbr_spl)
		{
			step (pos, false);
			newest = 1 - newest;
		}
		fa._newest = newest;
		fb._newest = newest;
	}
	else
	{
		for (; pos < nbr_spl; ++pos)
		{
			step (pos, false);
		}
		fa._newest = (fa._newest + nbr_spl) & 1;
		fb._newest = (fb._newest + nbr_spl) & 1;
	}

#if defined(__SSE2__) || defined(_M_X64)
	alignas (16) float mem[4][4];
	_mm_store_ps (mem[0], x1);
	_mm_store_ps (mem[1], x2);
	_mm_store_ps (mem[2], y1);
	_mm_store_ps (mem[3], y2);
	const Chain ca{ 0, 0, 0, 0, 0, mem[0][0], mem[1][0], mem[2][0], mem[3][0] };
	const Chain cb{ 0, 0, 0, 0, 0, mem[0][1], mem[1][1], mem[2][1], mem[3][1] };
#endif
	const auto store = [] (Biquad &f, const Chain &c) noexcept
	{
		f._mem_x[f._newest] = c.x1;
		f._mem_x[1 - f._newest] = c.x2;
		f._mem_y[f._newest] = c.y1;
		f._mem_y[1 - f._newest] = c.y2;
	};
	store (fa, ca);
	store (fb, cb);
}

#if defined(__SSE2__) || defined(_M_X64)

namespace
{

// Four filters, one per lane, each lane computing exactly what the scalar
// loop computes, in the same order.
struct Lanes4
{
	__m128 b0, b1, b2, a1, a2;
	__m128 x1, x2, y1, y2;

	inline __m128 step (__m128 x) noexcept
	{
		const __m128 ff = _mm_add_ps (_mm_add_ps (_mm_mul_ps (b0, x), _mm_mul_ps (b1, x1)), _mm_mul_ps (b2, x2));
		return step_ff (x, ff);
	}

	// With a guard added to the first product: -0 leaves a lane exactly as
	// step computes it.
	inline __m128 step (__m128 x, __m128 guard) noexcept
	{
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

// Adds the first nbr bands of b (1 to 4) to sum, one after the other; with
// first_flag the first band is the sum.
inline __m128 add_bands (__m128 sum, const __m128 b[4], int nbr, bool first_flag) noexcept
{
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
// of 256-bit vectors and channel 1 in the high half: every lane computes
// what the 128-bit loop computes, in the same order, with half the
// instructions.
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

	CINDRAVEL_WIDE_TARGET inline void join_from (const Lanes4 &lo, const Lanes4 &hi) noexcept
	{
		b0 = join (lo.b0, hi.b0);
		b1 = join (lo.b1, hi.b1);
		b2 = join (lo.b2, hi.b2);
		a1 = join (lo.a1, hi.a1);
		a2 = join (lo.a2, hi.a2);
		x1 = join (lo.x1, hi.x1);
		x2 = join (lo.x2, hi.x2);
		y1 = join (lo.y1, hi.y1);
		y2 = join (lo.y2, hi.y2);
	}

	// Only the histories change while running.
	CINDRAVEL_WIDE_TARGET inline void split_to (Lanes4 &lo, Lanes4 &hi) const noexcept
	{
		lo.x1 = _mm256_castps256_ps128 (x1);
		lo.x2 = _mm256_castps256_ps128 (x2);
		lo.y1 = _mm256_castps256_ps128 (y1);
		lo.y2 = _mm256_castps256_ps128 (y2);
		hi.x1 = _mm256_extractf128_ps (x1, 1);
		hi.x2 = _mm256_extractf128_ps (x2, 1);
		hi.y1 = _mm256_extractf128_ps (y1, 1);
		hi.y2 = _mm256_extractf128_ps (y2, 1);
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

// The frame loops of Biquad::process_bank_impl for two channels, on the
// lanes and guards it prepared; lanes[c][g] take back the histories.
template <int NBR_GRP, bool EXTRA_FLAG>
CINDRAVEL_WIDE_TARGET void run_bank_wide (Lanes4 (&lanes)[2][NBR_GRP], const float *const (&src_arr)[2][NBR_GRP * 4],
                                          const __m128 (&guard_arr)[2][2], float *const dst_ptr_arr[],
                                          float *const extra_dst_arr[], int extra_lane, int nbr_last, int nbr_spl,
                                          bool add_flag) noexcept
{
	Lanes8 w[NBR_GRP];
	for (int g = 0; g < NBR_GRP; ++g)
	{
		w[g].join_from (lanes[0][g], lanes[1][g]);
	}
	const __m256 guard_even = join (guard_arr[0][0], guard_arr[1][0]);
	const __m256 guard_odd = join (guard_arr[0][1], guard_arr[1][1]);
	const __m256 no_guard = _mm256_set1_ps (-0.f);
	constexpr int g_x = NBR_GRP - 1;
	float *const dst_0 = dst_ptr_arr[0];
	float *const dst_1 = dst_ptr_arr[1];

	int pos = 0;
	for (; pos + 4 <= nbr_spl; pos += 4)
	{
		__m256 sum = add_flag ? load_2 (dst_0 + pos, dst_1 + pos) : _mm256_setzero_ps ();
		for (int g = 0; g < NBR_GRP; ++g)
		{
			const float *const *s0 = src_arr[0] + g * 4;
			const float *const *s1 = src_arr[1] + g * 4;
			__m256 v[4] = { load_2 (s0[0] + pos, s1[0] + pos), load_2 (s0[1] + pos, s1[1] + pos),
				            load_2 (s0[2] + pos, s1[2] + pos), load_2 (s0[3] + pos, s1[3] + pos) };
			transpose_halves (v);
			if (g == g_x && EXTRA_FLAG)
			{
				v[0] = w[g].step (v[0], guard_even);
				v[1] = w[g].step (v[1], guard_odd);
				v[2] = w[g].step (v[2], guard_even);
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
			sum = add_bands (sum, v, (g == NBR_GRP - 1) ? nbr_last : 4, g == 0 && ! add_flag);
			if (g == g_x && EXTRA_FLAG)
			{
				store_2 (extra_dst_arr[0] + pos, extra_dst_arr[1] + pos, v[extra_lane]);
			}
		}
		store_2 (dst_0 + pos, dst_1 + pos, sum);
	}
	for (; pos < nbr_spl; ++pos)
	{
		float sum_0 = add_flag ? dst_0[pos] : 0.f;
		float sum_1 = add_flag ? dst_1[pos] : 0.f;
		for (int g = 0; g < NBR_GRP; ++g)
		{
			const float *const *s0 = src_arr[0] + g * 4;
			const float *const *s1 = src_arr[1] + g * 4;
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
			const int nbr = (g == NBR_GRP - 1) ? nbr_last : 4;
			const bool first_flag = (g == 0 && ! add_flag);
			sum_0 = add_bands (sum_0, y_arr, nbr, first_flag);
			sum_1 = add_bands (sum_1, y_arr + 4, nbr, first_flag);
		}
		dst_0[pos] = sum_0;
		dst_1[pos] = sum_1;
	}

	for (int g = 0; g < NBR_GRP; ++g)
	{
		w[g].split_to (lanes[0][g], lanes[1][g]);
	}
}

#endif // CINDRAVEL_WIDE_LANES

} // namespace

// Bands sit in lanes; the delay reads of four frames are transposed into
// four vectors of one frame each, and the outputs transposed back, so that
// every frame's sum still adds the bands one after the other.
template <int NBR_CHN, int NBR_GRP, bool EXTRA_FLAG>
void Biquad::process_bank_impl (Biquad *const f_ptr_arr[], const float *const src_ptr_arr[], int nbr_filters,
                                float *const dst_ptr_arr[], int nbr_spl, bool add_flag, const Extra *extra_ptr) noexcept
{
	static_assert (std::is_standard_layout<Biquad>::value, "");
	static_assert (offsetof (Biquad, _b1) == offsetof (Biquad, _b0) + 4 &&
	                   offsetof (Biquad, _b2) == offsetof (Biquad, _b0) + 8 &&
	                   offsetof (Biquad, _a0) == offsetof (Biquad, _b0) + 12,
	               "b0 b1 b2 a0 in a row");
	static_assert (offsetof (Biquad, _a2) == offsetof (Biquad, _a1) + 4 &&
	                   offsetof (Biquad, _mem_x) == offsetof (Biquad, _a1) + 8 &&
	                   offsetof (Biquad, _mem_y) == offsetof (Biquad, _a1) + 16 &&
	                   offsetof (Biquad, _newest) == offsetof (Biquad, _a1) + 24 &&
	                   offsetof (Biquad, _num) == offsetof (Biquad, _a1) + 28,
	               "a1 a2, the rings, the newest slot and num0 in a row");
	constexpr int nbr_lanes = NBR_GRP * 4;
	// Lanes beyond the filters read zeros (coefficients and history) and
	// are never summed.
	static const float zero_row[4] = { 0, 0, 0, 0 };
	const float *src_arr[NBR_CHN][nbr_lanes];
	Lanes4 lanes[NBR_CHN][NBR_GRP];
	__m128i newest_arr[NBR_CHN][NBR_GRP];
	for (int c = 0; c < NBR_CHN; ++c)
	{
		for (int g = 0; g < NBR_GRP; ++g)
		{
			// Three rows of four fields per filter, transposed into the
			// lanes: the coefficients, then a1 a2 and the input ring, then
			// the output ring and the newest slot.
			__m128 row[3][4];
			for (int k = 0; k < 4; ++k)
			{
				const int lane = g * 4 + k;
				src_arr[c][lane] = src_ptr_arr[c * nbr_filters];
				const float *r0 = zero_row;
				const float *r1 = zero_row;
				const float *r2 = zero_row;
				if (lane < nbr_filters)
				{
					const Biquad &f = *f_ptr_arr[c * nbr_filters + lane];
					src_arr[c][lane] = src_ptr_arr[c * nbr_filters + lane];
					r0 = &f._b0;
					r1 = &f._a1;
					r2 = f._mem_y;
				}
				else if (EXTRA_FLAG && lane == nbr_filters)
				{
					const Biquad &f = *extra_ptr->f_ptr_arr[c];
					src_arr[c][lane] = extra_ptr->src_ptr_arr[c];
					r0 = &f._b0;
					r1 = &f._a1;
					r2 = f._mem_y;
				}
				row[0][k] = _mm_loadu_ps (r0);
				row[1][k] = _mm_loadu_ps (r1);
				row[2][k] = _mm_loadu_ps (r2);
			}
			for (auto &r : row)
			{
				_MM_TRANSPOSE4_PS (r[0], r[1], r[2], r[3]);
			}
			const __m128i newest = _mm_castps_si128 (row[2][2]);
			const __m128 slot_0 = _mm_castsi128_ps (_mm_cmpeq_epi32 (newest, _mm_setzero_si128 ()));
			const auto sel = [] (__m128 m, __m128 a, __m128 b) noexcept
			{ return _mm_or_ps (_mm_and_ps (m, a), _mm_andnot_ps (m, b)); };
			lanes[c][g] = Lanes4{ row[0][0],
				                  row[0][1],
				                  row[0][2],
				                  row[1][0],
				                  row[1][1],
				                  sel (slot_0, row[1][2], row[1][3]),
				                  sel (slot_0, row[1][3], row[1][2]),
				                  sel (slot_0, row[2][0], row[2][1]),
				                  sel (slot_0, row[2][1], row[2][0]) };
			newest_arr[c][g] = newest;
		}
	}
	// Bands summed from each group: only the last one may be partial.
	const int nbr_last = nbr_filters - (NBR_GRP - 1) * 4;

	// The extra filter sits in the last group's first free lane. Its guard
	// goes to the first frame of every pair of its ring, so to the frames
	// whose parity matches its newest slot, but for the block's last frame,
	// which has no partner; every other lane adds -0.
	// With the extra filter, has_free_lane made sure that nbr_last < 4.
	constexpr bool extra_flag = EXTRA_FLAG;
	const int extra_lane = nbr_last;
	__m128 guard_arr[NBR_CHN][2];
	for (int c = 0; c < NBR_CHN; ++c)
	{
		alignas (16) float g_even[4] = { -0.f, -0.f, -0.f, -0.f };
		alignas (16) float g_odd[4] = { -0.f, -0.f, -0.f, -0.f };
		if (extra_flag)
		{
			constexpr float guard = 1e-18f;
			const int newest = extra_ptr->f_ptr_arr[c]->_newest;
			(newest == 0 ? g_even : g_odd)[extra_lane] = guard;
		}
		guard_arr[c][0] = _mm_load_ps (g_even);
		guard_arr[c][1] = _mm_load_ps (g_odd);
	}
	const __m128 no_guard = _mm_set1_ps (-0.f);
	constexpr int g_x = NBR_GRP - 1;

	int pos = 0;
#if defined(CINDRAVEL_WIDE_LANES)
	if constexpr (NBR_CHN == 2)
	{
		if (WideLanes::is_on ())
		{
			run_bank_wide<NBR_GRP, EXTRA_FLAG> (lanes, src_arr, guard_arr, dst_ptr_arr,
			                                    EXTRA_FLAG ? extra_ptr->dst_ptr_arr : nullptr, extra_lane, nbr_last,
			                                    nbr_spl, add_flag);
			pos = nbr_spl;
		}
	}
#endif
	for (; pos + 4 <= nbr_spl; pos += 4)
	{
		for (int c = 0; c < NBR_CHN; ++c)
		{
			__m128 sum = add_flag ? _mm_loadu_ps (dst_ptr_arr[c] + pos) : _mm_setzero_ps ();
			for (int g = 0; g < NBR_GRP; ++g)
			{
				const float *const *s = src_arr[c] + g * 4;
				__m128 v[4] = { _mm_loadu_ps (s[0] + pos), _mm_loadu_ps (s[1] + pos), _mm_loadu_ps (s[2] + pos),
					            _mm_loadu_ps (s[3] + pos) };
				_MM_TRANSPOSE4_PS (v[0], v[1], v[2], v[3]);
				if (g == g_x && extra_flag)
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
				sum = add_bands (sum, v, (g == NBR_GRP - 1) ? nbr_last : 4, g == 0 && ! add_flag);
				if (g == g_x && extra_flag)
				{
					_mm_storeu_ps (extra_ptr->dst_ptr_arr[c] + pos, v[extra_lane]);
				}
			}
			_mm_storeu_ps (dst_ptr_arr[c] + pos, sum);
		}
	}
	for (; pos < nbr_spl; ++pos)
	{
		for (int c = 0; c < NBR_CHN; ++c)
		{
			float sum = add_flag ? dst_ptr_arr[c][pos] : 0.f;
			for (int g = 0; g < NBR_GRP; ++g)
			{
				const float *const *s = src_arr[c] + g * 4;
				alignas (16) float y_arr[4];
				const __m128 x = _mm_setr_ps (s[0][pos], s[1][pos], s[2][pos], s[3][pos]);
				if (g == g_x && extra_flag)
				{
					_mm_store_ps (y_arr, lanes[c][g].step (x, (pos + 1 < nbr_spl) ? guard_arr[c][pos & 1] : no_guard));
					extra_ptr->dst_ptr_arr[c][pos] = y_arr[extra_lane];
				}
				else
				{
					_mm_store_ps (y_arr, lanes[c][g].step (x));
				}
				sum = add_bands (sum, y_arr, (g == NBR_GRP - 1) ? nbr_last : 4, g == 0 && ! add_flag);
			}
			dst_ptr_arr[c][pos] = sum;
		}
	}

	// The histories back into each filter's rings, the newest slot moved
	// on by the block's length.
	for (int c = 0; c < NBR_CHN; ++c)
	{
		for (int g = 0; g < NBR_GRP; ++g)
		{
			const Lanes4 &l = lanes[c][g];
			const __m128i newest =
			    _mm_and_si128 (_mm_add_epi32 (newest_arr[c][g], _mm_set1_epi32 (nbr_spl)), _mm_set1_epi32 (1));
			const __m128 slot_0 = _mm_castsi128_ps (_mm_cmpeq_epi32 (newest, _mm_setzero_si128 ()));
			const auto sel = [] (__m128 m, __m128 a, __m128 b) noexcept
			{ return _mm_or_ps (_mm_and_ps (m, a), _mm_andnot_ps (m, b)); };
			__m128 x_0 = sel (slot_0, l.x1, l.x2);
			__m128 x_1 = sel (slot_0, l.x2, l.x1);
			__m128 y_0 = sel (slot_0, l.y1, l.y2);
			__m128 y_1 = sel (slot_0, l.y2, l.y1);
			_MM_TRANSPOSE4_PS (x_0, x_1, y_0, y_1);
			const __m128 ring_arr[4] = { x_0, x_1, y_0, y_1 };
			alignas (16) std::int32_t newest_val[4];
			_mm_store_si128 (reinterpret_cast<__m128i *> (newest_val), newest);
			for (int k = 0; k < 4 && g * 4 + k < nbr_filters; ++k)
			{
				Biquad &f = *f_ptr_arr[c * nbr_filters + g * 4 + k];
				_mm_storeu_ps (f._mem_x, ring_arr[k]);
				f._newest = newest_val[k];
			}
			if (g == g_x && extra_flag)
			{
				Biquad &f = *extra_ptr->f_ptr_arr[c];
				_mm_storeu_ps (f._mem_x, ring_arr[extra_lane]);
				f._newest = newest_val[extra_lane];
			}
		}
	}
}

#endif
