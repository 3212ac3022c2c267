/*
 * A parameter slider passes its range, default, drag travel, text and parsing through the
 * parameter's description, and adds a rotary hit area and a MIDI and connection context menu. A
 * press, or the first change made without a press, selects the slider; after that, value changes
 * only refresh the panels that show it. Listeners and sliders keep mirrored lists of each other,
 * so either destructor can unhook the other side. The context menu is built from snapshots of the
 * engine's connections, and each chosen connection is looked up again before removal.
 */
#include "gui/controls/GuiSlider.h"

#include "gui/DescText.h"
#include "gui/MenuOptions.h"
#include "gui/frame/CindraveGui.h"
#include "gui/macro/MacroSection.h"
#include "gui/modulation/ModulationParamSection.h"
#include "gui/modulation/ModulationSection.h"
#include "gui/sections/DSPSection.h"
#include "host/DspInterface.h"
#include "host/GuiInterface.h"

#include "engine/desc/CindraveDesc.h"
#include "engine/desc/ParamIds.h"
#include "engine/param/ParamDescInterface.h"
#include "engine/param/ParamText.h"

#include <algorithm>
#include <cmath>

namespace
{

// Texts asked of a description: at most this many characters.

} // namespace

juce::String GuiSlider::make_note_name (double freq)
{
	if (! (freq > 0) || ! std::isfinite (freq))
	{
		return {};
	}
	// The names are two characters wide so that sharps and naturals line up.
	static const char *const name_arr[12] = { "C ", "C#", "D ", "D#", "E ", "F ", "F#", "G ", "G#", "A ", "A#", "B " };
	const int note = freq_to_semitones (freq) + 69;
	// Floor division keeps the row between 0 and 11 for notes below zero: note 69 gives octave 5,
	// row 9, "A 5"; note -1 gives octave -((11+1)/12) = -1, row 11, "B -1".
	const int octave = (note >= 0) ? note / 12 : -((11 - note) / 12);
	const int row = note - octave * 12;
	return juce::String (name_arr[row]) + juce::String (octave);
}

GuiSlider::GuiSlider (const ParamMap &param_map, int id)
: juce::Slider ()
, _param_map (param_map)
, _param_id (id)
{
	// No text box is drawn, and a press moves the value straight to the pointer, so the press
	// itself can change the value before any drag.
	setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
	setSliderSnapsToMousePosition (true);
	setBufferedToImage (true);
	setColour (juce::Slider::backgroundColourId, juce::Colour (0xff303030));
	setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0x00000000));
	// The rotary arc runs from 1.25π to 2.75π radians, a 1.5π sweep, and stops at both ends
	// instead of wrapping.
	setRotaryParameters (1.25f * juce::MathConstants<float>::pi, 2.75f * juce::MathConstants<float>::pi, true);

	const auto it = _param_map.find (id);
	if (it != _param_map.end () && it->second.desc_ptr != nullptr)
	{
		const ParamDescInterface &desc = *it->second.desc_ptr;
		// An interval of 0 keeps the range continuous; snapValue passes values through unchanged,
		// so no step is imposed anywhere.
		setRange (desc.get_nat_min (), desc.get_nat_max (), 0);
		setValue (it->second.def_val, juce::dontSendNotification);
		// A double-click or an Alt-click restores the description's default. Without a description
		// neither is enabled, and the menu leaves out its default item.
		setDoubleClickReturnValue (true, it->second.def_val, juce::ModifierKeys::altModifier);
	}
}

GuiSlider::SliderListener::~SliderListener ()
{
	// remove_listener edits the list.
	const std::vector<GuiSlider *> slider_list = _slider_list;
	for (GuiSlider *slider_ptr : slider_list)
	{
		// Each slider also drops this listener from its own list, so no slider calls the listener
		// after it is gone.
		slider_ptr->remove_listener (this);
	}
}

GuiSlider::~GuiSlider ()
{
	// A listener added twice appears twice here. The first pass erases every copy of this slider
	// from that listener's list, so the later pass does nothing.
	for (SliderListener *listener_ptr : _listener_list)
	{
		auto &slider_list = listener_ptr->_slider_list;
		slider_list.erase (std::remove (slider_list.begin (), slider_list.end (), this), slider_list.end ());
	}
	_listener_list.clear ();
	on_visibility_changed = nullptr;
}

void GuiSlider::add_listener (SliderListener *listener_ptr)
{
	if (listener_ptr == nullptr)
	{
		return;
	}
	_listener_list.push_back (listener_ptr);
	auto &slider_list = listener_ptr->_slider_list;
	if (std::find (slider_list.begin (), slider_list.end (), this) == slider_list.end ())
	{
		slider_list.push_back (this);
	}
}

void GuiSlider::remove_listener (SliderListener *listener_ptr)
{
	if (listener_ptr == nullptr)
	{
		return;
	}
	_listener_list.erase (std::remove (_listener_list.begin (), _listener_list.end (), listener_ptr),
	                      _listener_list.end ());
	auto &slider_list = listener_ptr->_slider_list;
	slider_list.erase (std::remove (slider_list.begin (), slider_list.end (), this), slider_list.end ());
}

void GuiSlider::set_highlight_variant (bool flag)
{
	_highlight_variant_flag = flag;
	repaint ();
}

bool GuiSlider::is_selected ()
{
	CindraveGui *frame_ptr = find_frame ();
	if (frame_ptr == nullptr)
	{
		// With no frame above it, a slider counts as selected while the pointer is over it or
		// dragging it.
		return isMouseOverOrDragging (false);
	}
	return frame_ptr->get_selected_slider () == this;
}

void GuiSlider::select ()
{
	CindraveGui *frame_ptr = find_frame ();
	if (frame_ptr == nullptr || find_desc () == nullptr || ! isVisible ())
	{
		return;
	}
	// A slider under a DSPSection becomes the frame's selected control and drives the global panel
	// and the oscilloscope. Modulator-page and macro sliders only update the modulation section.
	// Any other slider stays unselected.
	if (findParentComponentOfClass<DSPSection> () != nullptr)
	{
		frame_ptr->show_in_global_section (this, false);
		frame_ptr->set_oscilloscope_param (_param_id);
		frame_ptr->select_slider (this);
		return;
	}
	if (findParentComponentOfClass<ModulationParamSection> () != nullptr ||
	    findParentComponentOfClass<MacroSection> () != nullptr)
	{
		if (ModulationSection *section_ptr = frame_ptr->get_modulation_section ())
		{
			section_ptr->show_control_value (this, false);
		}
	}
}

bool GuiSlider::show_value_if_selected ()
{
	CindraveGui *frame_ptr = find_frame ();
	if (frame_ptr == nullptr)
	{
		return false;
	}
	bool shown_flag = false;
	// Both panels can show the same slider, so both checks run, and either one makes the result
	// true.
	if (frame_ptr->get_selected_slider () == this)
	{
		frame_ptr->show_in_global_section (this, false);
		shown_flag = true;
	}
	ModulationSection *section_ptr = frame_ptr->get_modulation_section ();
	if (section_ptr != nullptr && section_ptr->get_shown_control () == this)
	{
		section_ptr->show_control_value (this, section_ptr->is_shown_tempo ());
		shown_flag = true;
	}
	return shown_flag;
}

GuiSlider::MenuContent GuiSlider::build_context_menu (DspInterface &dsp) const
{
	MenuContent content;
	// The menu keeps its own copies of the connection lists; the item numbering and the meaning of
	// the choice both rest on these copies.
	content.mod_list = dsp.get_modulation_connections_to (_param_id);
	content.macro_list = dsp.get_macro_connections_to (_param_id);

	juce::PopupMenu &menu = content.menu;
	if (isDoubleClickReturnEnabled ())
	{
		menu.addItem (Menu_DEFAULT, "Set to Default Value");
	}
	menu.addItem (Menu_LEARN, "Learn MIDI Assignment");
	if (dsp.has_midi_assignment (_param_id))
	{
		menu.addItem (Menu_CLEAR_LEARN, "Clear MIDI Assignment");
	}
	menu.addSeparator ();

	juce::PopupMenu mod_menu;
	// Connection items are numbered from Menu_FIRST_CNX, modulations first and macros after them:
	// with two modulations and one macro, the items are 6, 7 and 8.
	int result = Menu_FIRST_CNX;
	for (const auto &cnx : content.mod_list)
	{
		mod_menu.addItem (result, "Modulation " + juce::String (ParamIds::mod_index_of (cnx.src_id) + 1));
		++result;
	}
	// The submenus are added even when empty; each "all" item appears only when there is more than
	// one connection of its kind.
	menu.addSubMenu ("Disconnect Modulation :", mod_menu);
	if (content.mod_list.size () > 1)
	{
		menu.addItem (Menu_DISCONNECT_ALL_MODS, "Disconnect all modulations");
	}
	menu.addSeparator ();

	juce::PopupMenu macro_menu;
	for (const auto &cnx : content.macro_list)
	{
		juce::String name;
		const auto it = _param_map.find (cnx.src_id);
		if (it != _param_map.end () && it->second.desc_ptr != nullptr)
		{
			name = juce::String::fromUTF8 (it->second.desc_ptr->get_name (DescText::max_len).c_str ());
		}
		macro_menu.addItem (result, name);
		++result;
	}
	menu.addSubMenu ("Disconnect Macro :", macro_menu);
	if (content.macro_list.size () > 1)
	{
		menu.addItem (Menu_DISCONNECT_ALL_MACROS, "Disconnect all macros");
	}

	return content;
}

void GuiSlider::handle_context_menu (int result, const MenuContent &content)
{
	GuiInterface *gui_ptr = find_gui_interface ();
	// A result of 0 means the menu was dismissed; without a GuiInterface ancestor, every choice is
	// dropped.
	if (gui_ptr == nullptr || result <= 0)
	{
		return;
	}
	DspInterface &dsp = gui_ptr->use_dsp_interface ();
	const int nbr_mod = int (content.mod_list.size ());
	const int nbr_macro = int (content.macro_list.size ());

	if (result == Menu_LEARN)
	{
		dsp.learn_midi (_param_id, getMinimum (), getMaximum ());
	}
	else if (result == Menu_CLEAR_LEARN)
	{
		dsp.clear_midi_assignment (_param_id);
	}
	else if (result == Menu_DEFAULT)
	{
		if (isDoubleClickReturnEnabled ())
		{
			setValue (getDoubleClickReturnValue (), juce::sendNotificationAsync);
		}
	}
	else if (result == Menu_DISCONNECT_ALL_MODS)
	{
		disconnect_modulations (dsp, content.mod_list);
		for (SliderListener *listener_ptr : _listener_list)
		{
			listener_ptr->all_modulations_disconnected (_param_id);
		}
	}
	else if (result == Menu_DISCONNECT_ALL_MACROS)
	{
		disconnect_macros (dsp, content.macro_list);
		for (SliderListener *listener_ptr : _listener_list)
		{
			listener_ptr->all_macros_disconnected (_param_id);
		}
	}
	else if (result >= Menu_FIRST_CNX && result < Menu_FIRST_CNX + nbr_mod)
	{
		// With two modulations, results 6 and 7 map to mod_list[0] and mod_list[1].
		const auto &cnx = content.mod_list[std::size_t (result - Menu_FIRST_CNX)];
		// The connection may have gone while the menu was open, and its
		// record may serve another pair by now: act on the live one only.
		ModulationConnection *live_ptr = dsp.find_modulation_connection (cnx.src_id, cnx.dst_id);
		if (live_ptr == nullptr)
		{
			return;
		}
		dsp.disconnect_modulation (*live_ptr);
		// The count is taken after the removal, so the flag is true when this was the last
		// modulation onto the destination.
		const bool dst_free_flag = (dsp.count_modulation_connections_to (cnx.dst_id) == 0);
		for (SliderListener *listener_ptr : _listener_list)
		{
			listener_ptr->modulation_disconnected (live_ptr, dst_free_flag);
		}
	}
	else if (result >= Menu_FIRST_CNX + nbr_mod && result < Menu_FIRST_CNX + nbr_mod + nbr_macro)
	{
		// Macro items follow the modulation items: with two modulations, result 8 is
		// macro_list[0].
		const auto &cnx = content.macro_list[std::size_t (result - Menu_FIRST_CNX - nbr_mod)];
		MacroConnection *live_ptr = dsp.find_macro_connection (cnx.src_id, cnx.dst_id);
		if (live_ptr == nullptr)
		{
			return;
		}
		dsp.disconnect_macro (*live_ptr);
		const bool dst_free_flag = (dsp.count_modulation_connections_to (cnx.dst_id) == 0);
		for (SliderListener *listener_ptr : _listener_list)
		{
			listener_ptr->macro_disconnected (live_ptr, dst_free_flag);
		}
	}
}

void GuiSlider::mouseEnter (const juce::MouseEvent &e)
{
	juce::Slider::mouseEnter (e);
	for (SliderListener *listener_ptr : _listener_list)
	{
		listener_ptr->slider_mouse_entered (_param_id);
	}
}

void GuiSlider::mouseExit (const juce::MouseEvent &e)
{
	juce::Slider::mouseExit (e);
	for (SliderListener *listener_ptr : _listener_list)
	{
		listener_ptr->slider_mouse_exited (_param_id);
	}
	// The section's name label goes back from the value to the name.
	if (onDragEnd)
	{
		onDragEnd ();
	}
}

void GuiSlider::mouseDown (const juce::MouseEvent &e)
{
	GuiInterface *gui_ptr = find_gui_interface ();
	if (gui_ptr == nullptr)
	{
		return;
	}
	if (e.mods.isRightButtonDown ())
	{
		show_context_menu (gui_ptr->use_dsp_interface ());
		return;
	}
	// The flag is set before the base press so that the value jump from snapping to the pointer
	// does not select through valueChanged; select then runs once, below.
	_press_flag = true;
	juce::Slider::mouseDown (e);
	// A rotary drag opens one host gesture and hides the pointer. The flag stops a second press
	// from opening another gesture before the release.
	if (isRotary () && ! _rotary_drag_flag)
	{
		gui_ptr->use_dsp_interface ().begin_gesture (_param_id);
		_rotary_drag_flag = true;
		_drag_start = e.getScreenPosition ().toFloat ();
		setMouseCursor (juce::MouseCursor::NoCursor);
	}
	select ();
}

void GuiSlider::mouseUp (const juce::MouseEvent &e)
{
	juce::Slider::mouseUp (e);
	if (! e.mods.isRightButtonDown ())
	{
		_press_flag = false;
	}
	if (! isRotary () || e.mods.isRightButtonDown () || ! _rotary_drag_flag)
	{
		return;
	}
	// Only a drag that began here ends here: a release without its press
	// neither ends a gesture nor moves the pointer.
	_rotary_drag_flag = false;
	if (GuiInterface *gui_ptr = find_gui_interface ())
	{
		gui_ptr->use_dsp_interface ().end_gesture (_param_id);
	}
	setMouseCursor (juce::MouseCursor::ParentCursor);
	juce::Desktop::getInstance ().getMainMouseSource ().setScreenPosition (_drag_start);
}

void GuiSlider::visibilityChanged ()
{
	if (on_visibility_changed)
	{
		on_visibility_changed ();
	}
}

bool GuiSlider::hitTest (int x, int y)
{
	if (! isRotary ())
	{
		return true;
	}
	const float w = float (getWidth ());
	const float h = float (getHeight ());
	juce::Path ellipse;
	// Rotary sliders take hits only inside the ellipse that fills the middle half of each side: a
	// 100 by 100 knob answers within about 25 pixels of its centre, with one pixel of tolerance.
	ellipse.addEllipse (0.25f * w, 0.25f * h, 0.5f * w, 0.5f * h);
	return ellipse.contains (float (x), float (y), 1.0f);
}

void GuiSlider::valueChanged ()
{
	repaint ();
	// Selecting lays out every meter and walks the parents: a press selects
	// for its whole drag, and a slider already selected only shows its value.
	const bool shown_flag = show_value_if_selected ();
	if (! shown_flag && ! _press_flag && ! isMouseButtonDown ())
	{
		select ();
	}
}

juce::String GuiSlider::getTextFromValue (double val)
{
	const auto it = _param_map.find (_param_id);
	if (it == _param_map.end () || it->second.desc_ptr == nullptr)
	{
		return juce::String (val);
	}
	// The cutoff parameter is shown as a note name while the editor is in note display.
	if (it->second.id == ParamIds::dsp_id (CindraveDesc::Param_CUTOFF))
	{
		const GuiInterface *gui_ptr = find_gui_interface ();
		if (gui_ptr != nullptr && gui_ptr->use_gui ().is_note_display ())
		{
			return make_note_name (val);
		}
	}
	const ParamDescInterface &desc = *it->second.desc_ptr;
	return DescText::value (desc, val) + " " + juce::String::fromUTF8 (desc.get_unit (DescText::max_len).c_str ());
}

double GuiSlider::getValueFromText (const juce::String &text)
{
	const ParamDescInterface *desc_ptr = find_desc ();
	if (desc_ptr == nullptr)
	{
		return juce::Slider::getValueFromText (text);
	}
	double val = getValue ();
	// Parsing starts from the current value; text that fails to parse, or reads as infinite or
	// NaN, gives back that current value.
	if (! desc_ptr->conv_str_to_nat (val, text.trim ().toRawUTF8 ()) || ! std::isfinite (val))
	{
		return getValue ();
	}
	// A readable value outside the range is clamped: with a range of 20 to 20000, text read as
	// 30000 gives 20000.
	return std::clamp (val, desc_ptr->get_nat_min (), desc_ptr->get_nat_max ());
}

double GuiSlider::proportionOfLengthToValue (double proportion)
{
	const ParamDescInterface *desc_ptr = find_desc ();
	if (desc_ptr == nullptr)
	{
		return proportion;
	}
	// The slider's position is the description's normalised value, which the description turns
	// into native units.
	return desc_ptr->conv_nrm_to_nat (proportion);
}

double GuiSlider::valueToProportionOfLength (double val)
{
	const ParamDescInterface *desc_ptr = find_desc ();
	if (desc_ptr == nullptr)
	{
		return val;
	}
	// Values are clamped first so that the conversion only sees values inside the description's
	// range.
	val = std::min (val, desc_ptr->get_nat_max ());
	val = std::max (val, desc_ptr->get_nat_min ());
	return desc_ptr->conv_nat_to_nrm (val);
}

double GuiSlider::snapValue (double attempted_val, juce::Slider::DragMode drag_mode)
{
	juce::ignoreUnused (drag_mode);
	return attempted_val;
}

const ParamDescInterface *GuiSlider::find_desc () const noexcept
{
	const auto it = _param_map.find (_param_id);
	return (it != _param_map.end ()) ? it->second.desc_ptr : nullptr;
}

GuiInterface *GuiSlider::find_gui_interface () const
{
	return findParentComponentOfClass<GuiInterface> ();
}

CindraveGui *GuiSlider::find_frame ()
{
	// The lookup runs again whenever the kept frame has been deleted or was never found.
	if (_frame_sptr == nullptr)
	{
		_frame_sptr = findParentComponentOfClass<CindraveGui> ();
	}
	return _frame_sptr.getComponent ();
}

void GuiSlider::show_context_menu (DspInterface &dsp)
{
	// The callback shares the content, so the snapshots behind the numbering outlive this call;
	// the safe pointer drops the choice if the slider is deleted first.
	auto content_sptr = std::make_shared<MenuContent> (build_context_menu (dsp));
	juce::Component::SafePointer<GuiSlider> slider_sptr (this);
	content_sptr->menu.showMenuAsync (MenuOptions::at_pointer (*this),
	                                  [slider_sptr, content_sptr] (int result)
	                                  {
		                                  if (slider_sptr != nullptr)
		                                  {
			                                  slider_sptr->handle_context_menu (result, *content_sptr);
		                                  }
	                                  });
}

void GuiSlider::disconnect_modulations (DspInterface &dsp, const std::vector<ModulationConnection> &cnx_list)
{
	for (const auto &cnx : cnx_list)
	{
		// Each snapshot entry is looked up by source and destination, so connections removed since
		// the menu was built are skipped.
		if (ModulationConnection *live_ptr = dsp.find_modulation_connection (cnx.src_id, cnx.dst_id))
		{
			dsp.disconnect_modulation (*live_ptr);
		}
	}
}

void GuiSlider::disconnect_macros (DspInterface &dsp, const std::vector<MacroConnection> &cnx_list)
{
	for (const auto &cnx : cnx_list)
	{
		if (MacroConnection *live_ptr = dsp.find_macro_connection (cnx.src_id, cnx.dst_id))
		{
			dsp.disconnect_macro (*live_ptr);
		}
	}
}
