#pragma once

#include "engine/connect/MacroConnection.h"
#include "engine/connect/ModulationConnection.h"

// One connection change as the editing side hands it to the audio thread:
// the record that names the connection and every value the engine needs,
// copied when the change was made. The engine reads nothing else from the
// record, so a record that the editing side takes again for another
// connection while an older change is still queued cannot tear what the
// engine applies.
struct ModulationChange
{
	// Magnitudes below this mean "no connection" (the spacing of floats at 1).
	static constexpr double _amount_threshold = 1.0 / 8388608.0;

	const ModulationConnection *cnx_ptr = nullptr;
	int src_id = -1;
	int dst_id = -1;
	double amount = 0.0;
};

struct MacroChange
{
	static constexpr double _amount_threshold = ModulationChange::_amount_threshold;

	const MacroConnection *cnx_ptr = nullptr;
	int src_id = -1;
	int dst_id = -1;
	double amount = 0.0;
	WavePath curve;
};
