#include "gui/modulation/ModulationSection.h"

#include "gui/controls/GuiSlider.h"

ModulationSection::ModulationSection (const ParamMap &param_map, ModulationOverlay &mod_overlay,
                                      MacroSection &macro_overlay)
: GuiPart (param_map, "Modulation Interface")
, _mod_overlay (mod_overlay)
, _macro_overlay (macro_overlay)
{
}

void ModulationSection::set_destination (juce::Component *comp_ptr)
{
	_destination_sptr = comp_ptr;
}

void ModulationSection::show_control_value (GuiSlider *slider_ptr, bool tempo_flag)
{
	_shown_sptr = slider_ptr;
	_shown_tempo_flag = tempo_flag;
}
