#pragma once

#include "gui/controls/GuiSlider.h"

#include <vector>

// One of the four large macro knobs. Its right-click menu is its own: MIDI
// learn and its clearing, and the removal of the macro's connections.
//
// Message thread only.
class MacroKnob : public GuiSlider
{
public:
	enum MenuResult
	{
		Menu_LEARN = 1,
		Menu_CLEAR_LEARN = 2
		// Then the disconnect items of MacroSlider::MenuResult.
	};

	// The menu and the connections it was built from.
	struct MenuContent
	{
		juce::PopupMenu menu;
		std::vector<MacroConnection> cnx_list;
	};

	MacroKnob (const ParamMap &param_map, int macro_id);

	// The menu's items, and what a chosen item does (0, the menu dismissed,
	// does nothing). A connection removed meanwhile is left alone.
	MenuContent build_menu () const;
	void handle_menu (int result, const MenuContent &content);

	void mouseDown (const juce::MouseEvent &e) override;
};
