#pragma once

// A modulator routed onto a parameter. The source is a key of the engine's
// modulation source map (ParamIds::mod_source_id), the destination a modulatable
// parameter id. The host binding owns the records; the engine only uses their
// addresses as keys and copies their values when a change is handed over.
struct ModulationConnection
{
	int src_id = -1;
	int dst_id = -1;
	double amount = 0.0;
};
