#pragma once

#include "engine/mod/OscPhaseCore.h"

// Triangle: -1 at the cycle start, +1 at its middle (when not inverted).
class OscTri : public OscPhaseCore
{
protected:
	double do_get_val () const noexcept override;
};
