#include "gui/macro/MacroSlider.h"

MacroSlider::MacroSlider (const ParamMap &param_map, int macro_id)
: GuiSlider (param_map, macro_id)
{
	setName ("Macro slider " + juce::String (macro_id));
}
