/*
 * Designs and runs a second-order section. update_proto turns type, reso and q into an analog
 * prototype in s, update_coefs maps it to float coefficients through the bilinear transform, and
 * the process paths filter blocks with a two-slot history ring per direction. _newest names the
 * slot holding the latest frame, and every processing path leaves it at (old + nbr_spl) & 1, so
 * the single, paired and guarded paths can take turns on one filter and keep the guard's pair
 * parity. Set the fields, design, then process.
 */
#include "engine/filter/Biquad.h"

#include "engine/filter/CotDbl.h"
#include "nuk/math/MathConst.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

bool Biquad::is_cleared () const noexcept
{
	return (_mem_x[0] == 0 && _mem_x[1] == 0 && _mem_y[0] == 0 && _mem_y[1] == 0 && _newest == 0);
}

void Biquad::update_design () noexcept
{
	// update_proto returns at once when no prototype field changed, so a moving cutoff costs only
	// the coefficient pass.
	update_proto ();
	update_coefs ();
}

void Biquad::update_proto () noexcept
{
	// A band keeps its type, reso and q while its cutoff moves: the two
	// divisions below would give the same prototype every time.
	if (! _proto_flag)
	{
		return;
	}
	_proto_flag = false;
	// The prototype is (num[0] + num[1]·s + num[2]·s²) / (den[0] + den[1]·s + den[2]·s²) with its
	// cutoff at s = j; den[1] is left to each case, the default included.
	_num[0] = 0;
	_num[1] = 0;
	_num[2] = 0;
	_den[0] = 1;
	_den[2] = 1;
	switch (_type)
	{
	// 1 / (s² + s/reso + 1): reso is the pole Q, and at s = j the gain is reso.
	case Type_LOWPASS:
		_num[0] = 1;
		_den[1] = 1 / _reso;
		break;
	case Type_HIGHPASS:
		_num[2] = 1;
		_den[1] = 1 / _reso;
		break;
	// (s² + s·reso/q + 1) / (s² + s/q + 1): at s = j the s² + 1 terms cancel, so the gain there is
	// reso, and it tends to 1 far from the cutoff on either side.
	case Type_RESONATOR:
		_num[0] = 1;
		_num[1] = _reso / _q;
		_num[2] = 1;
		_den[1] = 1 / _q;
		break;
	// At s = j the ratio is (reso/q) / (1/q) = reso; any other type value is designed as this
	// band-pass.
	case Type_BANDPASS:
	default:
		_num[1] = _reso / _q;
		_den[1] = 1 / _q;
		break;
	}
}

void Biquad::update_coefs () noexcept
{
	// The transform s = k·(1 − z⁻¹)/(1 + z⁻¹) sends z = e^{jω} to s = j·k·tan(ω/2), so k =
	// cot(π·f/fs) lands the prototype's cutoff exactly on f; the design runs in double and only
	// the results are rounded to float.
	const double k = cot_dbl (nuk::math::pi * double (_freq) / double (_sample_freq));
	const double k2 = k * k;
	const double n0 = _num[0];
	const double n1 = _num[1];
	const double n2 = _num[2];
	const double d0 = _den[0];
	const double d1 = _den[1];
	const double d2 = _den[2];
	// Multiplying through by (1 + z⁻¹)² gives the z⁰, z⁻¹ and z⁻² terms, all divided by the
	// denominator's z⁰ term so that a0 is 1. Example: low-pass, reso 1, f = fs/4: k ≈ 1, d_inv =
	// 1/3, b = 1/3, 2/3, 1/3, a1 = 0, a2 = 1/3, and the DC gain is (4/3) / (4/3) = 1.
	const double d_inv = 1 / (d0 + d2 * k2 + d1 * k);
	_b0 = float ((n0 + n2 * k2 + n1 * k) * d_inv);
	_b1 = float (2 * (n0 - n2 * k2) * d_inv);
	_b2 = float ((n0 + n2 * k2 - n1 * k) * d_inv);
	_a0 = 1;
	_a1 = float (2 * (d0 - d2 * k2) * d_inv);
	_a2 = float ((d0 + d2 * k2 - d1 * k) * d_inv);
}

void Biquad::update_design_2 (Biquad &fa, Biquad &fb) noexcept
{
	fa.update_proto ();
	fb.update_proto ();
#if defined(__SSE2__) || defined(_M_X64)
	const __m128d x = _mm_div_pd (_mm_mul_pd (_mm_set1_pd (nuk::math::pi), _mm_setr_pd (fa._freq, fb._freq)),
	                              _mm_setr_pd (fa._sample_freq, fb._sample_freq));
	__m128d k;
	// When cot_dbl_x2 returns false, both filters take the scalar update_coefs instead.
	if (! cot_dbl_x2 (x, k))
	{
		fa.update_coefs ();
		fb.update_coefs ();
		return;
	}
	// update_coefs in each lane, the same operations in the same order
	const auto cst = [] (double v) noexcept { return _mm_set1_pd (v); };
	const __m128d k2 = _mm_mul_pd (k, k);
	const __m128d n0 = _mm_setr_pd (fa._num[0], fb._num[0]);
	const __m128d n1 = _mm_setr_pd (fa._num[1], fb._num[1]);
	const __m128d n2 = _mm_setr_pd (fa._num[2], fb._num[2]);
	const __m128d d0 = _mm_setr_pd (fa._den[0], fb._den[0]);
	const __m128d d1 = _mm_setr_pd (fa._den[1], fb._den[1]);
	const __m128d d2 = _mm_setr_pd (fa._den[2], fb._den[2]);
	const __m128d n_even = _mm_add_pd (n0, _mm_mul_pd (n2, k2));
	const __m128d d_even = _mm_add_pd (d0, _mm_mul_pd (d2, k2));
	const __m128d n1k = _mm_mul_pd (n1, k);
	const __m128d d1k = _mm_mul_pd (d1, k);
	const __m128d d_inv = _mm_div_pd (cst (1), _mm_add_pd (d_even, d1k));
	const __m128d two = cst (2);
	// _mm_cvtpd_ps puts the two rounded floats in lanes 0 and 1; lanes 2 and 3 are never read
	// back.
	const __m128 b0 = _mm_cvtpd_ps (_mm_mul_pd (_mm_add_pd (n_even, n1k), d_inv));
	const __m128 b1 = _mm_cvtpd_ps (_mm_mul_pd (_mm_mul_pd (two, _mm_sub_pd (n0, _mm_mul_pd (n2, k2))), d_inv));
	const __m128 b2 = _mm_cvtpd_ps (_mm_mul_pd (_mm_sub_pd (n_even, n1k), d_inv));
	const __m128 a1 = _mm_cvtpd_ps (_mm_mul_pd (_mm_mul_pd (two, _mm_sub_pd (d0, _mm_mul_pd (d2, k2))), d_inv));
	const __m128 a2 = _mm_cvtpd_ps (_mm_mul_pd (_mm_sub_pd (d_even, d1k), d_inv));
	alignas (16) float c_arr[5][4];
	_mm_store_ps (c_arr[0], b0);
	_mm_store_ps (c_arr[1], b1);
	_mm_store_ps (c_arr[2], b2);
	_mm_store_ps (c_arr[3], a1);
	_mm_store_ps (c_arr[4], a2);
	Biquad *const f_arr[2] = { &fa, &fb };
	for (int lane = 0; lane < 2; ++lane)
	{
		Biquad &f = *f_arr[lane];
		f._b0 = c_arr[0][lane];
		f._b1 = c_arr[1][lane];
		f._b2 = c_arr[2][lane];
		f._a0 = 1;
		f._a1 = c_arr[3][lane];
		f._a2 = c_arr[4][lane];
	}
#else
	fa.update_coefs ();
	fb.update_coefs ();
#endif
}

void Biquad::copy_design (const Biquad &other) noexcept
{
	// Two runs of neighbouring fields: the coefficients, then the prototype,
	// rate, frequency, type, reso, q and whether the prototype is due (the
	// histories lie between them).
	static_assert (std::is_standard_layout<Biquad>::value, "");
	// If the fields are reordered, these asserts stop the build before either memcpy could take
	// history or miss a design field.
	static_assert (offsetof (Biquad, _a2) == offsetof (Biquad, _b0) + 5 * sizeof (float), "coefficients in a row");
	static_assert (offsetof (Biquad, _den) == offsetof (Biquad, _num) + 3 * sizeof (float) &&
	                   offsetof (Biquad, _sample_freq) == offsetof (Biquad, _num) + 6 * sizeof (float) &&
	                   offsetof (Biquad, _q) == offsetof (Biquad, _num) + 10 * sizeof (float) &&
	                   offsetof (Biquad, _proto_flag) == offsetof (Biquad, _q) + sizeof (float),
	               "the design fields from num on in a row");
	std::memcpy (&_b0, &other._b0, sizeof (float) * 6);
	// From _num through _proto_flag: _num, _den, _sample_freq, _freq, _type, _reso, _q and the
	// flag; _mem_x, _mem_y and _newest lie before _num and stay this filter's own.
	std::memcpy (_num, other._num, offsetof (Biquad, _proto_flag) + sizeof (_proto_flag) - offsetof (Biquad, _num));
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
		// Each filter then places its guard by its own ring, exactly as two separate calls would.
		fa.process_guarded (dst_a_ptr, src_a_ptr, nbr_spl);
		fb.process_guarded (dst_b_ptr, src_b_ptr, nbr_spl);
		return;
	}
	process_2_impl<false, true> (fa, fb, dst_a_ptr, dst_b_ptr, src_a_ptr, src_b_ptr, nbr_spl);
}

void Biquad::clear_states () noexcept
{
	// The design stays; history and ring position return to what is_cleared tests for.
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
	// x1 and y1 are the newest frame's input and output, from slot _newest; x2 and y2 are the
	// frame before.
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

	// _newest 1 means the last call ended on a lone frame: this one completes that pair,
	// unguarded, and leaves the ring at 0 so the pairs below start on a guarded frame. pos <
	// nbr_spl keeps an empty block from moving the ring.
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

	// A leftover odd frame runs unguarded and flips _newest, so the next call finishes this pair
	// first. Example: _newest 0 and 5 frames: pairs (0, 1) and (2, 3) guard frames 0 and 2, frame
	// 4 runs alone, and _newest ends at 1.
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

	// The newest values go to slot _newest, the slot the next call reads x1 and y1 from.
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
	// One filter's coefficients and history: the scalar path steps it, the SSE path only uses it
	// to hand the final histories to store.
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
		// The additions in process_impl's order: b0·x (with the guard), then b1·x1, then b2·x2,
		// minus (a1·y1 + a2·y2).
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
		// process_guarded_2 has checked that both rings agree, so fa's _newest stands for both: a
		// lone first frame, guarded pairs, a lone last frame, as in process_impl.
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
		// Without the guard the frames need no pairing, but each ring still moves by the block's
		// parity.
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
		// store runs after _newest moved, so the newest values land in the new newest slot.
		f._mem_x[f._newest] = c.x1;
		f._mem_x[1 - f._newest] = c.x2;
		f._mem_y[f._newest] = c.y1;
		f._mem_y[1 - f._newest] = c.y2;
	};
	store (fa, ca);
	store (fb, cb);
}
