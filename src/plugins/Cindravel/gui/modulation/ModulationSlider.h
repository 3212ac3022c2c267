#pragma once

#include "gui/controls/GuiSlider.h"

// A modulator's tab in the modulation section: its value is the amount of
// the modulator's connection onto the selected control.
class ModulationSlider : public GuiSlider
{
public:
	ModulationSlider (const ParamMap &param_map, int src_id);

	int get_source_id () const noexcept { return _src_id; }
	int get_destination_id () const noexcept { return _dst_id; }

private:
	int _src_id;
	int _dst_id = 0;
};
