/*
 * Shows the name and value of the editor's selected control above an oscilloscope, and takes a new
 * value typed into the value label. show_slider keeps the control through a SafePointer, so a
 * deleted control reads as null, and fills both labels. labelTextChanged reads the typed text as a
 * note, a beat count or a plain value, then sends the result through the host. The tempo for beat
 * counts follows the tempo parameter through control_changed. While animations are on, a 20 Hz
 * timer repaints when the name or value text has changed, and the oscilloscope runs.
 */
#include "gui/sections/GlobalSection.h"

#include "gui/DescText.h"
#include "gui/GuiLayout.h"
#include "gui/controls/GuiSlider.h"
#include "gui/displays/Oscilloscope.h"
#include "gui/frame/CindraveGui.h"
#include "gui/resources/Fonts.h"
#include "gui/resources/SharedColours.h"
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

// A note is looked for in the first 15 characters only. An octave above 11 is refused, the
// frequency is clamped to 40 to 10240, and a beat text holds 5 characters.
constexpr int _note_scan_len = 15;
constexpr int _max_octave = 11;
constexpr float _note_freq_min = 40;
constexpr float _note_freq_max = 10240;
constexpr int _beat_text_width = 5;

// The name (x 24 to 219) and the value (x 219 to 299) share one row, with the scope below it from
// y 52.
const juce::Rectangle<int> _name_rect{ 24, 35, 195, 17 };
const juce::Rectangle<int> _value_rect{ 219, 35, 80, 17 };
const juce::Rectangle<int> _scope_rect{ 24, 52, 275, 103 };

constexpr float _global_label_font_height = 15;

} // namespace

GlobalSection::GlobalSection (GuiInterface &gui, const ParamMap &param_map)
: GuiPart (param_map, "Global")
{
	// Without a tempo entry in the map, the tempo keeps its initial 120.
	const auto tempo_it = param_map.find (ParamIds::_tempo);
	if (tempo_it != param_map.end ())
	{
		_tempo = tempo_it->second.def_val;
	}

	const Fonts &fonts = Fonts::get_instance ();
	addAndMakeVisible (_value_label);
	_value_label.setFont (fonts.get_font (0).withHeight (_global_label_font_height));
	_value_label.setJustificationType (juce::Justification::centredRight);
	_value_label.setColour (juce::Label::textColourId, juce::Colour (SharedColours::_amber_text));
	_value_label.setColour (juce::Label::backgroundWhenEditingColourId, juce::Colour (SharedColours::_edit_background));
	_value_label.setColour (juce::Label::outlineWhenEditingColourId, juce::Colour (0x00ffffff));
	// Editing starts on a single or double click, and losing focus discards the typed text.
	_value_label.setEditable (true, true, true);
	_value_label.addListener (this);

	addAndMakeVisible (_name_label);
	_name_label.setFont (fonts.get_font (2).withHeight (_global_label_font_height));
	_name_label.setJustificationType (juce::Justification::centredLeft);
	_name_label.setColour (juce::Label::textColourId, juce::Colour (SharedColours::_amber_text));
	_name_label.setEditable (false, false, false);

	// The tempo reaches control_changed through this listener.
	add_control_listener (*this, ParamIds::_tempo);

	_scope_uptr = std::make_unique<Oscilloscope> (param_map, gui.use_dsp_interface ().use_value_map ());
	addAndMakeVisible (*_scope_uptr);
}

GlobalSection::~GlobalSection ()
{
	// The timer stops before the members it reads are destroyed.
	stopTimer ();
	_value_label.removeListener (this);
}

void GlobalSection::show_slider (GuiSlider *slider_ptr, bool tempo_flag)
{
	// For a null control the labels keep their old text.
	_shown_sptr = slider_ptr;
	_tempo_flag = tempo_flag;
	_shown_name.clear ();
	if (slider_ptr == nullptr)
	{
		return;
	}
	const auto it = use_param_map ().find (slider_ptr->get_param_id ());
	if (it != use_param_map ().end () && it->second.desc_ptr != nullptr)
	{
		_shown_name = juce::String::fromUTF8 (it->second.desc_ptr->get_name (DescText::max_len).c_str ());
	}
	_name_label.setText (_shown_name, juce::dontSendNotification);
	_value_label.setText (slider_ptr->getTextFromValue (slider_ptr->getValue ()), juce::dontSendNotification);
}

GuiSlider *GlobalSection::get_shown_slider () const noexcept
{
	return _shown_sptr.getComponent ();
}

void GlobalSection::set_oscilloscope_param (int id)
{
	_scope_uptr->set_param (id);
}

// Text committed in any other label, or with no shown control or no GUI interface, is ignored.
void GlobalSection::labelTextChanged (juce::Label *label_ptr)
{
	GuiSlider *slider_ptr = _shown_sptr.getComponent ();
	GuiInterface *gui_ptr = get_gui_interface ();
	if (label_ptr != &_value_label || slider_ptr == nullptr || gui_ptr == nullptr)
	{
		return;
	}
	const int id = slider_ptr->get_param_id ();
	const auto it = use_param_map ().find (id);
	if (it == use_param_map ().end () || it->second.desc_ptr == nullptr)
	{
		return;
	}
	const ParamDescInterface &desc = *it->second.desc_ptr;
	const juce::String text = _value_label.getText ();

	double val = 0;
	bool send_flag = false;
	// The note reading comes first: with note display on, the cutoff reads a note even when
	// tempo_flag is set.
	if (gui_ptr->use_gui ().is_note_display () && id == ParamIds::dsp_id (CindraveDesc::Param_CUTOFF))
	{
		send_flag = read_note (text, val);
	}
	else if (_tempo_flag)
	{
		send_flag = read_beats (text, desc, val);
	}
	else
	{
		send_flag = read_plain (text, desc, val);
	}
	if (send_flag)
	{
		gui_ptr->use_dsp_interface ().set_param_via_host (id, val);
	}
	else
	{
		// Nothing read: the control stays as it is, and so does its text.
		_value_label.setText (slider_ptr->getTextFromValue (slider_ptr->getValue ()), juce::dontSendNotification);
	}
}

// The first note letter among the first characters, raised by a "#"
// anywhere among them, and the number that starts at the first digit.
bool GlobalSection::read_note (const juce::String &text, double &val)
{
	// Example: "a#4" gives A = 9, sharp, octave 4, so note 9 + 1 + 48 = 58. The first digit run is
	// read whole and later digits are skipped. "C123" caps at 12 (12, then min(123, 12)) and is
	// refused.
	int semitone = -1;
	bool sharp_flag = false;
	int octave = -1;
	const int len = std::min (text.length (), _note_scan_len);
	for (int pos = 0; pos < len; ++pos)
	{
		const juce::juce_wchar c = juce::CharacterFunctions::toUpperCase (text[pos]);
		if (semitone < 0 && c >= 'A' && c <= 'G')
		{
			static constexpr int semitone_arr[] = { 9, 11, 0, 2, 4, 5, 7 };
			semitone = semitone_arr[c - 'A'];
		}
		else if (c == '#')
		{
			sharp_flag = true;
		}
		else if (octave < 0 && juce::CharacterFunctions::isDigit (c))
		{
			octave = 0;
			for (int dig_pos = pos; dig_pos < text.length () && juce::CharacterFunctions::isDigit (text[dig_pos]);
			     ++dig_pos)
			{
				octave = std::min (octave * 10 + int (text[dig_pos] - '0'), _max_octave + 1);
			}
		}
	}
	if (semitone < 0 || octave < 0 || octave > _max_octave)
	{
		return false;
	}
	const int note = semitone + (sharp_flag ? 1 : 0) + 12 * octave;
	const auto freq = float (note_to_freq (double (note)));
	val = double (std::clamp (freq, _note_freq_min, _note_freq_max));
	// Besides returning the value, the shown slider is moved asynchronously.
	if (GuiSlider *slider_ptr = _shown_sptr.getComponent ())
	{
		slider_ptr->setValue (val, juce::sendNotificationAsync);
	}
	return true;
}

bool GlobalSection::read_beats (const juce::String &text, const ParamDescInterface &desc, double &val)
{
	// A zero, negative or NaN tempo fails this test.
	if (! (_tempo > 0))
	{
		return false;
	}
	bool ok_flag = true;
	const double sec = parse_fraction (text.toRawUTF8 (), ok_flag, _tempo);
	if (! ok_flag || ! std::isfinite (sec))
	{
		return false;
	}
	// Seconds are clamped to the control's native range, then shown back in beats. At tempo 120,
	// 0.5 s gives 0.5 * 120 / 60 = 1 beat.
	val = std::clamp (sec, desc.get_nat_min (), desc.get_nat_max ());
	char txt_0[_beat_text_width + 1];
	format_fraction (txt_0, val * _tempo / 60, _beat_text_width);
	_value_label.setText (juce::String::fromUTF8 (txt_0) + " beat", juce::dontSendNotification);
	if (GuiSlider *slider_ptr = _shown_sptr.getComponent ())
	{
		slider_ptr->setValue (val, juce::sendNotificationAsync);
	}
	return true;
}

bool GlobalSection::read_plain (const juce::String &text, const ParamDescInterface &desc, double &val)
{
	// Text that does not read as a value of the control sends nothing (a
	// failed reading may still have set val, to the minimum).
	if (! desc.conv_str_to_nat (val, text.toRawUTF8 ()) || ! std::isfinite (val))
	{
		return false;
	}
	// An out-of-range value is clamped rather than refused.
	val = std::clamp (val, desc.get_nat_min (), desc.get_nat_max ());
	_value_label.setText (DescText::value (desc, val) + " " +
	                          juce::String::fromUTF8 (desc.get_unit (DescText::max_len).c_str ()),
	                      juce::dontSendNotification);
	return true;
}

// The scope and the change watch start and stop together.
void GlobalSection::set_animation_enabled (bool flag)
{
	_scope_uptr->set_running (flag);
	if (flag)
	{
		startTimerHz (_watch_hz);
	}
	else
	{
		stopTimer ();
	}
}

void GlobalSection::control_changed (int id, double val)
{
	// Only the tempo matters here: it is the beat reading's reference.
	if (id == ParamIds::_tempo)
	{
		_tempo = val;
	}
}

void GlobalSection::paint_background (juce::Graphics &g)
{
	juce::ignoreUnused (g);
}

// Draws nothing: the labels and the scope are child components.
void GlobalSection::paint (juce::Graphics &g)
{
	juce::ignoreUnused (g);
}

void GlobalSection::resized ()
{
	const int w = getWidth ();
	const int h = getHeight ();
	_name_label.setBounds (GuiLayout::place (_name_rect, _design_w, _design_h, w, h));
	_value_label.setBounds (GuiLayout::place (_value_rect, _design_w, _design_h, w, h));
	_scope_uptr->setBounds (GuiLayout::place (_scope_rect, _design_w, _design_h, w, h));
	GuiPart::resized ();
}

// Repaints only when the name or the value text differs from what the last tick saw.
void GlobalSection::timerCallback ()
{
	const juce::String value_text = _value_label.getText ();
	if (_shown_name != _last_name || value_text != _last_value_text)
	{
		_last_value_text = value_text;
		_last_name = _shown_name;
		repaint ();
	}
}
