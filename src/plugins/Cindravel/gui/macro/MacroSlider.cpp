/*
 * A macro tab maps its 0 ... 1 value onto the amount of the macro's connection to the current
 * destination, and reads that amount from the engine whenever the destination changes. Its
 * right-click menu lists the macro's connections by the destination parameter's name. Each removal
 * goes through the DspInterface, and the modulation section is told afterwards. The menu building,
 * result handling and removal helpers are static, so other controls can share them with a
 * connection list and a GuiInterface.
 */
#include "gui/macro/MacroSlider.h"

#include "gui/DescText.h"
#include "gui/MenuOptions.h"
#include "gui/frame/CindraveGui.h"
#include "gui/modulation/ModulationSection.h"
#include "host/DspInterface.h"
#include "host/GuiInterface.h"

#include "engine/param/ParamDescInterface.h"

namespace
{

} // namespace

MacroSlider::MacroSlider (const ParamMap &param_map, int macro_id)
: GuiSlider (param_map, macro_id)
, _macro_id (macro_id)
{
	setName ("Macro slider " + juce::String (macro_id));
	setSliderStyle (juce::Slider::LinearBarVertical);
	setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
	setRange (0.0, 1.0, 0.0);
	// Starts at 0.5, which means no connection, without notifying.
	setValue (_reset_val, juce::dontSendNotification);
	// Alt-double-click returns the tab to the no-connection value.
	setDoubleClickReturnValue (true, _reset_val, juce::ModifierKeys::altModifier);
	setVelocityModeParameters (1.0, 5, 0.0, true, juce::ModifierKeys::shiftModifier);
	// Doubling the pixel distance for full travel halves the drag speed.
	setMouseDragSensitivity (2 * getMouseDragSensitivity ());
	// A click does not jump the value; a drag starts from where the value is.
	setSliderSnapsToMousePosition (false);
	set_highlight_variant (true);
}

void MacroSlider::set_destination (int dst_id)
{
	// The destination is stored even when there is no engine to read from.
	_dst_id = dst_id;
	GuiInterface *gui_ptr = find_gui_interface ();
	if (gui_ptr == nullptr)
	{
		return;
	}
	const MacroConnection *cnx_ptr = gui_ptr->use_dsp_interface ().find_macro_connection (_macro_id, dst_id);
	// Amount a in -1 ... 1 shows as (a + 1) / 2: an amount of 0.4 gives 0.7 and -1 gives 0.
	setValue ((cnx_ptr != nullptr) ? (cnx_ptr->amount + 1) * 0.5 : _reset_val, juce::dontSendNotification);
}

void MacroSlider::disconnect (MacroConnection &cnx)
{
	if (GuiInterface *gui_ptr = find_gui_interface ())
	{
		remove_connection (*gui_ptr, cnx);
	}
}

MacroSlider::MenuContent MacroSlider::build_menu () const
{
	MenuContent content;
	if (GuiInterface *gui_ptr = find_gui_interface ())
	{
		// Without a GuiInterface the list stays empty, and the submenu comes out disabled.
		content.cnx_list = gui_ptr->use_dsp_interface ().get_macro_connections_from (_macro_id);
	}
	add_disconnect_items (content.menu, content.cnx_list, use_param_map ());
	return content;
}

void MacroSlider::handle_menu (int result, const MenuContent &content)
{
	GuiInterface *gui_ptr = find_gui_interface ();
	if (gui_ptr == nullptr || result <= 0)
	{
		return;
	}
	handle_disconnect_items (*gui_ptr, result, content.cnx_list);
	repaint ();
}

void MacroSlider::add_disconnect_items (juce::PopupMenu &menu, const std::vector<MacroConnection> &cnx_list,
                                        const ParamMap &param_map)
{
	juce::PopupMenu cnx_menu;
	// Connection i gets item id Menu_FIRST_CNX + i, so the third connection is 6. A destination
	// without a description gets an empty name.
	int result = Menu_FIRST_CNX;
	for (const MacroConnection &cnx : cnx_list)
	{
		juce::String name;
		const auto it = param_map.find (cnx.dst_id);
		if (it != param_map.end () && it->second.desc_ptr != nullptr)
		{
			name = juce::String::fromUTF8 (it->second.desc_ptr->get_name (DescText::max_len).c_str ());
		}
		cnx_menu.addItem (result, name);
		++result;
	}
	menu.addSubMenu ("Disconnect Macro :", cnx_menu, ! cnx_list.empty ());
	if (cnx_list.size () > 1)
	{
		menu.addItem (Menu_DISCONNECT_ALL, "Disconnect all macros");
	}
}

void MacroSlider::handle_disconnect_items (GuiInterface &gui, int result, const std::vector<MacroConnection> &cnx_list)
{
	DspInterface &dsp = gui.use_dsp_interface ();
	// With three connections, result 5 selects index 1; an id outside 4 ... 6 matches no
	// connection.
	const int nbr_cnx = int (cnx_list.size ());
	// Only connections that still exist: a patch load may have removed one
	// while the menu was open, and its record may serve another pair by now.
	if (result == Menu_DISCONNECT_ALL)
	{
		for (const MacroConnection &cnx : cnx_list)
		{
			// Each stored connection is looked up again by its source and destination pair.
			if (MacroConnection *live_ptr = dsp.find_macro_connection (cnx.src_id, cnx.dst_id))
			{
				remove_connection (gui, *live_ptr);
			}
		}
	}
	else if (result >= Menu_FIRST_CNX && result < Menu_FIRST_CNX + nbr_cnx)
	{
		const MacroConnection &cnx = cnx_list[std::size_t (result - Menu_FIRST_CNX)];
		if (MacroConnection *live_ptr = dsp.find_macro_connection (cnx.src_id, cnx.dst_id))
		{
			remove_connection (gui, *live_ptr);
		}
	}
}

void MacroSlider::remove_connection (GuiInterface &gui, MacroConnection &cnx)
{
	DspInterface &dsp = gui.use_dsp_interface ();
	dsp.disconnect_macro (cnx);
	// Counts the modulation connections left on the destination after the removal.
	const bool dst_free_flag = (dsp.count_modulation_connections_to (cnx.dst_id) == 0);
	if (ModulationSection *section_ptr = gui.use_gui ().get_modulation_section ())
	{
		section_ptr->macro_disconnected (&cnx, dst_free_flag);
	}
}

void MacroSlider::mouseDown (const juce::MouseEvent &e)
{
	if (find_gui_interface () == nullptr)
	{
		return;
	}
	CindraveGui *frame_ptr = find_frame ();
	ModulationSection *section_ptr = (frame_ptr != nullptr) ? frame_ptr->get_modulation_section () : nullptr;
	// A click on a tab that is not current only selects it: no menu and no drag.
	if (section_ptr != nullptr && section_ptr->get_current_slider () != this)
	{
		section_ptr->macro_slider_selected (this);
		return;
	}
	if (e.mods.isPopupMenu ())
	{
		// The content is shared, so the connection list lives as long as the callback. The
		// SafePointer drops the result if the tab is deleted while the menu is open.
		auto content_sptr = std::make_shared<MenuContent> (build_menu ());
		juce::Component::SafePointer<MacroSlider> self_sptr (this);
		content_sptr->menu.showMenuAsync (MenuOptions::at_pointer (*this),
		                                  [self_sptr, content_sptr] (int result)
		                                  {
			                                  if (self_sptr != nullptr)
			                                  {
				                                  self_sptr->handle_menu (result, *content_sptr);
			                                  }
		                                  });
	}
	// The base handling still runs after the menu opens.
	juce::Slider::mouseDown (e);
}
