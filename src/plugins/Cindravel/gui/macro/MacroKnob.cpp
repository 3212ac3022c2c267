/*
 * Provides a macro knob whose right click opens its own menu instead of the slider's normal
 * handling. build_menu reads the macro's current connections and MIDI assignment through the
 * DspInterface of the enclosing GuiInterface and returns them together with the menu. When the
 * menu closes asynchronously, handle_menu uses that same stored connection list to turn the chosen
 * item into MIDI learn, clearing the assignment, or removing a connection.
 */
#include "gui/macro/MacroKnob.h"

#include "gui/MenuOptions.h"
#include "gui/macro/MacroSlider.h"
#include "host/DspInterface.h"
#include "host/GuiInterface.h"

MacroKnob::MacroKnob (const ParamMap &param_map, int macro_id)
: GuiSlider (param_map, macro_id)
{
}

MacroKnob::MenuContent MacroKnob::build_menu () const
{
	MenuContent content;
	GuiInterface *gui_ptr = find_gui_interface ();
	// Without an enclosing GUI interface the menu and connection list stay empty.
	if (gui_ptr == nullptr)
	{
		return content;
	}
	DspInterface &dsp = gui_ptr->use_dsp_interface ();
	// The connection list is stored with the menu so the disconnect item numbers keep meaning the
	// same connections when the choice comes back later.
	content.cnx_list = dsp.get_macro_connections_from (get_param_id ());
	content.menu.addItem (Menu_LEARN, "Learn MIDI Assignment");
	if (dsp.has_midi_assignment (get_param_id ()))
	{
		content.menu.addItem (Menu_CLEAR_LEARN, "Clear MIDI Assignment");
	}
	content.menu.addSeparator ();
	MacroSlider::add_disconnect_items (content.menu, content.cnx_list, use_param_map ());
	return content;
}

void MacroKnob::handle_menu (int result, const MenuContent &content)
{
	GuiInterface *gui_ptr = find_gui_interface ();
	if (gui_ptr == nullptr || result <= 0)
	{
		return;
	}
	DspInterface &dsp = gui_ptr->use_dsp_interface ();
	if (result == Menu_LEARN)
	{
		// Learning is given the knob's own minimum and maximum as the range.
		dsp.learn_midi (get_param_id (), getMinimum (), getMaximum ());
		return;
	}
	if (result == Menu_CLEAR_LEARN)
	{
		dsp.clear_midi_assignment (get_param_id ());
		return;
	}
	// Any other result is passed on as a disconnect item; only this path repaints the knob.
	MacroSlider::handle_disconnect_items (*gui_ptr, result, content.cnx_list);
	repaint ();
}

void MacroKnob::mouseDown (const juce::MouseEvent &e)
{
	if (! e.mods.isPopupMenu ())
	{
		GuiSlider::mouseDown (e);
		return;
	}
	// Without an enclosing GUI interface, a right click does nothing.
	if (find_gui_interface () == nullptr)
	{
		return;
	}
	// The content is shared so it outlives this call until the asynchronous menu result arrives.
	auto content_sptr = std::make_shared<MenuContent> (build_menu ());
	juce::Component::SafePointer<MacroKnob> self_sptr (this);
	content_sptr->menu.showMenuAsync (MenuOptions::at_pointer (*this),
	                                  [self_sptr, content_sptr] (int result)
	                                  {
		                                  // The safe pointer turns null if the knob is deleted
		                                  // while the menu is open, and the result is then
		                                  // dropped.
		                                  if (self_sptr != nullptr)
		                                  {
			                                  self_sptr->handle_menu (result, *content_sptr);
		                                  }
	                                  });
}
