/*
 * A component that groups controls by parameter id. Its sliders and buttons send user changes to
 * the DSP through the GuiInterface, and apply_values or set_value push engine values back into
 * them. add_part copies a child's slider and button entries into the parent's maps at the moment
 * of the call, so a parent reaches every control below it. refresh_from_dsp, set_gui_interface and
 * notify_control_changed recurse down the child parts. Slider labels are built by add_slider_label
 * during a paint_background pass, which resized reruns after deleting every label.
 */
#include "gui/GuiPart.h"

#include "gui/controls/GuiButton.h"
#include "gui/controls/GuiSlider.h"
#include "gui/resources/Fonts.h"
#include "host/DspInterface.h"
#include "host/GuiInterface.h"

#include "engine/desc/ParamIds.h"
#include "engine/graph/Value.h"
#include "engine/param/ParamDescInterface.h"

#include <algorithm>

namespace
{

// Name lengths asked of a description: 12 characters for a one-line label, 10 for the words a
// wrapped label is sized from.
constexpr int _label_name_len = 12;
constexpr int _label_word_len = 10;

juce::StringArray split_words (const std::string &name)
{
	juce::StringArray words;
	words.addTokens (juce::String::fromUTF8 (name.c_str ()), " ", "");
	// Doubled spaces would leave empty tokens, so they are dropped.
	words.removeEmptyStrings ();
	return words;
}

} // namespace

GuiPart::GuiPart (const ParamMap &param_map, const juce::String &name)
: juce::Component (name)
, _param_map (param_map)
{
}

GuiPart::~GuiPart ()
{
	// Labels go first, because delete_label clears the callbacks the sliders hold on them.
	delete_labels ();
	_listener_map.clear ();
	_slider_map.clear ();
	_button_map.clear ();
	_part_map.clear ();
}

void GuiPart::refresh_from_dsp ()
{
	for (auto &node : _part_map)
	{
		node.second->refresh_from_dsp ();
	}
}

void GuiPart::paint_background (juce::Graphics &g)
{
	for (auto &node : _part_map)
	{
		GuiPart &part = *node.second;
		// Each child paints in its own coordinates, clipped to its bounds; the saved state is
		// restored before the next child.
		juce::Graphics::ScopedSaveState save_state (g);
		g.reduceClipRegion (part.getBounds ());
		g.setOrigin (part.getPosition ());
		part.paint_background (g);
	}
}

void GuiPart::paint_border (juce::Graphics &g)
{
	g.setColour (juce::Colour (0xff303030));
	g.drawRoundedRectangle (0.0f, 0.0f, float (getWidth ()), float (getHeight ()), 3.0f, 2.0f);
}

void GuiPart::set_animation_enabled (bool flag)
{
	for (auto &node : _part_map)
	{
		node.second->set_animation_enabled (flag);
	}
}

void GuiPart::set_window_shown (bool flag)
{
	for (auto &node : _part_map)
	{
		node.second->set_window_shown (flag);
	}
}

void GuiPart::apply_values (const ValueMap &value_map)
{
	for (auto &node : _slider_map)
	{
		const auto it = value_map.find (node.first);
		if (it == value_map.end () || it->second == nullptr)
		{
			continue;
		}
		const double val = it->second->get_val ();
		for (GuiSlider *slider_ptr : node.second)
		{
			// No notification is sent, so sliderValueChanged does not send the value straight back
			// to the DSP.
			slider_ptr->setValue (val, juce::dontSendNotification);
		}
	}
	for (auto &node : _button_map)
	{
		const auto it = value_map.find (node.first);
		if (it == value_map.end () || it->second == nullptr)
		{
			continue;
		}
		// NaN counts as on.
		node.second->setToggleState (it->second->get_val () != 0, juce::dontSendNotification);
	}
	for (auto &node : _listener_map)
	{
		const auto it = value_map.find (node.first);
		if (it == value_map.end () || it->second == nullptr)
		{
			continue;
		}
		const double val = it->second->get_val ();
		for (ControlListener *listener_ptr : node.second)
		{
			// Listeners hear every value in the map, whether it changed or not.
			listener_ptr->control_changed (node.first, val);
		}
	}
	repaint ();
}

void GuiPart::paint (juce::Graphics &g)
{
	juce::ignoreUnused (g);
}

void GuiPart::resized ()
{
	delete_labels ();
	// A part with no area gets no labels.
	if (getWidth () <= 0 || getHeight () <= 0)
	{
		return;
	}
	// The pass is kept for the labels it makes; what it would draw is
	// shown nowhere, so it draws into a context whose clip is empty.
	juce::Image sink (juce::Image::ARGB, 1, 1, false);
	juce::Graphics g (sink);
	g.reduceClipRegion (juce::Rectangle<int> ());
	paint_background (g);
}

void GuiPart::sliderValueChanged (juce::Slider *slider_ptr)
{
	// Only GuiSlider carries a parameter id; other sliders are ignored.
	auto *gui_slider_ptr = dynamic_cast<GuiSlider *> (slider_ptr);
	if (gui_slider_ptr == nullptr)
	{
		return;
	}
	const int id = gui_slider_ptr->get_param_id ();
	if (_param_map.find (id) == _param_map.end ())
	{
		return;
	}
	send_to_dsp (id, gui_slider_ptr->getValue ());
}

void GuiPart::buttonClicked (juce::Button *button_ptr)
{
	auto *gui_button_ptr = dynamic_cast<GuiButton *> (button_ptr);
	if (gui_button_ptr == nullptr)
	{
		return;
	}
	send_to_dsp (gui_button_ptr->get_param_id (), gui_button_ptr->getToggleState () ? 1.0 : 0.0);
}

void GuiPart::control_changed (int id, double val)
{
	juce::ignoreUnused (id, val);
}

void GuiPart::add_slider (GuiSlider &slider, bool visible_flag)
{
	// Several sliders may share an id, and each one receives the values.
	_slider_map[slider.get_param_id ()].push_back (&slider);
	slider.addListener (this);
	if (visible_flag)
	{
		addAndMakeVisible (slider);
	}
}

void GuiPart::add_button (GuiButton &button, bool visible_flag)
{
	// Only one button is kept per id: a later one takes the entry, and the earlier one stays
	// listened to but receives no more values.
	_button_map[button.get_param_id ()] = &button;
	button.addListener (this);
	if (visible_flag)
	{
		addAndMakeVisible (button);
	}
}

void GuiPart::add_part (GuiPart &part, bool visible_flag)
{
	// Children are keyed by name: a second child with the same name replaces the first here, so
	// recursive calls no longer reach the first.
	_part_map[part.getName ()] = &part;

	// A snapshot: controls added to the child after this call stay out of the parent's maps.
	for (const auto &node : part._slider_map)
	{
		SliderList &list = _slider_map[node.first];
		list.insert (list.end (), node.second.begin (), node.second.end ());
	}
	for (const auto &node : part._button_map)
	{
		// insert keeps the parent's own button when both parts have one for an id.
		_button_map.insert (node);
	}

	if (visible_flag)
	{
		addAndMakeVisible (part);
	}
	else
	{
		addChildComponent (part);
	}
	// The child gets the current interface now; later set_gui_interface calls reach it through
	// _part_map.
	part.set_gui_interface (_gui_ptr);
}

void GuiPart::add_control_listener (ControlListener &listener, int id)
{
	_listener_map[id].push_back (&listener);
}

void GuiPart::set_gui_interface (GuiInterface *gui_ptr)
{
	_gui_ptr = gui_ptr;
	for (auto &node : _part_map)
	{
		node.second->set_gui_interface (gui_ptr);
	}
}

void GuiPart::set_value (int id, double val, juce::NotificationType notif)
{
	// Sliders come first: a button with the same id is set only when no slider has that id. With
	// sendNotification, a slider change also goes to the DSP through sliderValueChanged.
	const auto slider_it = _slider_map.find (id);
	if (slider_it != _slider_map.end () && ! slider_it->second.empty ())
	{
		for (GuiSlider *slider_ptr : slider_it->second)
		{
			slider_ptr->setValue (val, notif);
		}
		return;
	}
	const auto button_it = _button_map.find (id);
	if (button_it != _button_map.end ())
	{
		button_it->second->setToggleState (val != 0, notif);
	}
}

void GuiPart::send_value (int id)
{
	if (_gui_ptr == nullptr)
	{
		return;
	}
	const auto it = _slider_map.find (id);
	if (it == _slider_map.end ())
	{
		return;
	}
	DspInterface &dsp = _gui_ptr->use_dsp_interface ();
	// Every slider of the id sends its value, so sliders sharing an id each send once.
	for (GuiSlider *slider_ptr : it->second)
	{
		dsp.set_param_via_host (id, slider_ptr->getValue ());
	}
}

void GuiPart::notify_control_changed (int id, double val)
{
	// Children are told first. add_part does not merge listeners, so each part tells only its own.
	for (auto &node : _part_map)
	{
		node.second->notify_control_changed (id, val);
	}
	const auto it = _listener_map.find (id);
	if (it == _listener_map.end ())
	{
		return;
	}
	// A listener may register others while it is told: go by index.
	const auto &list = it->second;
	for (std::size_t pos = 0; pos < list.size (); ++pos)
	{
		list[pos]->control_changed (id, val);
	}
}

void GuiPart::add_slider_label (juce::Graphics &g, GuiSlider &slider, int lift, juce::Colour colour,
                                juce::Point<int> fallback, float font_height, int font_index, bool wrap_flag)
{
	juce::ignoreUnused (g);
	const auto param_it = _param_map.find (slider.get_param_id ());
	if (param_it == _param_map.end () || param_it->second.desc_ptr == nullptr)
	{
		return;
	}
	const ParamDescInterface &desc = *param_it->second.desc_ptr;

	// The parts' layout passes reach a child's labels twice (its own pass
	// and its parent's): one label per slider, the newest.
	for (auto it = _label_list.begin (); it != _label_list.end (); ++it)
	{
		if (it->slider_sptr.getComponent () == &slider)
		{
			// Deleting the old label also clears the slider's callbacks before the new ones are
			// set below.
			delete_label (*it);
			_label_list.erase (it);
			break;
		}
	}

	const juce::String name = juce::String::fromUTF8 (desc.get_name (_label_name_len).c_str ());
	auto label_uptr = std::make_unique<juce::Label> (name, name);
	juce::Label &label = *label_uptr;
	// The label shares the slider's look-and-feel; delete_label resets it before the label is
	// destroyed.
	label.setLookAndFeel (&slider.getLookAndFeel ());
	const juce::Font font = Fonts::get_instance ().get_font (font_index).withHeight (font_height);
	label.setFont (font);
	label.setColour (juce::Label::textColourId, colour);
	label.setJustificationType (juce::Justification::centred);
	label.setWantsKeyboardFocus (false);
	label.setMouseClickGrabsKeyboardFocus (false);

	int width = slider.getWidth ();
	if (wrap_flag)
	{
		width = 0;
		for (const auto &word : split_words (desc.get_name (_label_word_len)))
		{
			width = std::max (width, font.getStringWidth (word));
		}
	}
	int height = int (font_height);
	// A name wider than the label takes two lines. With a font height of 12, the height becomes
	// 24, and a wrapped label then gets 36 and 4 px more width.
	if (width < font.getStringWidth (name))
	{
		height *= 2;
	}
	if (wrap_flag)
	{
		height = int (double (height) * 1.5);
		width += 4;
	}

	juce::Point<int> anchor = fallback;
	// A direct child is anchored at its bottom-left corner; a slider inside a child part uses
	// fallback, given in this part's coordinates.
	if (slider.getParentComponent () == this)
	{
		anchor = { slider.getX (), slider.getBottom () };
	}
	// Centred on the slider: a 60 px label under a 40 px slider starts 10 px to its left.
	const int x = anchor.x - (width - slider.getWidth ()) / 2;
	// Raised by a quarter of its height plus lift, so it overlaps the slider's bottom edge.
	const int y = anchor.y - height / 4 - lift;
	label.setBounds (x, y, width, height);

	addAndMakeVisible (label);
	label.setVisible (slider.isVisible ());
	label.toFront (false);

	juce::Component::SafePointer<juce::Label> label_sptr (&label);
	GuiSlider *slider_ptr = &slider;
	// While the value changes, the label shows the value text, and the name returns at drag end.
	// The SafePointer makes these callbacks do nothing once the label is gone.
	slider.onValueChange = [label_sptr, slider_ptr] ()
	{
		if (label_sptr != nullptr)
		{
			label_sptr->setText (slider_ptr->getTextFromValue (slider_ptr->getValue ()), juce::dontSendNotification);
		}
	};
	slider.onDragEnd = [label_sptr, name] ()
	{
		if (label_sptr != nullptr)
		{
			label_sptr->setText (name, juce::dontSendNotification);
		}
	};
	slider.on_visibility_changed = [label_sptr, slider_ptr] ()
	{
		if (label_sptr != nullptr)
		{
			label_sptr->setVisible (slider_ptr->isVisible ());
		}
	};

	_label_list.push_back ({ std::move (label_uptr), juce::Component::SafePointer<GuiSlider> (&slider) });
}

juce::Label *GuiPart::get_label (int index) const noexcept
{
	// Labels are indexed in creation order, and a replaced label moves to the end. Any index
	// outside the list gives nullptr.
	if (index < 0 || index >= int (_label_list.size ()))
	{
		return nullptr;
	}
	return _label_list[std::size_t (index)].label_uptr.get ();
}

void GuiPart::send_by_road (DspInterface &dsp, int id, double val)
{
	// The id decides the route: host-road ids go through set_param_via_host, all others through
	// set_param_from_gui.
	if (ParamIds::is_host_road (id))
	{
		dsp.set_param_via_host (id, val);
	}
	else
	{
		dsp.set_param_from_gui (id, val);
	}
}

void GuiPart::send_to_dsp (int id, double val)
{
	if (_gui_ptr == nullptr)
	{
		// User changes made before an interface is set are dropped.
		return;
	}
	send_by_road (_gui_ptr->use_dsp_interface (), id, val);
}

void GuiPart::delete_label (SliderLabel &entry)
{
	// The slider's callbacks point at the label: they go with it.
	if (GuiSlider *slider_ptr = entry.slider_sptr.getComponent ())
	{
		slider_ptr->onValueChange = nullptr;
		slider_ptr->onDragEnd = nullptr;
		slider_ptr->on_visibility_changed = nullptr;
	}
	if (entry.label_uptr != nullptr)
	{
		entry.label_uptr->setVisible (false);
		entry.label_uptr->setLookAndFeel (nullptr);
		entry.label_uptr.reset ();
	}
}

void GuiPart::delete_labels ()
{
	for (auto &entry : _label_list)
	{
		delete_label (entry);
	}
	_label_list.clear ();
}
