#pragma once

class ParamDescInterface;

// The registry entry of a parameter: its id, its default in native units and
// its description (not owned).
struct ParamRecord
{
	int id = -1;
	double def_val = 0;
	const ParamDescInterface *desc_ptr = nullptr;
};
