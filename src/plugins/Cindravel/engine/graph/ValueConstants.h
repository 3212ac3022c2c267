#pragma once

#include "engine/graph/Value.h"

#include "nuk/math/MathConst.h"

// Constant control-rate values for inputs that need a fixed number. They
// are const, so nothing can change them; one set serves the whole program.
namespace cr
{
namespace cst
{

inline const Value _zero{ 0.0 };
inline const Value _one{ 1.0 };
inline const Value _two{ 2.0 };
inline const Value _half{ 0.5 };
inline const Value _pi{ nuk::math::pi };
inline const Value _two_pi{ nuk::math::two_pi };
inline const Value _minus_one{ -1.0 };

} // namespace cst
} // namespace cr
