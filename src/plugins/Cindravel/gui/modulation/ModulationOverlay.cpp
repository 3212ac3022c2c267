#include "gui/modulation/ModulationOverlay.h"

ModulationOverlay::ModulationOverlay (const ParamMap &param_map, const OutputMap &mod_source_map,
                                      const SliderMap &slider_map, const OutputMap &mod_output_map,
                                      const OutputMap &macro_sum_map)
: GuiPart (param_map, "modulation manager")
, _mod_source_map (mod_source_map)
, _mod_output_map (mod_output_map)
, _macro_sum_map (macro_sum_map)
, _watched_map (slider_map)
{
	setInterceptsMouseClicks (false, true);
}

void ModulationOverlay::update_meter_layout ()
{
	repaint ();
}
