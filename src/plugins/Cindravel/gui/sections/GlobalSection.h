#pragma once

#include "gui/GuiPart.h"

#include <memory>

class GuiSlider;
class Oscilloscope;

// The panel at the top of the right column: the name and value of the
// editor's selected control, the value retyped by the user, and a scope of
// its modulated value. It follows the tempo for texts typed in beats.
class GlobalSection
: public GuiPart
, public juce::Label::Listener
, private juce::Timer
{
public:
	static constexpr int _design_w = 336;
	static constexpr int _design_h = 165;
	static constexpr int _watch_hz = 20;

	GlobalSection (GuiInterface &gui, const ParamMap &param_map);
	~GlobalSection () override;

	// The selected control: its name and value text; tempo_flag when it is a
	// tempo-synced time shown in beats.
	void show_slider (GuiSlider *slider_ptr, bool tempo_flag);
	void set_oscilloscope_param (int id);

	GuiSlider *get_shown_slider () const noexcept;
	bool is_tempo_mode () const noexcept { return _tempo_flag; }
	double get_tempo () const noexcept { return _tempo; }
	juce::Label &use_name_label () noexcept { return _name_label; }
	juce::Label &use_value_label () noexcept { return _value_label; }
	Oscilloscope &use_oscilloscope () noexcept { return *_scope_uptr; }

	// The change watch runs while the animations are on.
	bool is_watching () const noexcept { return isTimerRunning (); }

	// Typed entry: a text committed in the value label.
	void labelTextChanged (juce::Label *label_ptr) override;

	// GuiPart
	void set_animation_enabled (bool flag) override;
	void control_changed (int id, double val) override;
	void paint_background (juce::Graphics &g) override;
	void paint (juce::Graphics &g) override;
	void resized () override;

private:
	void timerCallback () override;

	// The three readings of a typed text. Each returns false when nothing
	// is to be sent, and otherwise leaves the native value in val.
	bool read_note (const juce::String &text, double &val);
	bool read_beats (const juce::String &text, const ParamDescInterface &desc, double &val);
	bool read_plain (const juce::String &text, const ParamDescInterface &desc, double &val);

	juce::Component::SafePointer<GuiSlider> _shown_sptr;
	juce::String _last_name;
	juce::String _last_value_text;
	juce::String _shown_name;
	double _tempo = 120;
	bool _tempo_flag = false;
	std::unique_ptr<Oscilloscope> _scope_uptr;
	juce::Label _name_label;
	juce::Label _value_label;
};
