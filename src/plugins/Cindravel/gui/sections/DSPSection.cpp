#include "gui/sections/DSPSection.h"

DSPSection::DSPSection (const ParamMap &param_map)
: GuiPart (param_map, "dsp_section")
{
}
