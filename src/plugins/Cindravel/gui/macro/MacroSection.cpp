#include "gui/macro/MacroSection.h"

MacroSection::MacroSection (const ParamMap &param_map)
: GuiPart (param_map, "macros")
{
}
