#pragma once

#include "gui/GuiPart.h"

// The lower panel of the left column: the four macro knobs, each with its
// editable name.
class MacrosSection : public GuiPart
{
public:
	explicit MacrosSection (const ParamMap &param_map);
};
