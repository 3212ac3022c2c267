#pragma once

#include "gui/GuiPart.h"
#include "gui/modulation/ModulationParam.h"

#include <array>
#include <memory>

class GuiButton;
class GuiSlider;
class StepSequencerSection;
class TempoSelector;
class WaveViewer;

// The LFO page of a modulator: its period (free or tempo-synced), depth,
// sample-and-hold, smoothing, chaos, phase distortion, shape variation,
// phase, sign and polarity, with the picture of one period; for the step
// sequence, the step editor instead of the picture. Only the controls that
// act on the shown waveform are visible.
class LfoParamSection
: public ModulationParam
, public GuiPart
{
public:
	// The knobs besides the depth, by their parameter entry.
	enum Knob
	{
		Knob_SNH = 0,
		Knob_SMOOTH,
		Knob_CHAOS,
		Knob_PH_DIST_AMT,
		Knob_PH_DIST_OFS,
		Knob_VAR_TIME,
		Knob_VAR_SHAPE,
		Knob_PHASE_OFS,

		Knob_NBR_ELT
	};

	LfoParamSection (const ParamMap &param_map, int base_id);
	~LfoParamSection () override;

	// Stores the waveform shown, updates which controls are visible and
	// refreshes the picture.
	void set_waveform (int type);
	int get_waveform () const noexcept { return _waveform; }

	int get_base_id () const noexcept { return _base_id; }
	WaveViewer &use_viewer () const noexcept { return *_viewer_uptr; }
	GuiSlider &use_depth () const noexcept { return *_depth_uptr; }
	TempoSelector &use_period () const noexcept { return *_period_uptr; }
	GuiSlider &use_knob (Knob knob) const { return *_knob_arr.at (std::size_t (knob)); }
	GuiButton &use_sign () const noexcept { return *_sign_uptr; }
	GuiButton &use_polarity () const noexcept { return *_polarity_uptr; }
	StepSequencerSection &use_step_editor () const noexcept { return *_step_editor_uptr; }

	// ModulationParam
	void refresh_viewer () override;
	double get_output_min () const override;
	double get_output_max () const override;
	double get_depth () const override;

	// GuiPart
	void control_changed (int id, double val) override;
	void set_animation_enabled (bool flag) override;
	void buttonClicked (juce::Button *button_ptr) override;
	void paint_background (juce::Graphics &g) override;
	void resized () override;

private:
	void update_visibility ();
	bool is_step_seq () const noexcept;

	int _base_id;
	int _waveform = 0;
	std::unique_ptr<WaveViewer> _viewer_uptr;
	std::unique_ptr<GuiSlider> _depth_uptr;
	std::array<std::unique_ptr<GuiSlider>, Knob_NBR_ELT> _knob_arr;
	std::unique_ptr<TempoSelector> _period_uptr;
	std::unique_ptr<StepSequencerSection> _step_editor_uptr;
	std::unique_ptr<GuiButton> _sign_uptr;
	std::unique_ptr<GuiButton> _polarity_uptr;
};
