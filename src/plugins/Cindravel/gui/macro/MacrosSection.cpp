#include "gui/macro/MacrosSection.h"

MacrosSection::MacrosSection (const ParamMap &param_map)
: GuiPart (param_map, "macros_section")
{
}
