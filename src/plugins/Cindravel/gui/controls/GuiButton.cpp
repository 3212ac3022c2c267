/*
 * A parameter switch takes its text and name from the parameter's description and draws one of two
 * pictures chosen by its toggle state. A right click opens a MIDI-learn menu instead of toggling.
 * The menu is built from the engine's current assignment and shown asynchronously. Its choice
 * comes back through handle_context_menu, which finds the engine again through the GuiInterface
 * ancestor.
 */
#include "gui/controls/GuiButton.h"

#include "gui/MenuOptions.h"
#include "gui/controls/ToggleImage.h"
#include "host/DspInterface.h"
#include "host/GuiInterface.h"

#include "engine/param/ParamDescInterface.h"

GuiButton::GuiButton (const ParamMap &param_map, int id)
: _param_id (id)
, _param_map (param_map)
{
	// If the id is missing from the map, or its entry has no description, the button keeps empty
	// text and an empty name.
	const auto it = _param_map.find (id);
	if (it != _param_map.end () && it->second.desc_ptr != nullptr)
	{
		const auto name = juce::String::fromUTF8 (it->second.desc_ptr->get_name (124).c_str ());
		setButtonText (name);
		setName (name);
	}
}

void GuiButton::set_images (const juce::Image &on_img, const juce::Image &off_img)
{
	_on_img = on_img;
	_off_img = off_img;
	repaint ();
}

juce::PopupMenu GuiButton::build_context_menu (DspInterface &dsp) const
{
	juce::PopupMenu menu;
	menu.addItem (Menu_LEARN, "Learn MIDI Assignment");
	if (dsp.has_midi_assignment (_param_id))
	{
		menu.addItem (Menu_CLEAR_LEARN, "Clear MIDI Assignment");
	}
	return menu;
}

void GuiButton::handle_context_menu (int result)
{
	GuiInterface *gui_ptr = findParentComponentOfClass<GuiInterface> ();
	if (gui_ptr == nullptr)
	{
		return;
	}
	DspInterface &dsp = gui_ptr->use_dsp_interface ();
	if (result == Menu_LEARN)
	{
		// A learned controller sweeps the switch from off to on.
		dsp.learn_midi (_param_id, 0.0, 1.0);
	}
	else if (result == Menu_CLEAR_LEARN)
	{
		dsp.clear_midi_assignment (_param_id);
	}
}

void GuiButton::mouseDown (const juce::MouseEvent &e)
{
	GuiInterface *gui_ptr = findParentComponentOfClass<GuiInterface> ();
	if (gui_ptr == nullptr)
	{
		return;
	}
	if (e.mods.isRightButtonDown ())
	{
		// The menu outlives this call, so the safe pointer drops a choice that arrives after the
		// button was deleted.
		juce::Component::SafePointer<GuiButton> button_sptr (this);
		build_context_menu (gui_ptr->use_dsp_interface ())
		    .showMenuAsync (MenuOptions::at_pointer (*this),
		                    [button_sptr] (int result)
		                    {
			                    if (button_sptr != nullptr)
			                    {
				                    button_sptr->handle_context_menu (result);
			                    }
		                    });
		return;
	}
	// Only presses other than a right click reach the toggle logic.
	juce::ToggleButton::mouseDown (e);
}

void GuiButton::paintButton (juce::Graphics &g, bool highlighted_flag, bool down_flag)
{
	juce::ignoreUnused (highlighted_flag, down_flag);
	draw_toggle_image (g, *this, getToggleState () ? _on_img : _off_img);
}
