#pragma once

#include "gui/GuiPart.h"
#include "gui/controls/GuiSlider.h"

#include <map>
#include <memory>
#include <vector>

class GuiInterface;
class ModulationMeter;

// The layer over the whole editor that keeps a range meter over every
// control of a modulatable parameter, and the one road of modulation
// connections from the editor to the engine. It takes no mouse clicks; its
// meters live in the editor frame, placed over their sliders, above every
// section and below the patch browser and the dialogs.
//
// The engine maps are the engine's and must outlive the overlay. The i-th
// meter of a parameter belongs to its i-th watched slider.
//
// Message thread only.
class ModulationOverlay
: public GuiPart
, public juce::Timer
, public GuiSlider::SliderListener
{
public:
	using OutputMap = PluginModule::OutputMap;
	using MeterList = std::vector<std::unique_ptr<ModulationMeter>>;
	using MeterMap = std::map<int, MeterList>;

	static constexpr int _rate_hz = 60;

	// slider_map: the controls to watch, by parameter id; every id must be a
	// key of mod_output_map.
	ModulationOverlay (const ParamMap &param_map, const OutputMap &mod_source_map, const SliderMap &slider_map,
	                   const OutputMap &mod_output_map, const OutputMap &macro_sum_map);
	~ModulationOverlay () override;

	// Watches more controls. An id already watched keeps its slider list.
	void add_meters (const SliderMap &slider_map);

	// Creates, changes or (for an amount below the removal threshold)
	// removes the connection, then brings the meters of the destination in
	// step. Nothing outside the editor.
	void set_modulation (int src_id, int dst_id, double amount);

	// The meters follow their sliders' places.
	void layout_meters ();
	void update_meter_layout ();

	// The sliders it watches and their meters, by parameter id.
	const SliderMap &get_watched_sliders () const noexcept { return _watched_map; }
	const MeterMap &get_meters () const noexcept { return _meter_map; }
	const OutputMap &get_mod_source_map () const noexcept { return _mod_source_map; }

	// A meter shows exactly while its slider and every parent up to the
	// window are visible and no modal window blocks it (while the window
	// cannot be seen, no meter is updated).
	static bool is_meter_visible (const GuiSlider &slider);

	// Puts the meter into parent, above the sections and below the patch
	// browser and the dialogs when parent is the editor frame.
	static void attach_meter (juce::Component &parent, ModulationMeter &meter);

	// The meter's bounds: its slider's, in parent's coordinates.
	static void place_meter (juce::Component &parent, const GuiSlider &slider, ModulationMeter &meter);

	// GuiPart
	void refresh_from_dsp () override;
	void set_animation_enabled (bool flag) override;
	void paint (juce::Graphics &g) override;

	void timerCallback () override;

	// GuiSlider::SliderListener
	void slider_mouse_entered (int id) override;
	void slider_mouse_exited (int id) override;
	void all_modulations_disconnected (int id) override;
	void modulation_disconnected (ModulationConnection *cnx_ptr, bool dst_free_flag) override;
	void all_macros_disconnected (int id) override;
	void macro_disconnected (MacroConnection *cnx_ptr, bool dst_free_flag) override;

private:
	GuiInterface *find_bridge () const;
	const Output *find_output (const OutputMap &out_map, int id) const;

	SliderMap _watched_map;
	MeterMap _meter_map;
	const OutputMap &_mod_source_map;
	const OutputMap &_macro_sum_map;
	const OutputMap &_mod_output_map;
};
