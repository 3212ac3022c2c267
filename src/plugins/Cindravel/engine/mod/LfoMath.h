#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

// Small numeric kernels shared by the modulation sources. They are fixed
// to single precision where stated so that shapes and timings do not
// depend on the compiler's choice of intermediate precision.
namespace lfo_math
{

// Parabolic approximation of sin(2*pi*p) for p in 0...1: exact at the
// quarter points, within about 0.001 elsewhere.
inline float sine_approx (double p) noexcept
{
	float b = float (0.5 - p);
	b = 8.f * b - 16.f * b * std::fabs (b);
	return b + 0.22401f * (b * std::fabs (b) - b);
}

// 2^a from the exponent bits plus a quadratic on the fraction.
inline float exp2_approx (float a) noexcept
{
	const float b = std::floor (a);
	const float f = a - b;
	const float m = (f / 3.f + 2.f / 3.f) * f + 1.f;
	std::int32_t bits = 0;
	std::memcpy (&bits, &m, sizeof (bits));
	bits += std::int32_t (b) * (std::int32_t (1) << 23);
	float r = 0;
	std::memcpy (&r, &bits, sizeof (r));
	return r;
}

// Minimal-standard generator step: state := state * 48271 mod (2^31 - 1).
inline std::uint32_t minstd_next (std::uint32_t &state) noexcept
{
	state = std::uint32_t ((std::uint64_t (state) * 48271u) % 2147483647u);
	return state;
}

// Uniform double in [0, 1) from two generator draws, combined as the
// canonical 53-bit generation does: (d1 - 1) + (d2 - 1) * R over R^2,
// with R = 2^31 - 2 the generator's range.
inline double minstd_canonical (std::uint32_t &state) noexcept
{
	const double r = 2147483646.0;
	double sum = double (minstd_next (state) - 1u);
	sum += double (minstd_next (state) - 1u) * r;
	const double ret = sum / (r * r);
	return (ret >= 1.0) ? std::nextafter (1.0, 0.0) : ret;
}

// x^n for n >= 0 by repeated squaring.
inline double pow_int (double x, int n) noexcept
{
	double r = 1.0;
	while (n > 0)
	{
		if ((n & 1) != 0)
		{
			r *= x;
		}
		x *= x;
		n >>= 1;
	}
	return r;
}

} // namespace lfo_math
