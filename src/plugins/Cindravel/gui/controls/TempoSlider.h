#pragma once

#include "gui/controls/GuiSlider.h"

#include <array>

// The knob of a tempo-synced time: its value is the time in seconds, shown
// in beats at its tempo and snapped to whole beat divisions while dragged.
// Each change also writes the beats (the id after the time) quietly.
//
// A tempo that is not above 0 (or not a number) snaps nothing and writes no
// beats.
class TempoSlider : public GuiSlider
{
public:
	static constexpr int _nbr_divisions = 33;

	// In beats, ascending.
	static const std::array<float, _nbr_divisions> _division_arr;

	TempoSlider (const ParamMap &param_map, int id);

	// Beats per minute; set by the slider's TempoSelector.
	void set_tempo (double bpm) noexcept { _tempo = bpm; }
	double get_tempo () const noexcept { return _tempo; }

	void select () override;

	void valueChanged () override;
	juce::String getTextFromValue (double val) override;
	double snapValue (double attempted_val, juce::Slider::DragMode drag_mode) override;

private:
	bool is_tempo_usable () const noexcept;

	double _tempo = 120;
};
