#pragma once

#include "engine/mod/OscPhaseCore.h"

// Sine shape from the parabolic approximation: exact 0, 1, 0, -1 at the
// quarter phases.
class OscSine : public OscPhaseCore
{
protected:
	double do_get_val () const noexcept override;
};
