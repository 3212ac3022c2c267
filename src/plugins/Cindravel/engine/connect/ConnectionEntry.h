#pragma once

#include "engine/connect/MacroConnection.h"
#include "engine/connect/ModulationConnection.h"

class Output;
class ParamDescInterface;
namespace cr
{
class Value;
}

// The engine's own copy of a connection: the values handed over with the
// last change, and the registry entries its ids resolve to, looked up once
// when the connection enters the engine so that the stages never search a
// map. Keyed by the address of the host binding's record.
struct ModulationEntry
{
	const ModulationConnection *cnx_ptr = nullptr;
	int src_id = -1;
	int dst_id = -1;
	double amount = 0;
	const Output *src_ptr = nullptr; // the modulator's output 0
	cr::Value *dst_ptr = nullptr;
	const ParamDescInterface *desc_ptr = nullptr; // the destination's description
	// Whether this connection posts its destination: only the last one that
	// reaches it in a sub-block does (see PluginModule::plan_posts).
	bool post_flag = true;
};

struct MacroEntry
{
	const MacroConnection *cnx_ptr = nullptr;
	int src_id = -1;
	int dst_id = -1;
	double amount = 0;
	WavePath curve;
	const Output *src_ptr = nullptr; // output 0 of the macro's value
	cr::Value *dst_ptr = nullptr;
	const ParamDescInterface *desc_ptr = nullptr;
	bool post_flag = true; // as in ModulationEntry
};
