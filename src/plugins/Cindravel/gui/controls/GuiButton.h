#pragma once

#include "engine/PluginModule.h"

#include <juce_gui_basics/juce_gui_basics.h>

class DspInterface;

// A switch bound to a parameter id, drawn with one picture per state. Its
// section sends 1.0 or 0.0 when it is clicked and sets it from the engine; a
// right click offers MIDI learn and never toggles. Without a GuiInterface
// ancestor it ignores presses.
class GuiButton : public juce::ToggleButton
{
public:
	using ParamMap = PluginModule::ParamMap;

	enum MenuResult
	{
		Menu_LEARN = 1,
		Menu_CLEAR_LEARN = 2
	};

	GuiButton (const ParamMap &param_map, int id);

	int get_param_id () const noexcept { return _param_id; }

	// The first is shown while the toggle is on.
	void set_images (const juce::Image &on_img, const juce::Image &off_img);

	// The right-click menu's item list and its choice.
	juce::PopupMenu build_context_menu (DspInterface &dsp) const;
	void handle_context_menu (int result);

	void mouseDown (const juce::MouseEvent &e) override;
	void paintButton (juce::Graphics &g, bool highlighted_flag, bool down_flag) override;

private:
	int _param_id;
	const ParamMap &_param_map;
	juce::Image _on_img;
	juce::Image _off_img;
};
