#pragma once

#include "gui/GuiPart.h"

class GuiSlider;

// The modulation editor of the right-hand column: the tabs of the modulators
// and macros acting on the selected control, and their pages.
class ModulationSection : public GuiPart
{
public:
	explicit ModulationSection (const ParamMap &param_map);

	// The selected control changed.
	void set_destination (juce::Component *comp_ptr);

	// A control inside a modulator page or the macro overlay was selected:
	// the pages show it.
	void show_control_value (GuiSlider *slider_ptr, bool tempo_flag);

	// The control the pages show, and whether it is a tempo-synced time.
	GuiSlider *get_shown_control () const noexcept { return _shown_sptr.getComponent (); }
	bool is_shown_tempo () const noexcept { return _shown_tempo_flag; }

private:
	juce::Component::SafePointer<GuiSlider> _shown_sptr;
	bool _shown_tempo_flag = false;
};
