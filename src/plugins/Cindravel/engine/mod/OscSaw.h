#pragma once

#include "engine/mod/OscPhaseCore.h"

// Rising saw (falling when inverted).
class OscSaw : public OscPhaseCore
{
protected:
	double do_get_val () const noexcept override;
};
