#pragma once

#include "gui/GuiPart.h"
#include "gui/modulation/ModulationParam.h"

#include <array>
#include <memory>

class AdsrViewer;
class GuiSlider;
class TempoSelector;
class TempoSwitch;

// The ADSR page of a modulator: depth, attack, decay, sustain time and
// level, release, one switch that puts all four times on the tempo, and the
// envelope's picture. The picture runs whatever the animation switch says.
class AdsrParamSection
: public ModulationParam
, public GuiPart
{
public:
	enum Time
	{
		Time_ATTACK = 0,
		Time_DECAY,
		Time_SUSTAIN,
		Time_RELEASE,

		Time_NBR_ELT
	};

	AdsrParamSection (const ParamMap &param_map, int base_id);
	~AdsrParamSection () override;

	int get_base_id () const noexcept { return _base_id; }
	AdsrViewer &use_viewer () const noexcept { return *_viewer_uptr; }
	GuiSlider &use_depth () const noexcept { return *_depth_uptr; }
	TempoSelector &use_time (Time time) const { return *_time_arr.at (std::size_t (time)); }
	GuiSlider &use_sustain_level () const noexcept { return *_sustain_level_uptr; }
	TempoSwitch &use_tempo_switch () const noexcept { return *_tempo_switch_uptr; }

	// ModulationParam
	void refresh_viewer () override;
	double get_output_min () const override;
	double get_output_max () const override;
	double get_depth () const override;

	// GuiPart
	void control_changed (int id, double val) override;
	void set_animation_enabled (bool flag) override;
	void paint_background (juce::Graphics &g) override;
	void resized () override;

private:
	int _base_id;
	std::unique_ptr<AdsrViewer> _viewer_uptr;
	std::unique_ptr<GuiSlider> _depth_uptr;
	std::array<std::unique_ptr<TempoSelector>, Time_NBR_ELT> _time_arr;
	std::unique_ptr<GuiSlider> _sustain_level_uptr;
	std::unique_ptr<TempoSwitch> _tempo_switch_uptr;
};
