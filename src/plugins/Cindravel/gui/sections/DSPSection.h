#pragma once

#include "gui/GuiPart.h"

// The filter section of the middle column: its knobs become the editor's
// selected control when they are clicked or moved.
class DSPSection : public GuiPart
{
public:
	explicit DSPSection (const ParamMap &param_map);
};
