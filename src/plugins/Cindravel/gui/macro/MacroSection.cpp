#include "gui/macro/MacroSection.h"

MacroSection::MacroSection (const ParamMap &param_map, const OutputMap &macro_map, const SliderMap &slider_map,
                            const OutputMap &macro_sum_map)
: GuiPart (param_map, "macros")
, _macro_map (macro_map)
, _macro_sum_map (macro_sum_map)
, _watched_map (slider_map)
{
	setInterceptsMouseClicks (false, true);
}

void MacroSection::update_meter_layout ()
{
	repaint ();
}
