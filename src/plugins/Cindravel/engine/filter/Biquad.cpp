#include "engine/filter/Biquad.h"

#include "nuk/math/MathConst.h"

#include <cmath>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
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
	const double k = 1 / std::tan (nuk::math::pi * double (_freq) / double (_sample_freq));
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
	_b0 = other._b0;
	_b1 = other._b1;
	_b2 = other._b2;
	_a0 = other._a0;
	_a1 = other._a1;
	_a2 = other._a2;
	for (int k = 0; k < 3; ++k)
	{
		_num[k] = other._num[k];
		_den[k] = other._den[k];
	}
	_sample_freq = other._sample_freq;
	_freq = other._freq;
	_type = other._type;
	_reso = other._reso;
	_q = other._q;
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
		process_2_impl<true> (fa, fb, dst_a_ptr, dst_b_ptr, src_a_ptr, src_b_ptr, nbr_spl);
	}
	else
	{
		process_2_impl<false> (fa, fb, dst_a_ptr, dst_b_ptr, src_a_ptr, src_b_ptr, nbr_spl);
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

	struct Chain
	{
		float b0, b1, b2, a1, a2;
		float x1, x2, y1, y2;
	};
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
	// The same operations in the same order as process_impl.
	const auto step = [] (Chain &c, float x, bool guard_flag) noexcept
	{
		constexpr float guard = 1e-18f;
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
	Chain ca = load (fa);
	Chain cb = load (fb);
	int newest = fa._newest;
	int pos = 0;
	if (newest == 1 && pos < nbr_spl)
	{
		const float xa = src_a_ptr[pos];
		const float xb = src_b_ptr[pos];
		dst_a_ptr[pos] = step (ca, xa, false);
		dst_b_ptr[pos] = step (cb, xb, false);
		++pos;
		newest = 0;
	}
	while (pos + 1 < nbr_spl)
	{
		const float xa0 = src_a_ptr[pos];
		const float xb0 = src_b_ptr[pos];
		dst_a_ptr[pos] = step (ca, xa0, true);
		dst_b_ptr[pos] = step (cb, xb0, true);
		const float xa1 = src_a_ptr[pos + 1];
		const float xb1 = src_b_ptr[pos + 1];
		dst_a_ptr[pos + 1] = step (ca, xa1, false);
		dst_b_ptr[pos + 1] = step (cb, xb1, false);
		pos += 2;
	}
	if (pos < nbr_spl)
	{
		const float xa = src_a_ptr[pos];
		const float xb = src_b_ptr[pos];
		dst_a_ptr[pos] = step (ca, xa, false);
		dst_b_ptr[pos] = step (cb, xb, false);
		newest = 1 - newest;
	}
	const auto store = [newest] (Biquad &f, const Chain &c) noexcept
	{
		f._newest = newest;
		f._mem_x[newest] = c.x1;
		f._mem_x[1 - newest] = c.x2;
		f._mem_y[newest] = c.y1;
		f._mem_y[1 - newest] = c.y2;
	};
	store (fa, ca);
	store (fb, cb);
}

void Biquad::process_2x2 (Biquad *const f_ptr_arr[4], float *const dst_ptr_arr[2], const float *const src_ptr_arr[4],
                          int nbr_spl, bool add_flag) noexcept
{
	if (add_flag)
	{
		process_2x2_impl<true> (f_ptr_arr, dst_ptr_arr, src_ptr_arr, nbr_spl);
	}
	else
	{
		process_2x2_impl<false> (f_ptr_arr, dst_ptr_arr, src_ptr_arr, nbr_spl);
	}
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

template <bool ADD_FLAG>
void Biquad::process_2_impl (Biquad &fa, Biquad &fb, float dst_a_ptr[], float dst_b_ptr[], const float src_a_ptr[],
                             const float src_b_ptr[], int nbr_spl) noexcept
{
	const float ab0 = fa._b0;
	const float ab1 = fa._b1;
	const float ab2 = fa._b2;
	const float aa1 = fa._a1;
	const float aa2 = fa._a2;
	const float bb0 = fb._b0;
	const float bb1 = fb._b1;
	const float bb2 = fb._b2;
	const float ba1 = fb._a1;
	const float ba2 = fb._a2;
	float ax1 = fa._mem_x[fa._newest];
	float ax2 = fa._mem_x[1 - fa._newest];
	float ay1 = fa._mem_y[fa._newest];
	float ay2 = fa._mem_y[1 - fa._newest];
	float bx1 = fb._mem_x[fb._newest];
	float bx2 = fb._mem_x[1 - fb._newest];
	float by1 = fb._mem_y[fb._newest];
	float by2 = fb._mem_y[1 - fb._newest];

	for (int pos = 0; pos < nbr_spl; ++pos)
	{
		const float xa = src_a_ptr[pos];
		const float xb = src_b_ptr[pos];
		const float ya = ab0 * xa + ab1 * ax1 + ab2 * ax2 - (aa1 * ay1 + aa2 * ay2);
		const float yb = bb0 * xb + bb1 * bx1 + bb2 * bx2 - (ba1 * by1 + ba2 * by2);
		if (ADD_FLAG)
		{
			dst_a_ptr[pos] += ya;
			dst_b_ptr[pos] += yb;
		}
		else
		{
			dst_a_ptr[pos] = ya;
			dst_b_ptr[pos] = yb;
		}
		ax2 = ax1;
		ax1 = xa;
		ay2 = ay1;
		ay1 = ya;
		bx2 = bx1;
		bx1 = xb;
		by2 = by1;
		by1 = yb;
	}

	const auto store = [nbr_spl] (Biquad &f, float x1, float x2, float y1, float y2) noexcept
	{
		f._newest = (f._newest + nbr_spl) & 1;
		f._mem_x[f._newest] = x1;
		f._mem_x[1 - f._newest] = x2;
		f._mem_y[f._newest] = y1;
		f._mem_y[1 - f._newest] = y2;
	};
	store (fa, ax1, ax2, ay1, ay2);
	store (fb, bx1, bx2, by1, by2);
}

template <bool ADD_FLAG>
void Biquad::process_2x2_impl (Biquad *const f_ptr_arr[4], float *const dst_ptr_arr[2],
                               const float *const src_ptr_arr[4], int nbr_spl) noexcept
{
#if defined(__SSE2__) || defined(_M_X64)
	// One filter per lane, each lane computing exactly what the scalar
	// loop computes, in the same order.
	alignas (16) float coef[5][4];
	alignas (16) float mem[4][4];
	for (int k = 0; k < 4; ++k)
	{
		const Biquad &f = *f_ptr_arr[k];
		coef[0][k] = f._b0;
		coef[1][k] = f._b1;
		coef[2][k] = f._b2;
		coef[3][k] = f._a1;
		coef[4][k] = f._a2;
		mem[0][k] = f._mem_x[f._newest];
		mem[1][k] = f._mem_x[1 - f._newest];
		mem[2][k] = f._mem_y[f._newest];
		mem[3][k] = f._mem_y[1 - f._newest];
	}
	const __m128 b0 = _mm_load_ps (coef[0]);
	const __m128 b1 = _mm_load_ps (coef[1]);
	const __m128 b2 = _mm_load_ps (coef[2]);
	const __m128 a1 = _mm_load_ps (coef[3]);
	const __m128 a2 = _mm_load_ps (coef[4]);
	__m128 x1 = _mm_load_ps (mem[0]);
	__m128 x2 = _mm_load_ps (mem[1]);
	__m128 y1 = _mm_load_ps (mem[2]);
	__m128 y2 = _mm_load_ps (mem[3]);
	const float *s0_ptr = src_ptr_arr[0];
	const float *s1_ptr = src_ptr_arr[1];
	const float *s2_ptr = src_ptr_arr[2];
	const float *s3_ptr = src_ptr_arr[3];
	float *const d0_ptr = dst_ptr_arr[0];
	float *const d1_ptr = dst_ptr_arr[1];

	for (int pos = 0; pos < nbr_spl; ++pos)
	{
		const __m128 x = _mm_setr_ps (s0_ptr[pos], s1_ptr[pos], s2_ptr[pos], s3_ptr[pos]);
		const __m128 ff = _mm_add_ps (_mm_add_ps (_mm_mul_ps (b0, x), _mm_mul_ps (b1, x1)), _mm_mul_ps (b2, x2));
		const __m128 fb = _mm_add_ps (_mm_mul_ps (a1, y1), _mm_mul_ps (a2, y2));
		const __m128 y = _mm_sub_ps (ff, fb);
		x2 = x1;
		x1 = x;
		y2 = y1;
		y1 = y;

		// Lanes 0 and 1: channel 0 and 1 of the first band; lanes 2 and 3
		// the second band, added after it.
		__m128 sum = y;
		if (ADD_FLAG)
		{
			const __m128 d = _mm_setr_ps (d0_ptr[pos], d1_ptr[pos], 0, 0);
			sum = _mm_add_ps (d, y);
		}
		sum = _mm_add_ps (sum, _mm_movehl_ps (y, y));
		_mm_store_ss (d0_ptr + pos, sum);
		_mm_store_ss (d1_ptr + pos, _mm_shuffle_ps (sum, sum, _MM_SHUFFLE (1, 1, 1, 1)));
	}

	_mm_store_ps (mem[0], x1);
	_mm_store_ps (mem[1], x2);
	_mm_store_ps (mem[2], y1);
	_mm_store_ps (mem[3], y2);
	for (int k = 0; k < 4; ++k)
	{
		Biquad &f = *f_ptr_arr[k];
		f._newest = (f._newest + nbr_spl) & 1;
		f._mem_x[f._newest] = mem[0][k];
		f._mem_x[1 - f._newest] = mem[1][k];
		f._mem_y[f._newest] = mem[2][k];
		f._mem_y[1 - f._newest] = mem[3][k];
	}
#else
	process_2_impl<ADD_FLAG> (*f_ptr_arr[0], *f_ptr_arr[1], dst_ptr_arr[0], dst_ptr_arr[1], src_ptr_arr[0],
	                          src_ptr_arr[1], nbr_spl);
	process_2_impl<true> (*f_ptr_arr[2], *f_ptr_arr[3], dst_ptr_arr[0], dst_ptr_arr[1], src_ptr_arr[2], src_ptr_arr[3],
	                      nbr_spl);
#endif
}
