#pragma once

#include <cmath>

// Coefficient rules shared by the peak and RMS followers.
namespace follower_coefs
{

// One-pole coefficient for a time constant; 1 (instant) below one frame.
inline float compute_coef (float t, float fs) noexcept
{
	const float len = t * fs;
	return (len < 1) ? 1.f : 1.f - std::exp (-1.f / len);
}

// Whole frames, halves rounded up.
inline int compute_len (float t, float fs) noexcept
{
	return int (std::floor (t * fs + 0.5f));
}

} // namespace follower_coefs
