#pragma once

#include "gui/GuiPart.h"
#include "gui/controls/GuiSlider.h"

#include "engine/connect/WavePath.h"

#include <map>
#include <memory>
#include <vector>

class GuiInterface;
class ModulationMeter;

// The macro overlay: a meter over every control that macros can drive,
// showing where its macros put it, and the one road of macro connections
// from the editor to the engine. It takes no mouse clicks; its meters live
// in the editor frame, placed over their sliders, above every section and
// below the patch browser and the dialogs.
//
// The twin of ModulationOverlay: its meters read the parameter's macro sum
// as their own value, it watches macro connections, and it lays out, shows
// and attaches its meters at every layout as well as at its (slower) timer.
//
// Message thread only.
class MacroSection
: public GuiPart
, public juce::Timer
, public GuiSlider::SliderListener
{
public:
	using OutputMap = PluginModule::OutputMap;
	using MeterList = std::vector<std::unique_ptr<ModulationMeter>>;
	using MeterMap = std::map<int, MeterList>;

	static constexpr int _rate_hz = 10;
	static constexpr juce::uint32 _meter_colour = 0x88a4811e;

	// macro_map: the engine's macros by macro id. slider_map: the controls to
	// watch, by parameter id; every id must be a key of macro_sum_map.
	MacroSection (const ParamMap &param_map, const OutputMap &macro_map, const SliderMap &slider_map,
	              const OutputMap &macro_sum_map);
	~MacroSection () override;

	// Watches more controls. An id already watched keeps its slider list.
	void add_meters (const SliderMap &slider_map);

	// Creates, changes or (for an amount below the removal threshold)
	// removes the connection, then brings the destination's meters in step.
	// Nothing outside the editor.
	void set_macro_connection (int src_id, int dst_id, double amount, const WavePath &curve);

	// The meters follow their sliders' places and visibility.
	void layout_meters ();
	void update_meter_layout ();

	// The engine's macros by macro id.
	const OutputMap &get_macro_map () const noexcept { return _macro_map; }

	// The sliders it watches and their meters, by parameter id.
	const SliderMap &get_watched_sliders () const noexcept { return _watched_map; }
	const MeterMap &get_meters () const noexcept { return _meter_map; }

	// GuiPart
	void refresh_from_dsp () override;
	void set_animation_enabled (bool flag) override;
	void paint (juce::Graphics &g) override;
	void resized () override;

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
	void update_active (int id);

	SliderMap _watched_map;
	MeterMap _meter_map;
	const OutputMap &_macro_map;
	const OutputMap &_macro_sum_map;
};
