/*
 * A GuiPart for one modulator slot, named by its base id. A waveform type selector decides which
 * of three sub-pages (LFO, ADSR, envelope follower) is visible, and the current page answers the
 * depth, output range and viewer queries. It also shows a name and an editable value for the
 * slider given to show_control_value. Text typed into the value label is parsed (as beats when the
 * tempo flag is set, otherwise in native units), clamped, shown again in normal form and sent to
 * the engine. The select button hands that slider to the editor frame. A timer repaints when the
 * shown texts change, and the tempo is followed through a control listener.
 */
#include "gui/modulation/ModulationParamSection.h"

#include "gui/DescText.h"
#include "gui/GuiLayout.h"
#include "gui/controls/ComboSelector.h"
#include "gui/controls/GuiSlider.h"
#include "gui/frame/CindraveGui.h"
#include "gui/modulation/AdsrParamSection.h"
#include "gui/modulation/EfParamSection.h"
#include "gui/modulation/LfoParamSection.h"
#include "gui/resources/GuiShared.h"
#include "gui/resources/ResourceIds.h"
#include "gui/resources/ResourceTable.h"
#include "gui/resources/SharedColours.h"
#include "host/DspInterface.h"
#include "host/GuiInterface.h"

#include "engine/desc/LfoModuleDesc.h"
#include "engine/desc/ParamIds.h"
#include "engine/graph/Value.h"
#include "engine/param/ParamDescInterface.h"
#include "engine/param/ParamText.h"

#include <algorithm>
#include <cmath>

namespace
{

// txt_0 in read_beats is sized one larger than this width.
constexpr int _page_beat_text_width = 5;
// The height at the design width; resized scales it with the section.
constexpr float _page_label_font_height = 15;

// Wide enough for the longest name ("Env Follower") before the arrow.
const juce::Rectangle<int> _type_selector_rect{ 29, 259, 98, 15 };
// These rectangles are in design coordinates; resized maps them through GuiLayout::place.
const juce::Rectangle<int> _page_name_rect{ 29, 508, 150, 15 };
const juce::Rectangle<int> _page_value_rect{ 180, 508, 70, 15 };
const juce::Rectangle<int> _select_rect{ 256, 506, 46, 17 };

// A waveform type from an engine value; what no type is shows the LFO page.
int to_type (double val)
{
	// Infinite or NaN values give 0; others are clamped and truncated, so 2.7 gives 2, -1 gives 0,
	// and anything past the last waveform gives the last.
	if (! std::isfinite (val))
	{
		return 0;
	}
	return int (std::clamp (val, 0.0, double (LfoModuleDesc::Waveform_NBR_ELT - 1)));
}

} // namespace

// Delegates with the tab slider's parameter id as the base id.
ModulationParamSection::ModulationParamSection (const ParamMap &param_map, const GuiSlider &tab_slider)
: ModulationParamSection (param_map, tab_slider.get_param_id ())
{
}

ModulationParamSection::ModulationParamSection (const ParamMap &param_map, int base_id)
: GuiPart (param_map, "Mod Section " + juce::String (base_id))
, _base_id (base_id)
{
	// The tempo starts at the tempo parameter's default value; without that parameter it keeps its
	// initial value.
	const auto tempo_it = param_map.find (ParamIds::_tempo);
	if (tempo_it != param_map.end ())
	{
		_tempo = tempo_it->second.def_val;
	}
	// The timer runs from construction on.
	startTimerHz (_rate_hz);

	const juce::Font font = Fonts::get_instance ().get_font (0).withHeight (_page_label_font_height);
	const juce::Colour amber (SharedColours::_amber_text);

	_value_label.setLookAndFeel (get_default_look_and_feel ());
	_value_label.setFont (font);
	_value_label.setJustificationType (juce::Justification::centredRight);
	_value_label.setColour (juce::Label::textColourId, amber);
	_value_label.setColour (juce::Label::textWhenEditingColourId, juce::Colours::white);
	_value_label.setColour (juce::Label::backgroundWhenEditingColourId, juce::Colour (SharedColours::_edit_background));
	_value_label.setColour (juce::Label::outlineWhenEditingColourId, juce::Colour (0x00ffffff));
	// JUCE's flags: edit on a single click, edit on a double click, and discard changes when focus
	// is lost, so only a committed edit reaches labelTextChanged.
	_value_label.setEditable (true, true, true);
	_value_label.setAlwaysOnTop (true);
	_value_label.addListener (this);
	addAndMakeVisible (_value_label);

	_name_label.setLookAndFeel (get_default_look_and_feel ());
	_name_label.setFont (font);
	_name_label.setJustificationType (juce::Justification::centredLeft);
	_name_label.setColour (juce::Label::textColourId, amber);
	_name_label.setEditable (false, false, false);
	addAndMakeVisible (_name_label);

	const juce::Image select_img = ResourceTable::get_picture (ResourceIds::_mod_page_select);
	const juce::Colour none = juce::Colours::transparentBlack;
	// The same image is used in every button state, with no overlay colour.
	_select_button.setImages (false, true, true, select_img, 1.0f, none, select_img, 1.0f, none, select_img, 1.0f,
	                          none);
	_select_button.addListener (this);
	_select_button.setAlwaysOnTop (true);
	addAndMakeVisible (_select_button);

	// The selector is bound to this slot's waveform parameter.
	const int type_id = ParamIds::mod_entry_id (base_id, LfoModuleDesc::Param_WAVEFORM);
	_type_selector_uptr = std::make_unique<ComboSelector> (param_map, type_id, true);
	_type_selector_uptr->setColour (ComboSelector::backgroundColourId, juce::Colour (0x00ffffff));
	_type_selector_uptr->setColour (ComboSelector::textColourId, amber);
	_type_selector_uptr->setColour (ComboSelector::arrowColourId, amber);
	add_part (*_type_selector_uptr, true);

	_lfo_page_uptr = std::make_unique<LfoParamSection> (param_map, base_id);
	_adsr_page_uptr = std::make_unique<AdsrParamSection> (param_map, base_id);
	_ef_page_uptr = std::make_unique<EfParamSection> (param_map, base_id);
	add_part (*_lfo_page_uptr, true);
	add_part (*_adsr_page_uptr, false);
	add_part (*_ef_page_uptr, false);
	// The LFO page is current until a type value arrives.
	_current_page_ptr = _lfo_page_uptr.get ();

	// Type and tempo changes arrive through control_changed.
	add_control_listener (*this, type_id);
	add_control_listener (*this, ParamIds::_tempo);
}

ModulationParamSection::~ModulationParamSection ()
{
	stopTimer ();
	// Listeners are removed and the look-and-feel is cleared while every member is still alive.
	_value_label.removeListener (this);
	_select_button.removeListener (this);
	_value_label.setLookAndFeel (nullptr);
	_name_label.setLookAndFeel (nullptr);
	// The current page pointer is cleared before the pages it points into are deleted.
	_current_page_ptr = nullptr;
	_lfo_page_uptr.reset ();
	_adsr_page_uptr.reset ();
	_ef_page_uptr.reset ();
	_type_selector_uptr.reset ();
}

void ModulationParamSection::show_page_for_type (int type)
{
	_type_selector_uptr->set_selected_silently (type);
	GuiPart *page_ptr = _lfo_page_uptr.get ();
	if (type == LfoModuleDesc::Waveform_ADSR)
	{
		page_ptr = _adsr_page_uptr.get ();
	}
	else if (type == LfoModuleDesc::Waveform_ENV_FOLLOWER)
	{
		page_ptr = _ef_page_uptr.get ();
	}
	else
	{
		// Every type other than ADSR and envelope follower shows the LFO page with that waveform.
		_lfo_page_uptr->set_waveform (type);
	}
	for (GuiPart *other_ptr :
	     { static_cast<GuiPart *> (_lfo_page_uptr.get ()), static_cast<GuiPart *> (_adsr_page_uptr.get ()),
	       static_cast<GuiPart *> (_ef_page_uptr.get ()) })
	{
		// Only the chosen page is visible.
		other_ptr->setVisible (other_ptr == page_ptr);
	}
	_current_page_ptr = page_ptr;
	use_current_param ().refresh_viewer ();
	repaint ();
}

void ModulationParamSection::refresh_page ()
{
	const GuiInterface *gui_ptr = get_gui_interface ();
	if (gui_ptr == nullptr)
	{
		return;
	}
	const auto &value_map = gui_ptr->use_dsp_interface ().use_value_map ();
	const auto it = value_map.find (ParamIds::mod_entry_id (_base_id, LfoModuleDesc::Param_WAVEFORM));
	// A missing or null engine value leaves the current page as it is.
	if (it == value_map.end () || it->second == nullptr)
	{
		return;
	}
	show_page_for_type (to_type (it->second->get_val ()));
	use_current_param ().refresh_viewer ();
}

void ModulationParamSection::show_control_value (GuiSlider *slider_ptr, bool tempo_flag)
{
	// Stored even when null, which clears the target of the select button and label edits; the
	// labels keep their texts.
	_shown_sptr = slider_ptr;
	_tempo_flag = tempo_flag;
	if (slider_ptr == nullptr)
	{
		return;
	}
	juce::String name;
	const auto it = use_param_map ().find (slider_ptr->get_param_id ());
	if (it != use_param_map ().end () && it->second.desc_ptr != nullptr)
	{
		name = juce::String::fromUTF8 (it->second.desc_ptr->get_name (DescText::max_len).c_str ());
	}
	_name_label.setText (name, juce::dontSendNotification);
	// The value is shown in the slider's own text form.
	_value_label.setText (slider_ptr->getTextFromValue (slider_ptr->getValue ()), juce::dontSendNotification);
}

GuiPart &ModulationParamSection::use_current_page () const noexcept
{
	// Set in the constructor to the LFO page and only ever pointed at one of the three pages.
	return *_current_page_ptr;
}

double ModulationParamSection::get_depth () const
{
	return use_current_param ().get_depth ();
}

double ModulationParamSection::get_output_min () const
{
	return use_current_param ().get_output_min ();
}

double ModulationParamSection::get_output_max () const
{
	return use_current_param ().get_output_max ();
}

void ModulationParamSection::control_changed (int id, double val)
{
	// A tempo change only updates the stored tempo used for beat conversion.
	if (id == ParamIds::_tempo)
	{
		_tempo = val;
	}
	else if (id == _type_selector_uptr->get_param_id ())
	{
		show_page_for_type (to_type (val));
	}
	else
	{
		// Any other control refreshes the current page's viewer.
		use_current_param ().refresh_viewer ();
	}
}

void ModulationParamSection::set_animation_enabled (bool flag)
{
	// The base reaches the three sub-pages too.
	GuiPart::set_animation_enabled (flag);
	if (flag)
	{
		startTimerHz (_rate_hz);
	}
	else
	{
		stopTimer ();
	}
}

void ModulationParamSection::buttonClicked (juce::Button *button_ptr)
{
	if (button_ptr == &_select_button)
	{
		GuiSlider *slider_ptr = _shown_sptr.getComponent ();
		auto *frame_ptr = findParentComponentOfClass<CindraveGui> ();
		// Needs the shown slider alive, an editor frame above, this section visible and the
		// slider's id in the parameter map.
		if (slider_ptr != nullptr && frame_ptr != nullptr && isVisible () &&
		    use_param_map ().find (slider_ptr->get_param_id ()) != use_param_map ().end ())
		{
			frame_ptr->show_in_global_section (slider_ptr, _tempo_flag);
			frame_ptr->set_oscilloscope_param (slider_ptr->get_param_id ());
			frame_ptr->select_slider (slider_ptr);
		}
		// The viewer is refreshed whether or not the slider was handed on.
		use_current_param ().refresh_viewer ();
	}
	// The base also sees every click.
	GuiPart::buttonClicked (button_ptr);
}

void ModulationParamSection::paint_background (juce::Graphics &g)
{
	// The sub-pages make their own captions in their own layout.
	juce::ignoreUnused (g);
}

void ModulationParamSection::resized ()
{
	const int w = getWidth ();
	const int h = getHeight ();
	// Maps a design-space rectangle onto the section's current size.
	const auto place = [w, h] (const juce::Rectangle<int> &rect)
	{ return GuiLayout::place (rect, _design_w, _design_h, w, h); };

	for (GuiPart *page_ptr :
	     { static_cast<GuiPart *> (_lfo_page_uptr.get ()), static_cast<GuiPart *> (_adsr_page_uptr.get ()),
	       static_cast<GuiPart *> (_ef_page_uptr.get ()) })
	{
		// Every page covers the whole section, so switching pages needs no new layout.
		page_ptr->setBounds (getLocalBounds ());
	}
	_type_selector_uptr->setBounds (place (_type_selector_rect));
	_type_selector_uptr->setAlwaysOnTop (true);

	if (w > 0)
	{
		// The labels' texts grow with the section.
		const float font_height = _page_label_font_height * float (w) / float (_design_w);
		_name_label.setFont (_name_label.getFont ().withHeight (font_height));
		_value_label.setFont (_value_label.getFont ().withHeight (font_height));
	}
	_name_label.setBounds (place (_page_name_rect));
	_value_label.setBounds (place (_page_value_rect));
	_select_button.setBounds (place (_select_rect));
	// The base lays out its own parts last.
	GuiPart::resized ();
}

void ModulationParamSection::labelTextChanged (juce::Label *label_ptr)
{
	GuiSlider *slider_ptr = _shown_sptr.getComponent ();
	GuiInterface *gui_ptr = get_gui_interface ();
	if (label_ptr != &_value_label || slider_ptr == nullptr || gui_ptr == nullptr)
	{
		return;
	}
	const int id = slider_ptr->get_param_id ();
	const auto it = use_param_map ().find (id);
	// An id of -1, an id missing from the map or one without a descriptor is not edited.
	if (id == -1 || it == use_param_map ().end () || it->second.desc_ptr == nullptr)
	{
		return;
	}
	const ParamDescInterface &desc = *it->second.desc_ptr;
	const juce::String text = _value_label.getText ();

	double val = 0;
	DspInterface &dsp = gui_ptr->use_dsp_interface ();
	// Nothing read: the control stays as it is, and so does its text.
	const auto refuse = [this, slider_ptr] ()
	{ _value_label.setText (slider_ptr->getTextFromValue (slider_ptr->getValue ()), juce::dontSendNotification); };
	if (_tempo_flag)
	{
		if (! read_beats (text, desc, val))
		{
			refuse ();
			return;
		}
		// The beats go with the time, as the tempo slider writes them.
		dsp.set_param_silently (ParamIds::time_beat_id (id), val * _tempo / 60);
	}
	else if (! read_plain (text, desc, val))
	{
		refuse ();
		return;
	}
	// Sends the clamped native value for the slider's parameter.
	send_by_road (dsp, id, val);
}

void ModulationParamSection::timerCallback ()
{
	GuiSlider *slider_ptr = _shown_sptr.getComponent ();
	if (slider_ptr == nullptr)
	{
		return;
	}
	const juce::String value_text = slider_ptr->getTextFromValue (slider_ptr->getValue ());
	const juce::String label_text = _value_label.getText ();
	// Repaints only when the slider's text or the label's text differs from the last tick's.
	if (value_text != _last_value_text || label_text != _last_label_text)
	{
		_last_value_text = value_text;
		_last_label_text = label_text;
		repaint ();
	}
}

bool ModulationParamSection::read_beats (const juce::String &text, const ParamDescInterface &desc, double &val)
{
	// Starts true; parse_fraction clears it on failure.
	bool ok_flag = true;
	const double sec = parse_fraction (text.toRawUTF8 (), ok_flag, _tempo);
	if (! ok_flag || ! std::isfinite (sec))
	{
		return false;
	}
	// The seconds are clamped to the native range, and the label is rewritten as beats at the
	// current tempo.
	val = std::clamp (sec, desc.get_nat_min (), desc.get_nat_max ());
	char txt_0[_page_beat_text_width + 1];
	format_fraction (txt_0, val * _tempo / 60, _page_beat_text_width);
	_value_label.setText (juce::String::fromUTF8 (txt_0) + " beat", juce::dontSendNotification);
	return true;
}

bool ModulationParamSection::read_plain (const juce::String &text, const ParamDescInterface &desc, double &val)
{
	// Rejects text the descriptor cannot convert, and any non-finite result.
	if (! desc.conv_str_to_nat (val, text.toRawUTF8 ()) || ! std::isfinite (val))
	{
		return false;
	}
	val = std::clamp (val, desc.get_nat_min (), desc.get_nat_max ());
	// The typed text is replaced by the clamped value in its normal form with its unit.
	_value_label.setText (DescText::value (desc, val) + " " +
	                          juce::String::fromUTF8 (desc.get_unit (DescText::max_len).c_str ()),
	                      juce::dontSendNotification);
	return true;
}

ModulationParam &ModulationParamSection::use_current_param () const noexcept
{
	// Pages are told apart by pointer; any other pointer, null included, gives the LFO page.
	if (_current_page_ptr == _adsr_page_uptr.get ())
	{
		return *_adsr_page_uptr;
	}
	if (_current_page_ptr == _ef_page_uptr.get ())
	{
		return *_ef_page_uptr;
	}
	return *_lfo_page_uptr;
}
