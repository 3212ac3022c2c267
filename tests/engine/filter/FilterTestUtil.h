/*
 * Signal helpers shared by the filter tests: a sine generator, RMS level, decibels and a
 * per-sample check.
 */
#pragma once

#include <cmath>
#include <vector>

namespace filter_test
{

constexpr double pi = 3.141592653589793;

inline std::vector<float> make_sine (double freq, double fs, int nbr_spl, double amp = 1.0)
{
	std::vector<float> buf (nbr_spl);
	for (int pos = 0; pos < nbr_spl; ++pos)
	{
		buf[pos] = float (amp * std::sin (2 * pi * freq * pos / fs));
	}
	return buf;
}

inline double compute_rms (const float buf_ptr[], int nbr_spl)
{
	double sum = 0;
	for (int pos = 0; pos < nbr_spl; ++pos)
	{
		sum += double (buf_ptr[pos]) * double (buf_ptr[pos]);
	}
	// An empty buffer gives 0 rather than a division by zero.
	return (nbr_spl > 0) ? std::sqrt (sum / nbr_spl) : 0.0;
}

inline double to_db (double x)
{
	return 20 * std::log10 (x);
}

// Rejects subnormals as well as infinities and NaN.
inline bool is_finite_and_normal_or_zero (float x)
{
	const int c = std::fpclassify (x);
	return (c == FP_ZERO || c == FP_NORMAL);
}

} // namespace filter_test
