#pragma once

#include "gui/GuiPart.h"

// The macro overlay: the meters over the sliders that macros drive, and the
// road of macro connections to the engine. It takes no mouse clicks; its
// meters live in the editor frame, placed over their sliders.
class MacroSection : public GuiPart
{
public:
	using OutputMap = PluginModule::OutputMap;

	MacroSection (const ParamMap &param_map, const OutputMap &macro_map, const SliderMap &slider_map,
	              const OutputMap &macro_sum_map);

	// The meters follow their sliders' places; then a repaint.
	void update_meter_layout ();

	// The engine's macros by macro id.
	const OutputMap &get_macro_map () const noexcept { return _macro_map; }

	// The sliders it watches, by parameter id.
	const SliderMap &get_watched_sliders () const noexcept { return _watched_map; }

private:
	const OutputMap &_macro_map;
	const OutputMap &_macro_sum_map;
	SliderMap _watched_map;
};
