#pragma once

#include "gui/GuiPart.h"
#include "gui/modulation/ModulationParam.h"

#include <memory>
#include <vector>

class GuiSlider;
class ModulatorViewer;
class TempoSelector;
class TempoSwitch;

// What the ADSR and follower pages of a modulator share: the envelope's
// picture (which runs whatever the animation switch says), the depth knob,
// a row of times with one switch that puts them all on the tempo, and the
// captions under them.
class EnvelopePage
: public ModulationParam
, public GuiPart
{
public:
	// A time: its parameter within the modulator and its place in the
	// page's design pixels.
	struct TimeEntry
	{
		int param;
		juce::Rectangle<int> design_rect;
	};

	~EnvelopePage () override;

	int get_base_id () const noexcept { return _base_id; }
	GuiSlider &use_depth () const noexcept { return *_depth_uptr; }
	TempoSwitch &use_tempo_switch () const noexcept { return *_tempo_switch_uptr; }

	// ModulationParam
	double get_output_min () const override;
	double get_output_max () const override;
	double get_depth () const override;

	// GuiPart
	void control_changed (int id, double val) override;
	void set_animation_enabled (bool flag) override;
	void paint_background (juce::Graphics &g) override;
	void resized () override;

protected:
	EnvelopePage (const ParamMap &param_map, int base_id, const juce::String &name,
	              std::unique_ptr<ModulatorViewer> viewer_uptr, int depth_param, std::vector<TimeEntry> time_arr);

	ModulatorViewer &use_modulator_viewer () const noexcept { return *_viewer_uptr; }
	TempoSelector &use_time_at (int pos) const { return *_time_arr.at (std::size_t (pos)); }
	// Value of parameter k of the page's modulator.
	double read_param (int k) const;

	// A page's own controls beside the shared ones, placed and captioned
	// after them.
	virtual void place_own_controls (int w, int h) { juce::ignoreUnused (w, h); }
	virtual void paint_own_captions (juce::Graphics &g) { juce::ignoreUnused (g); }

private:
	int _base_id;
	std::unique_ptr<ModulatorViewer> _viewer_uptr;
	std::unique_ptr<GuiSlider> _depth_uptr;
	std::vector<TimeEntry> _time_entry_arr;
	std::vector<std::unique_ptr<TempoSelector>> _time_arr;
	std::unique_ptr<TempoSwitch> _tempo_switch_uptr;
};
