#pragma once

#include "gui/controls/GuiSlider.h"

#include <vector>

// A modulator's tab in the modulation section: a thin vertical bar whose
// value v (0 ... 1) is the amount 2 v - 1 of the modulator's connection onto
// the section's destination; 0.5 means no connection. It is bound to the
// modulator's first id only as its source: it never sends that parameter.
//
// A click on a tab that is not the section's current one only makes it
// current; on the current one a right click offers to remove the
// modulator's connections.
//
// Message thread only.
class ModulationSlider : public GuiSlider
{
public:
	// What the modulation section hears from its tabs.
	class ModulationSliderListener
	{
	public:
		virtual ~ModulationSliderListener () = default;
		virtual void modulation_slider_selected (ModulationSlider *slider_ptr) = 0;
		virtual void modulation_disconnected (ModulationConnection *cnx_ptr, bool dst_free_flag) = 0;
	};

	enum MenuResult
	{
		Menu_DISCONNECT_ALL = 1,
		Menu_FIRST_CNX = 2
	};

	// The tab's menu and the connections it was built from.
	struct MenuContent
	{
		juce::PopupMenu menu;
		std::vector<ModulationConnection> cnx_list;
	};

	static constexpr double _reset_val = 0.5;

	// The tab's value for an amount, and back.
	static double amount_to_value (double amount) noexcept { return (amount + 1) * 0.5; }
	static double value_to_amount (double val) noexcept { return 2 * val - 1; }

	ModulationSlider (const ParamMap &param_map, int src_id);

	int get_source () const noexcept { return _src_id; }
	int get_destination () const noexcept { return _dst_id; }

	// Shows the amount of the connection from the source to dst_id (the
	// reset value without one), without notification. Only inside the editor.
	void set_destination (int dst_id);

	// Removes the connection and tells the modulation section.
	void disconnect (ModulationConnection &cnx);

	// The right-click menu's items, and what a chosen item does (0, the
	// menu dismissed, does nothing). A connection removed meanwhile is left
	// alone.
	MenuContent build_menu () const;
	void handle_menu (int result, const MenuContent &content);

	void mouseDown (const juce::MouseEvent &e) override;

	// The tab travels linearly over its own 0 ... 1.
	double proportionOfLengthToValue (double proportion) override { return proportion; }
	double valueToProportionOfLength (double val) override { return val; }

private:
	ModulationSliderListener *find_section ();

	int _src_id;
	int _dst_id = 0;
};
