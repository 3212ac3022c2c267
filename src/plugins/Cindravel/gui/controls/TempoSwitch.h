#pragma once

#include "gui/GuiPart.h"

#include <memory>
#include <vector>

class GuiToggleButton;

// One toggle that switches several tempo-syncable times of a page at once:
// a click sends its state to every switch id added. It starts on and follows
// only the user's clicks.
class TempoSwitch : public GuiPart
{
public:
	TempoSwitch (const ParamMap &param_map, int id);
	~TempoSwitch () override;

	void add_param (int id);

	GuiToggleButton &use_toggle () const noexcept { return *_toggle_uptr; }

	void resized () override;
	void buttonClicked (juce::Button *button_ptr) override;

private:
	std::unique_ptr<GuiToggleButton> _toggle_uptr;
	std::vector<int> _switch_id_list;
};
