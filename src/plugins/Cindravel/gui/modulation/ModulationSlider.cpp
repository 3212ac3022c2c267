#include "gui/modulation/ModulationSlider.h"

ModulationSlider::ModulationSlider (const ParamMap &param_map, int src_id)
: GuiSlider (param_map, src_id)
, _src_id (src_id)
{
	setName ("Modulation slider " + juce::String (src_id));
}
