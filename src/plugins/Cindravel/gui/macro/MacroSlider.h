#pragma once

#include "gui/controls/GuiSlider.h"

#include <vector>

// A macro's tab in the modulation section: a thin vertical bar whose value v
// (0 ... 1) is the amount 2 v - 1 of the macro's connection onto the
// section's destination; 0.5 means no connection. It is bound to the
// macro's value id only as its source: it never sends that parameter.
//
// A click on a tab that is not the section's current one only makes it
// current; on the current one a right click offers to remove the macro's
// connections.
//
// Message thread only.
class MacroSlider : public GuiSlider
{
public:
	// What the modulation section hears from its macro tabs.
	class MacroSliderListener
	{
	public:
		virtual ~MacroSliderListener () = default;
		virtual void macro_slider_selected (MacroSlider *slider_ptr) = 0;
		virtual void macro_disconnected (MacroConnection *cnx_ptr, bool dst_free_flag) = 0;
	};

	enum MenuResult
	{
		Menu_DISCONNECT_ALL = 3,
		Menu_FIRST_CNX = 4
	};

	// A macro's menu and the connections it was built from.
	struct MenuContent
	{
		juce::PopupMenu menu;
		std::vector<MacroConnection> cnx_list;
	};

	static constexpr double _reset_val = 0.5;

	MacroSlider (const ParamMap &param_map, int macro_id);

	int get_source () const noexcept { return _macro_id; }
	int get_destination () const noexcept { return _dst_id; }

	// Shows the amount of the connection from the macro to dst_id (the reset
	// value without one), without notification. Only inside the editor.
	void set_destination (int dst_id);

	// Removes the connection and tells the modulation section.
	void disconnect (MacroConnection &cnx);

	// The right-click menu's items, and what a chosen item does (0, the
	// menu dismissed, does nothing). A connection removed meanwhile is left
	// alone.
	MenuContent build_menu () const;
	void handle_menu (int result, const MenuContent &content);

	// The disconnect part of a macro's menu, which the macro knobs share: the
	// "Disconnect Macro :" submenu from Menu_FIRST_CNX on (disabled when
	// empty) and, for two connections or more, Menu_DISCONNECT_ALL.
	static void add_disconnect_items (juce::PopupMenu &menu, const std::vector<MacroConnection> &cnx_list,
	                                  const ParamMap &param_map);

	// Acts on a disconnect item of that menu; other results do nothing.
	static void handle_disconnect_items (GuiInterface &gui, int result, const std::vector<MacroConnection> &cnx_list);

	// Removes a live connection and tells the modulation section.
	static void remove_connection (GuiInterface &gui, MacroConnection &cnx);

	void mouseDown (const juce::MouseEvent &e) override;

	// The tab travels linearly over its own 0 ... 1.
	double proportionOfLengthToValue (double proportion) override { return proportion; }
	double valueToProportionOfLength (double val) override { return val; }

private:
	int _macro_id;
	int _dst_id = -1;
};
