#pragma once

#include "gui/controls/GuiSlider.h"

// A macro's tab in the modulation section: its value is the amount of the
// macro's connection onto the selected control.
class MacroSlider : public GuiSlider
{
public:
	MacroSlider (const ParamMap &param_map, int macro_id);
};
