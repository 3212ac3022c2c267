#pragma once

#include "gui/GuiPart.h"
#include "gui/modulation/ModulationParam.h"

#include <array>
#include <memory>

class EnvFollowerViewer;
class GuiSlider;
class TempoSelector;
class TempoSwitch;

// The envelope-follower page of a modulator: depth, attack, hold and decay,
// one switch that puts the three times on the tempo, and the follower's
// picture. The picture runs whatever the animation switch says.
class EfParamSection
: public ModulationParam
, public GuiPart
{
public:
	enum Time
	{
		Time_ATTACK = 0,
		Time_HOLD,
		Time_DECAY,

		Time_NBR_ELT
	};

	EfParamSection (const ParamMap &param_map, int base_id);
	~EfParamSection () override;

	int get_base_id () const noexcept { return _base_id; }
	EnvFollowerViewer &use_viewer () const noexcept { return *_viewer_uptr; }
	GuiSlider &use_depth () const noexcept { return *_depth_uptr; }
	TempoSelector &use_time (Time time) const { return *_time_arr.at (std::size_t (time)); }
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
	std::unique_ptr<EnvFollowerViewer> _viewer_uptr;
	std::unique_ptr<GuiSlider> _depth_uptr;
	std::array<std::unique_ptr<TempoSelector>, Time_NBR_ELT> _time_arr;
	std::unique_ptr<TempoSwitch> _tempo_switch_uptr;
};
