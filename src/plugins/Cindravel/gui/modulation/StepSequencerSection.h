#pragma once

#include "gui/GuiPart.h"

#include <memory>
#include <vector>

class GraphicalStepSequencer;
class GuiSlider;

// The step-sequencer editor of a modulator's LFO page: the step count with
// its plus and minus buttons, and the grid on which the steps are drawn.
// The steps are sliders of their own, one per step the count can reach,
// registered here so that their changes reach the engine, but never shown.
class StepSequencerSection : public GuiPart
{
public:
	static constexpr int _design_w = 196;
	static constexpr int _design_h = 63;

	StepSequencerSection (const ParamMap &param_map, int base_id);
	~StepSequencerSection () override;

	// The output range of the step sequence: the smallest step value (1 when
	// all are higher) and the largest (0 when all are lower), over every
	// step, also those beyond the current count.
	double get_min_step_value () const;
	double get_max_step_value () const;

	int get_base_id () const noexcept { return _base_id; }
	GraphicalStepSequencer &use_grid () const noexcept { return *_grid_uptr; }
	GuiSlider &use_count_slider () const noexcept { return *_count_slider_uptr; }
	int get_nbr_step_sliders () const noexcept { return int (_step_list.size ()); }
	GuiSlider &use_step_slider (int index) const { return *_step_list.at (std::size_t (index)); }

	// GuiPart
	void control_changed (int id, double val) override;
	void set_animation_enabled (bool flag) override;
	void refresh_from_dsp () override;
	void paint_background (juce::Graphics &g) override;
	void resized () override;

private:
	int _base_id;
	std::vector<std::unique_ptr<GuiSlider>> _step_list;
	std::unique_ptr<GraphicalStepSequencer> _grid_uptr;
	std::unique_ptr<GuiSlider> _count_slider_uptr;
};
