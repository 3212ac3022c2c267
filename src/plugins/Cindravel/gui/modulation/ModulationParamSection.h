#pragma once

#include "gui/GuiPart.h"

#include <memory>

class AdsrParamSection;
class ComboSelector;
class EfParamSection;
class GuiSlider;
class LfoParamSection;
class ModulationParam;
class ParamDescInterface;

// The page of one modulator, base id 15 + 74 m: the type selector of its
// waveform, the sub-page of that type (LFO, ADSR or envelope follower), and
// the name and value of the control last touched in any modulator page or
// the macro overlay, whose value can be typed and which "select" makes the
// editor's selected control, so that it can itself be modulated.
//
// Message thread only.
class ModulationParamSection
: public GuiPart
, public juce::Timer
, public juce::Label::Listener
{
public:
	static constexpr int _design_w = 336;
	static constexpr int _design_h = 550;
	static constexpr int _rate_hz = 30;

	// For the modulator whose tab slider it is (its parameter id is the
	// modulator's first id).
	ModulationParamSection (const ParamMap &param_map, const GuiSlider &tab_slider);
	ModulationParamSection (const ParamMap &param_map, int base_id);
	~ModulationParamSection () override;

	// Shows the sub-page of a waveform type and refreshes its picture. The
	// type selector shows the type; nothing is sent.
	void show_page_for_type (int type);

	// Shows the sub-page of the type the engine holds now.
	void refresh_page ();

	// The control to show in the name and value labels; tempo_flag when it
	// is a tempo-synced time shown in beats.
	void show_control_value (GuiSlider *slider_ptr, bool tempo_flag);

	int get_base_id () const noexcept { return _base_id; }
	double get_tempo () const noexcept { return _tempo; }
	GuiSlider *get_shown_control () const noexcept { return _shown_sptr.getComponent (); }
	bool is_shown_tempo () const noexcept { return _tempo_flag; }

	ComboSelector &use_type_selector () const noexcept { return *_type_selector_uptr; }
	juce::Label &use_name_label () noexcept { return _name_label; }
	juce::Label &use_value_label () noexcept { return _value_label; }
	juce::ImageButton &use_select_button () noexcept { return _select_button; }
	LfoParamSection &use_lfo_page () const noexcept { return *_lfo_page_uptr; }
	AdsrParamSection &use_adsr_page () const noexcept { return *_adsr_page_uptr; }
	EfParamSection &use_ef_page () const noexcept { return *_ef_page_uptr; }

	// The shown sub-page, as a component.
	GuiPart &use_current_page () const noexcept;

	// Those of the shown sub-page.
	double get_depth () const;
	double get_output_min () const;
	double get_output_max () const;

	// GuiPart
	void control_changed (int id, double val) override;
	void set_animation_enabled (bool flag) override;
	void buttonClicked (juce::Button *button_ptr) override;
	void paint_background (juce::Graphics &g) override;
	void resized () override;

	void labelTextChanged (juce::Label *label_ptr) override;
	void timerCallback () override;

private:
	// The two readings of a typed text. Each returns false when nothing is
	// to be sent, and otherwise leaves the native value in val.
	bool read_beats (const juce::String &text, const ParamDescInterface &desc, double &val);
	bool read_plain (const juce::String &text, const ParamDescInterface &desc, double &val);

	ModulationParam &use_current_param () const noexcept;

	int _base_id;
	double _tempo = 120;
	bool _tempo_flag = false;
	juce::Label _name_label;
	juce::Label _value_label;
	juce::ImageButton _select_button{ "select" };
	juce::String _last_value_text;
	juce::String _last_label_text;
	juce::Component::SafePointer<GuiSlider> _shown_sptr;
	std::unique_ptr<ComboSelector> _type_selector_uptr;
	GuiPart *_current_page_ptr = nullptr;
	std::unique_ptr<LfoParamSection> _lfo_page_uptr;
	std::unique_ptr<AdsrParamSection> _adsr_page_uptr;
	std::unique_ptr<EfParamSection> _ef_page_uptr;
};
