#pragma once

#include "gui/GuiPart.h"

class GuiSlider;
class MacroSection;
class ModulationOverlay;

// The modulation editor of the right-hand column: the tabs of the modulators
// and macros acting on the selected control, and their pages.
class ModulationSection : public GuiPart
{
public:
	// The two overlays make its connections; not owned.
	ModulationSection (const ParamMap &param_map, ModulationOverlay &mod_overlay, MacroSection &macro_overlay);

	// The selected control changed.
	void set_destination (juce::Component *comp_ptr);

	// A control inside a modulator page or the macro overlay was selected:
	// the pages show it.
	void show_control_value (GuiSlider *slider_ptr, bool tempo_flag);

	// The control the pages show, and whether it is a tempo-synced time.
	GuiSlider *get_shown_control () const noexcept { return _shown_sptr.getComponent (); }
	bool is_shown_tempo () const noexcept { return _shown_tempo_flag; }

	ModulationOverlay &use_modulation_overlay () const noexcept { return _mod_overlay; }
	MacroSection &use_macro_overlay () const noexcept { return _macro_overlay; }

	// The control whose connections the section edits, or nullptr.
	juce::Component *get_destination () const noexcept { return _destination_sptr.getComponent (); }

private:
	ModulationOverlay &_mod_overlay;
	MacroSection &_macro_overlay;
	juce::Component::SafePointer<juce::Component> _destination_sptr;
	juce::Component::SafePointer<GuiSlider> _shown_sptr;
	bool _shown_tempo_flag = false;
};
