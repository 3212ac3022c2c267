#pragma once

#include "gui/GuiPart.h"

// The macro overlay: the meters over the sliders that macros drive, and the
// road of macro connections to the engine.
class MacroSection : public GuiPart
{
public:
	explicit MacroSection (const ParamMap &param_map);
};
