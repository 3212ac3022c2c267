#include "gui/modulation/ModulationParamSection.h"

ModulationParamSection::ModulationParamSection (const ParamMap &param_map, int base_id)
: GuiPart (param_map, "Mod Section " + juce::String (base_id))
, _base_id (base_id)
{
}
