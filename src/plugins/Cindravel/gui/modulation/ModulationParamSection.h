#pragma once

#include "gui/GuiPart.h"

// The page of one modulator, base id 15 + 74 m: its type selector and the
// sub-page of its type.
class ModulationParamSection : public GuiPart
{
public:
	ModulationParamSection (const ParamMap &param_map, int base_id);

	int get_base_id () const noexcept { return _base_id; }

private:
	int _base_id;
};
