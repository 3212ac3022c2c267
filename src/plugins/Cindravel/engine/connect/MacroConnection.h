#pragma once

#include "engine/connect/WavePath.h"

// A macro routed onto a parameter through a response curve. The source is a
// macro value id (ParamIds::macro_source_id), the destination a modulatable
// parameter id. Owned by the host binding, like ModulationConnection.
struct MacroConnection
{
	int src_id = -1;
	int dst_id = -1;
	double amount = 0.0;
	WavePath curve;
};
