#include "gui/modulation/ModulationSection.h"

#include "gui/controls/GuiSlider.h"

ModulationSection::ModulationSection (const ParamMap &param_map)
: GuiPart (param_map, "Modulation Interface")
{
}

void ModulationSection::set_destination (juce::Component *comp_ptr)
{
	juce::ignoreUnused (comp_ptr);
}

void ModulationSection::show_control_value (GuiSlider *slider_ptr, bool tempo_flag)
{
	_shown_sptr = slider_ptr;
	_shown_tempo_flag = tempo_flag;
}
