#pragma once

#include "engine/mod/OscPhaseCore.h"

// Parabola: -1 at the cycle start, +1 at its middle.
class OscParabola : public OscPhaseCore
{
protected:
	double do_get_val () const noexcept override;
};
