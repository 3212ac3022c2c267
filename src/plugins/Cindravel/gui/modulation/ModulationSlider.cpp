/*
 * Implements the modulation tab: a vertical bar whose 0 to 1 value mirrors one connection amount
 * from -1 to 1, reached through the engine bridge that find_gui_interface returns. A press on a
 * tab that is not current only asks the modulation section to select it. A right click on the
 * current tab builds a menu from a copy of the source's connections. The chosen item looks its
 * connection up again before disconnect removes it. disconnect then tells the section whether the
 * destination has no connection left. Each engine access returns early when no GUI interface is
 * found.
 */
#include "gui/modulation/ModulationSlider.h"

#include "gui/DescText.h"
#include "gui/MenuOptions.h"
#include "gui/frame/CindraveGui.h"
#include "gui/modulation/ModulationSection.h"
#include "gui/resources/SharedColours.h"
#include "host/DspInterface.h"
#include "host/GuiInterface.h"

#include "engine/param/ParamDescInterface.h"

namespace
{

} // namespace

ModulationSlider::ModulationSlider (const ParamMap &param_map, int src_id)
: GuiSlider (param_map, src_id)
, _src_id (src_id)
{
	setName ("Modulation slider " + juce::String (src_id));
	setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
	setSliderSnapsToMousePosition (false);
	// Shift toggles velocity drag with sensitivity 1, a threshold of 5 pixels and no offset.
	setVelocityModeParameters (1.0, 5, 0.0, true, juce::ModifierKeys::shiftModifier);
	set_highlight_variant (true);
	setColour (juce::Slider::textBoxBackgroundColourId, juce::Colour (SharedColours::_amber_text));
	setColour (juce::Slider::textBoxHighlightColourId, juce::Colour (SharedColours::_amber_text));
	setSliderStyle (juce::Slider::LinearBarVertical);
	// A continuous 0 to 1 range, with interval 0, so amount_to_value maps the full -1 to 1 amount
	// range onto the bar without snapping.
	setRange (0.0, 1.0, 0.0);
	setValue (_reset_val, juce::dontSendNotification);
	setRotaryParameters (1.25f * juce::MathConstants<float>::pi, 2.75f * juce::MathConstants<float>::pi, true);
	// Alt plus double click returns the bar to 0.5, which value_to_amount turns into an amount of
	// 0.
	setDoubleClickReturnValue (true, _reset_val, juce::ModifierKeys::altModifier);
	// Doubling the sensitivity means a drag needs twice as many pixels to cover the whole range,
	// which gives finer control of the amount.
	setMouseDragSensitivity (2 * getMouseDragSensitivity ());
}

void ModulationSlider::set_destination (int dst_id)
{
	// Stored before the interface check, so get_destination reports the new destination even when
	// no value can be read.
	_dst_id = dst_id;
	GuiInterface *gui_ptr = find_gui_interface ();
	if (gui_ptr == nullptr)
	{
		return;
	}
	const ModulationConnection *cnx_ptr = gui_ptr->use_dsp_interface ().find_modulation_connection (_src_id, dst_id);
	// For example, an amount of -0.5 shows as (−0.5 + 1) × 0.5 = 0.25. A missing connection shows
	// 0.5.
	setValue ((cnx_ptr != nullptr) ? amount_to_value (cnx_ptr->amount) : _reset_val, juce::dontSendNotification);
}

void ModulationSlider::disconnect (ModulationConnection &cnx)
{
	GuiInterface *gui_ptr = find_gui_interface ();
	if (gui_ptr == nullptr)
	{
		return;
	}
	DspInterface &dsp = gui_ptr->use_dsp_interface ();
	dsp.disconnect_modulation (cnx);
	// Counted after the removal, so true means the connection just removed was the last one into
	// that destination.
	const bool dst_free_flag = (dsp.count_modulation_connections_to (cnx.dst_id) == 0);
	if (ModulationSliderListener *section_ptr = find_section ())
	{
		section_ptr->modulation_disconnected (&cnx, dst_free_flag);
	}
}

ModulationSlider::MenuContent ModulationSlider::build_menu () const
{
	MenuContent content;
	GuiInterface *gui_ptr = find_gui_interface ();
	if (gui_ptr == nullptr)
	{
		return content;
	}
	// The list is copied into content, so the menu's item ids keep indexing the same entries even
	// if the engine's connections change while the menu is open.
	content.cnx_list = gui_ptr->use_dsp_interface ().get_modulation_connections_from (_src_id);

	juce::PopupMenu cnx_menu;
	// Id 1 is kept for disconnect-all, so connection items start at 2. With three connections the
	// items are 2, 3 and 4.
	int result = Menu_FIRST_CNX;
	for (const ModulationConnection &cnx : content.cnx_list)
	{
		juce::String name;
		const auto it = use_param_map ().find (cnx.dst_id);
		if (it != use_param_map ().end () && it->second.desc_ptr != nullptr)
		{
			// A destination without a description keeps an empty item text, but it still takes its
			// id.
			name = juce::String::fromUTF8 (it->second.desc_ptr->get_name (DescText::max_len).c_str ());
		}
		cnx_menu.addItem (result, name);
		++result;
	}
	content.menu.addSubMenu ("Disconnect Modulation :", cnx_menu);
	// Disconnect-all is offered only when there are at least two connections, since with one it
	// would repeat the single item.
	if (content.cnx_list.size () > 1)
	{
		content.menu.addItem (Menu_DISCONNECT_ALL, "Disconnect all modulations");
	}
	return content;
}

void ModulationSlider::handle_menu (int result, const MenuContent &content)
{
	GuiInterface *gui_ptr = find_gui_interface ();
	// A result of 0 means the menu was dismissed, and negative ids are never given out.
	if (gui_ptr == nullptr || result <= 0)
	{
		return;
	}
	DspInterface &dsp = gui_ptr->use_dsp_interface ();
	const int nbr_cnx = int (content.cnx_list.size ());
	// Only connections that still exist: a patch load may have removed one
	// while the menu was open, and its record may serve another pair by now.
	if (result == Menu_DISCONNECT_ALL)
	{
		for (const ModulationConnection &cnx : content.cnx_list)
		{
			if (ModulationConnection *live_ptr = dsp.find_modulation_connection (cnx.src_id, cnx.dst_id))
			{
				disconnect (*live_ptr);
			}
		}
	}
	else if (result >= Menu_FIRST_CNX && result < Menu_FIRST_CNX + nbr_cnx)
	{
		// The item id is turned back into a list index: id 4 gives index 2.
		const ModulationConnection &cnx = content.cnx_list[std::size_t (result - Menu_FIRST_CNX)];
		if (ModulationConnection *live_ptr = dsp.find_modulation_connection (cnx.src_id, cnx.dst_id))
		{
			disconnect (*live_ptr);
		}
	}
	// Repaints whatever the result was, including an id that matched nothing.
	repaint ();
}

void ModulationSlider::mouseDown (const juce::MouseEvent &e)
{
	if (find_gui_interface () == nullptr)
	{
		return;
	}
	CindraveGui *frame_ptr = find_frame ();
	ModulationSection *section_ptr = (frame_ptr != nullptr) ? frame_ptr->get_modulation_section () : nullptr;
	// When this tab is not current, the press is not passed on to the slider, so a selecting click
	// never moves the value.
	if (section_ptr != nullptr && section_ptr->get_current_slider () != this)
	{
		section_ptr->modulation_slider_selected (this);
		return;
	}
	if (e.mods.isPopupMenu ())
	{
		// The shared_ptr keeps the menu and its connection copy alive until the async callback
		// runs. The SafePointer becomes null if the tab is deleted first, and the callback then
		// does nothing.
		auto content_sptr = std::make_shared<MenuContent> (build_menu ());
		juce::Component::SafePointer<ModulationSlider> self_sptr (this);
		content_sptr->menu.showMenuAsync (MenuOptions::at_pointer (*this),
		                                  [self_sptr, content_sptr] (int result)
		                                  {
			                                  if (self_sptr != nullptr)
			                                  {
				                                  self_sptr->handle_menu (result, *content_sptr);
			                                  }
		                                  });
	}
	// The base slider still gets the press, after the async menu has been launched.
	juce::Slider::mouseDown (e);
}

ModulationSlider::ModulationSliderListener *ModulationSlider::find_section ()
{
	CindraveGui *frame_ptr = find_frame ();
	// Without a frame there is no listener, and disconnect then skips the notification.
	return (frame_ptr != nullptr) ? frame_ptr->get_modulation_section () : nullptr;
}
