#pragma once

namespace nuk::math
{

// The double nearest to π, and twice it (exact: doubling only moves the
// exponent).
inline constexpr double pi = 3.141592653589793;
inline constexpr double two_pi = 2 * pi;

} // namespace nuk::math
