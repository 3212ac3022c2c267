#pragma once

#include "gui/GuiPart.h"
#include "gui/controls/GuiSlider.h"
#include "gui/controls/GuiToggleButton.h"
#include "gui/macro/MacroSlider.h"
#include "gui/modulation/ModulationSlider.h"

#include <map>
#include <memory>

class MacroParamSection;
class MacroSection;
class ModulationOverlay;
class ModulationParamSection;

// The modulation editor of the right-hand column. Along its top, one tab per
// modulator and per macro, each a bar whose value is the amount of that
// source's connection onto the destination (the editor's selected control);
// below them the page of the current tab: a modulator page or a macro page.
// The amount label shows and takes the current tab's amount in percent, the
// range label the span over which the destination currently moves, and the
// follow toggle keeps the page shown when the destination changes.
//
// Connections are made through the two overlays, which keep the meters in
// step; the section itself only reads the engine's connections.
//
// Message thread only.
class ModulationSection
: public GuiPart
, public juce::Timer
, public juce::Label::Listener
, public GuiSlider::SliderListener
, public ModulationSlider::ModulationSliderListener
, public MacroSlider::MacroSliderListener
{
public:
	static constexpr int _design_w = 336;
	static constexpr int _design_h = 550;
	static constexpr int _rate_hz = 30;
	static constexpr juce::uint32 _mod_colour = 0xffa4811e;

	// The overlays are not owned and outlive the section.
	ModulationSection (const ParamMap &param_map, ModulationOverlay &mod_overlay, MacroSection &macro_overlay);
	~ModulationSection () override;

	// The editor's selected control changed. A component that is not a
	// GuiSlider changes nothing but the overlays' layout.
	void set_destination (juce::Component *comp_ptr);

	// Shows a page, hiding the one shown; nothing for nullptr or the page
	// already shown.
	void show_page (GuiPart *page_ptr);

	// The amount label shows the amount of a tab value v, 2 v - 1, in percent.
	void set_amount_text (double val);

	// The tab whose page is shown, or nullptr.
	GuiSlider *get_current_slider () const noexcept { return _current_slider_ptr; }

	// A control inside a modulator page or the macro overlay was selected:
	// every modulator page shows it.
	void show_control_value (GuiSlider *slider_ptr, bool tempo_flag);

	// The control the pages show, and whether it is a tempo-synced time.
	GuiSlider *get_shown_control () const noexcept { return _shown_sptr.getComponent (); }
	bool is_shown_tempo () const noexcept { return _shown_tempo_flag; }

	ModulationOverlay &use_modulation_overlay () const noexcept { return _mod_overlay; }
	MacroSection &use_macro_overlay () const noexcept { return _macro_overlay; }

	// The control whose connections the section edits (nullptr before the
	// first), and its parameter id (-1 before the first).
	juce::Component *get_destination () const noexcept { return _destination_sptr.getComponent (); }
	int get_destination_id () const noexcept { return _dst_id; }
	bool is_destination_tempo () const noexcept { return _tempo_flag; }
	double get_tempo () const noexcept { return _tempo; }

	GuiPart *get_shown_page () const noexcept { return _shown_page_ptr; }
	juce::Label &use_amount_label () noexcept { return _amount_label; }
	juce::Label &use_range_label () noexcept { return _range_label; }
	GuiToggleButton &use_follow_toggle () noexcept { return _follow_toggle; }

	// The tabs and pages by source id (15 + 74 m, or a macro id); nullptr for
	// another id.
	ModulationSlider *find_mod_tab (int src_id) const;
	MacroSlider *find_macro_tab (int macro_id) const;
	ModulationParamSection *find_mod_page (int src_id) const;
	MacroParamSection *find_macro_page (int macro_id) const;

	// The source remembered for a destination, or -1.
	int find_remembered_source (int dst_id) const;

	// The range label's text for the current state (the timer shows it).
	juce::String make_range_text () const;

	// GuiPart
	void refresh_from_dsp () override;
	void set_animation_enabled (bool flag) override;
	void control_changed (int id, double val) override;
	void paint (juce::Graphics &g) override;
	void resized () override;
	void sliderValueChanged (juce::Slider *slider_ptr) override;

	void labelTextChanged (juce::Label *label_ptr) override;
	void timerCallback () override;

	// GuiSlider::SliderListener, and the tabs' disconnection notices
	void slider_mouse_entered (int id) override;
	void slider_mouse_exited (int id) override;
	void all_modulations_disconnected (int id) override;
	void modulation_disconnected (ModulationConnection *cnx_ptr, bool dst_free_flag) override;
	void all_macros_disconnected (int id) override;
	void macro_disconnected (MacroConnection *cnx_ptr, bool dst_free_flag) override;

	// ModulationSlider::ModulationSliderListener, MacroSlider::MacroSliderListener
	void modulation_slider_selected (ModulationSlider *slider_ptr) override;
	void macro_slider_selected (MacroSlider *slider_ptr) override;

private:
	GuiInterface *find_bridge () const;
	void mark_modified () const;
	void resend_destination_values (int dst_id);
	juce::Colour find_page_colour () const;

	GuiPart *_shown_page_ptr = nullptr;
	ModulationOverlay &_mod_overlay;
	MacroSection &_macro_overlay;
	juce::Label _amount_label;
	juce::Label _range_label;
	GuiToggleButton _follow_toggle{ -1 };
	std::map<ModulationSlider *, std::unique_ptr<ModulationParamSection>> _mod_page_map;
	std::map<MacroSlider *, std::unique_ptr<MacroParamSection>> _macro_page_map;
	std::map<int, std::unique_ptr<ModulationSlider>> _mod_tab_map;
	std::map<int, std::unique_ptr<MacroSlider>> _macro_tab_map;
	std::map<int, int> _remembered_map;
	int _dst_id = -1;
	bool _tempo_flag = false;
	double _tempo = 120;
	GuiSlider *_current_slider_ptr = nullptr;

	juce::Component::SafePointer<juce::Component> _destination_sptr;
	juce::Component::SafePointer<GuiSlider> _shown_sptr;
	bool _shown_tempo_flag = false;
};
