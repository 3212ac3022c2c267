#pragma once

#include "gui/GuiPart.h"

#include <memory>

class ComboSelector;
class GuiSlider;
class TempoImagesComponent;
class TempoSlider;

// A tempo-syncable time: a knob for the free time and a TempoSlider for the
// synced one on the same id, of which the one that matches the switch
// (time id + 2) is shown, and optionally a small picture selector for the
// switch at the right edge. Follows the switch, the time and the tempo.
class TempoSelector : public GuiPart
{
public:
	TempoSelector (const ParamMap &param_map, int time_id, int switch_id, bool without_switch_flag);
	~TempoSelector () override;

	GuiSlider &use_free_slider () const noexcept { return *_free_slider_uptr; }
	TempoSlider &use_tempo_slider () const noexcept { return *_tempo_slider_uptr; }
	// nullptr when built without it.
	ComboSelector *get_switch_selector () const noexcept { return _switch_selector_uptr.get (); }

	void resized () override;
	void control_changed (int id, double val) override;

private:
	std::unique_ptr<GuiSlider> _free_slider_uptr;
	std::unique_ptr<TempoSlider> _tempo_slider_uptr;
	std::unique_ptr<TempoImagesComponent> _switch_images_uptr;
	std::unique_ptr<ComboSelector> _switch_selector_uptr;
	int _time_id;
	int _switch_id;
	bool _without_switch_flag;
};
