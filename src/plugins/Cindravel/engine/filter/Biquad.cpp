#include "engine/filter/Biquad.h"

#include <cmath>

bool	Biquad::is_cleared () const noexcept
{
	return (   _mem_x [0] == 0 && _mem_x [1] == 0
	        && _mem_y [0] == 0 && _mem_y [1] == 0
	        && _newest == 0);
}

void	Biquad::update_design () noexcept
{
	_num [0] = 0;
	_num [1] = 0;
	_num [2] = 0;
	_den [0] = 1;
	_den [2] = 1;
	switch (_type)
	{
	case Type_LOWPASS:
		_num [0] = 1;
		_den [1] = 1 / _reso;
		break;
	case Type_HIGHPASS:
		_num [2] = 1;
		_den [1] = 1 / _reso;
		break;
	case Type_RESONATOR:
		_num [0] = 1;
		_num [1] = _reso / _q;
		_num [2] = 1;
		_den [1] = 1 / _q;
		break;
	case Type_BANDPASS:
	default:
		_num [1] = _reso / _q;
		_den [1] = 1 / _q;
		break;
	}
	update_coefs ();
}

void	Biquad::update_coefs () noexcept
{
	constexpr double  pi = 3.141592653589793;
	const double   k     = 1 / std::tan (pi * double (_freq) / double (_sample_freq));
	const double   k2    = k * k;
	const double   n0    = _num [0];
	const double   n1    = _num [1];
	const double   n2    = _num [2];
	const double   d0    = _den [0];
	const double   d1    = _den [1];
	const double   d2    = _den [2];
	const double   d_inv = 1 / (d0 + d2 * k2 + d1 * k);
	_b0 = float ((n0 + n2 * k2 + n1 * k) * d_inv);
	_b1 = float (2 * (n0 - n2 * k2) * d_inv);
	_b2 = float ((n0 + n2 * k2 - n1 * k) * d_inv);
	_a0 = 1;
	_a1 = float (2 * (d0 - d2 * k2) * d_inv);
	_a2 = float ((d0 + d2 * k2 - d1 * k) * d_inv);
}

void	Biquad::copy_design (const Biquad &other) noexcept
{
	_b0          = other._b0;
	_b1          = other._b1;
	_b2          = other._b2;
	_a0          = other._a0;
	_a1          = other._a1;
	_a2          = other._a2;
	for (int k = 0; k < 3; ++k)
	{
		_num [k] = other._num [k];
		_den [k] = other._den [k];
	}
	_sample_freq = other._sample_freq;
	_freq        = other._freq;
	_type        = other._type;
	_reso        = other._reso;
	_q           = other._q;
}

void	Biquad::process (float dst_ptr [], const float src_ptr [], int nbr_spl) noexcept
{
	process_impl <false, false> (dst_ptr, src_ptr, nbr_spl);
}

void	Biquad::process_add (float dst_ptr [], const float src_ptr [], int nbr_spl) noexcept
{
	process_impl <true, false> (dst_ptr, src_ptr, nbr_spl);
}

void	Biquad::process_guarded (float dst_ptr [], const float src_ptr [], int nbr_spl) noexcept
{
	process_impl <false, true> (dst_ptr, src_ptr, nbr_spl);
}

void	Biquad::clear_states () noexcept
{
	_mem_x [0] = 0;
	_mem_x [1] = 0;
	_mem_y [0] = 0;
	_mem_y [1] = 0;
	_newest    = 0;
}

// The history is a two-slot ring per direction; frames go in pairs so that
// the slots keep fixed roles inside the loop. A lone frame first realigns
// the ring, a lone last frame leaves it shifted for the next call.
template <bool ADD_FLAG, bool GUARD_FLAG>
void	Biquad::process_impl (float dst_ptr [], const float src_ptr [], int nbr_spl) noexcept
{
	constexpr float   guard = 1e-18f;
	const float    b0 = _b0;
	const float    b1 = _b1;
	const float    b2 = _b2;
	const float    a1 = _a1;
	const float    a2 = _a2;
	float          x1 = _mem_x [_newest];
	float          x2 = _mem_x [1 - _newest];
	float          y1 = _mem_y [_newest];
	float          y2 = _mem_y [1 - _newest];
	int            pos = 0;

	const auto     store = [dst_ptr] (int p, float y) noexcept
	{
		if (ADD_FLAG)
		{
			dst_ptr [p] += y;
		}
		else
		{
			dst_ptr [p] = y;
		}
	};

	if (_newest == 1 && pos < nbr_spl)
	{
		const float    x = src_ptr [pos];
		const float    y = b0 * x + b1 * x1 + b2 * x2 - (a1 * y1 + a2 * y2);
		store (pos, y);
		x2 = x1;
		x1 = x;
		y2 = y1;
		y1 = y;
		++ pos;
		_newest = 0;
	}

	while (pos + 1 < nbr_spl)
	{
		const float    xa = src_ptr [pos];
		float          fa = b0 * xa;
		if (GUARD_FLAG)
		{
			fa += guard;
		}
		const float    ya = fa + b1 * x1 + b2 * x2 - (a1 * y1 + a2 * y2);
		store (pos, ya);
		const float    xb = src_ptr [pos + 1];
		const float    yb = b0 * xb + b1 * xa + b2 * x1 - (a1 * ya + a2 * y1);
		store (pos + 1, yb);
		x2 = xa;
		x1 = xb;
		y2 = ya;
		y1 = yb;
		pos += 2;
	}

	if (pos < nbr_spl)
	{
		const float    x = src_ptr [pos];
		const float    y = b0 * x + b1 * x1 + b2 * x2 - (a1 * y1 + a2 * y2);
		store (pos, y);
		x2 = x1;
		x1 = x;
		y2 = y1;
		y1 = y;
		_newest = 1 - _newest;
	}

	_mem_x [_newest]     = x1;
	_mem_x [1 - _newest] = x2;
	_mem_y [_newest]     = y1;
	_mem_y [1 - _newest] = y2;
}
