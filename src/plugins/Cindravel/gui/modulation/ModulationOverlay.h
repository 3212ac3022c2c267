#pragma once

#include "gui/GuiPart.h"

// The layer over the whole editor that keeps a range meter over every
// control of a modulatable parameter, and the one road of modulation
// connections from the editor to the engine. It takes no mouse clicks; its
// meters live in the editor frame, placed over their sliders.
class ModulationOverlay : public GuiPart
{
public:
	using OutputMap = PluginModule::OutputMap;

	ModulationOverlay (const ParamMap &param_map, const OutputMap &mod_source_map, const SliderMap &slider_map,
	                   const OutputMap &mod_output_map, const OutputMap &macro_sum_map);

	// The meters follow their sliders' places; then a repaint.
	void update_meter_layout ();

	// The sliders it watches, by parameter id.
	const SliderMap &get_watched_sliders () const noexcept { return _watched_map; }
	const OutputMap &get_mod_source_map () const noexcept { return _mod_source_map; }

private:
	const OutputMap &_mod_source_map;
	const OutputMap &_mod_output_map;
	const OutputMap &_macro_sum_map;
	SliderMap _watched_map;
};
