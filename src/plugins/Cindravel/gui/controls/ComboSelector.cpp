/*
 * Shows one choice of a parameter as a drop-down. The choices are the texts of values 0 up to the
 * parameter's natural maximum, and the default value sets the first choice. A mouse click opens an
 * asynchronous popup menu. Picking an item sends the value through send_by_road to the DSP
 * interface and tells the registered listeners. Control changes for the same id, heard when
 * listen_flag is set, update the choice without notifying. A set image provider replaces the text
 * and arrow with one image per choice.
 */
#include "gui/controls/ComboSelector.h"

#include "gui/DescText.h"
#include "gui/controls/CustomImagesComponent.h"
#include "gui/resources/Fonts.h"
#include "host/GuiInterface.h"

#include "engine/param/ParamDescInterface.h"

#include <algorithm>

namespace
{

constexpr int _font_index = 2;
constexpr float _font_height = 15.0f;

// The arrow starts this far from the right edge; the text runs from its
// inset up to a small gap before it.
constexpr int _arrow_inset = 15;
constexpr int _text_x = 3;
constexpr int _text_gap = 2;

} // namespace

ComboSelector::ComboSelector (const ParamMap &param_map, int id, bool listen_flag)
: GuiPart (param_map, "combobox")
, _param_id (id)
{
	const auto it = param_map.find (id);
	if (it != param_map.end () && it->second.desc_ptr != nullptr)
	{
		const ParamDescInterface &desc = *it->second.desc_ptr;
		// The loop is inclusive, so a natural maximum of 3 gives four items, 0 to 3. Without a
		// described parameter, the list stays empty.
		for (int c = 0; c <= desc.get_nat_max (); ++c)
		{
			_item_list.push_back (DescText::value (desc, double (c)));
		}
		// The default value is truncated to an index.
		_cur = int (it->second.def_val);
	}
	if (listen_flag)
	{
		add_control_listener (*this, id);
	}
}

const juce::String &ComboSelector::get_item_text (int index) const
{
	// Out of range returns a reference to a static empty string, so callers always get a valid
	// reference.
	static const juce::String empty;
	if (index < 0 || index >= get_num_items ())
	{
		return empty;
	}
	return _item_list[std::size_t (index)];
}

void ComboSelector::set_selected_silently (int index)
{
	_cur = index;
	repaint ();
}

void ComboSelector::set_image_provider (CustomImagesComponent *provider_ptr)
{
	_provider_ptr = provider_ptr;
	repaint ();
}

void ComboSelector::add_listener (Listener *listener_ptr)
{
	// Null and duplicate listeners are ignored, so each listener is in the list at most once and
	// hears each change once.
	if (listener_ptr != nullptr &&
	    std::find (_listener_list.begin (), _listener_list.end (), listener_ptr) == _listener_list.end ())
	{
		_listener_list.push_back (listener_ptr);
	}
}

void ComboSelector::remove_listener (Listener *listener_ptr)
{
	const auto it = std::find (_listener_list.begin (), _listener_list.end (), listener_ptr);
	if (it != _listener_list.end ())
	{
		_listener_list.erase (it);
	}
}

juce::PopupMenu ComboSelector::build_menu () const
{
	juce::PopupMenu menu;
	for (int index = 0; index < get_num_items (); ++index)
	{
		// Menu ids are index + 1 because a popup result of 0 means the menu was dismissed. The
		// current item is shown ticked.
		menu.addItem (index + 1, _item_list[std::size_t (index)], true, index == _cur);
	}
	return menu;
}

void ComboSelector::handle_menu_result (int result)
{
	// The ids are decoded back here, so item 0 comes in as 1. A dismissed menu, giving 0, changes
	// nothing.
	if (result > 0)
	{
		_cur = result - 1;
		GuiInterface *gui_ptr = get_gui_interface ();
		if (gui_ptr != nullptr && use_param_map ().find (_param_id) != use_param_map ().end ())
		{
			// Without a GuiInterface, or for an id not in the map, the choice changes on screen
			// only, and nothing is sent or notified.
			send_by_road (gui_ptr->use_dsp_interface (), _param_id, double (_cur));

			// Last added first. A listener may remove others (they are then
			// skipped) or delete the selector (the round stops).
			juce::Component::SafePointer<ComboSelector> self_sptr (this);
			// The loop runs over a copy, so listeners can add or remove others during the round.
			// Each one is checked against the live list before it is called.
			const std::vector<Listener *> listener_list = _listener_list;
			for (auto it = listener_list.rbegin (); it != listener_list.rend (); ++it)
			{
				if (self_sptr == nullptr)
				{
					return;
				}
				if (std::find (_listener_list.begin (), _listener_list.end (), *it) != _listener_list.end ())
				{
					(*it)->selection_changed (this);
				}
			}
			if (self_sptr == nullptr)
			{
				return;
			}
		}
		repaint ();
	}
	repaint ();
}

void ComboSelector::control_changed (int id, double val)
{
	if (id != _param_id)
	{
		return;
	}
	// Changes from the DSP side set the choice without notifying listeners, which keeps them from
	// echoing back.
	_cur = int (val);
	repaint ();
}

void ComboSelector::mouseDown (const juce::MouseEvent &e)
{
	// A right click does not open the menu.
	if (e.mods.isRightButtonDown ())
	{
		return;
	}
	juce::Component::SafePointer<ComboSelector> self_sptr (this);
	// The menu returns later, so the callback holds a SafePointer and does nothing if the selector
	// is gone by then.
	build_menu ().showMenuAsync (juce::PopupMenu::Options ().withTargetComponent (this),
	                             [self_sptr] (int result)
	                             {
		                             if (self_sptr != nullptr)
		                             {
			                             self_sptr->handle_menu_result (result);
		                             }
	                             });
}

void ComboSelector::paint (juce::Graphics &g)
{
	const int w = getWidth ();
	const int h = getHeight ();
	if (_provider_ptr != nullptr)
	{
		// Each choice index picks its own image. An index with no valid image draws nothing, and
		// neither the text nor the arrow is drawn.
		const juce::Image img = _provider_ptr->get_image (_cur, 0);
		if (img.isValid ())
		{
			g.drawImageWithin (img, 0, 0, w, h, juce::RectanglePlacement::centred, false);
		}
		return;
	}
	// The owners make the background transparent, so the arrow shows.
	g.setColour (findColour (arrowColourId, true));
	g.fillPath (_arrow);
	g.setColour (findColour (backgroundColourId, true));
	g.fillRect (getLocalBounds ());
	g.setColour (findColour (textColourId, true));
	g.setFont (get_text_font ());
	g.drawText (get_item_text (_cur), get_text_area (), juce::Justification::centredLeft, true);
}

juce::Rectangle<int> ComboSelector::get_text_area () const
{
	// The text spans from x = 3 to 2 pixels before the arrow. For example, a width of 100 gives a
	// text box 80 wide, ending at 83, with the arrow starting at 85. Narrow widths clamp to 0.
	return { _text_x, 1, std::max (getWidth () - _arrow_inset - _text_gap - _text_x, 0), getHeight () };
}

juce::Font ComboSelector::get_text_font ()
{
	return Fonts::get_instance ().get_font (_font_index).withHeight (_font_height);
}

void ComboSelector::resized ()
{
	const float w = float (getWidth ());
	const float h = float (getHeight ());
	_arrow.clear ();
	// The arrow is a right-pointing triangle. Its vertical edge is 15 pixels from the right, 2
	// pixels in from the top and bottom, and its tip is 4 pixels from the right at mid height. It
	// is rebuilt at every resize, so it follows the size.
	_arrow.startNewSubPath (w - float (_arrow_inset), h - 2);
	_arrow.lineTo (w - float (_arrow_inset), 2);
	_arrow.lineTo (w - 4, h / 2);
	_arrow.closeSubPath ();
	GuiPart::resized ();
}
