/*
 * Creates the four macro knobs once, each bound to its macro value id, and places them by scaling
 * design positions. Every background paint rebuilds one name label per knob. A label reads its
 * text from the patch info under the knob's key and writes user edits back there. Each knob's
 * hooks point at its label: while the knob turns, the label shows the knob's value; when a drag
 * ends, the label shows the name again; and it follows the knob's visibility. Labels are removed
 * only after those hooks are cleared.
 */
#include "gui/macro/MacrosSection.h"

#include "gui/GuiLayout.h"
#include "gui/macro/MacroKnob.h"
#include "gui/resources/Fonts.h"
#include "gui/resources/GuiShared.h"
#include "gui/resources/SharedColours.h"
#include "host/DspInterface.h"
#include "host/GuiInterface.h"

#include "engine/param/ParamDescInterface.h"

namespace
{

// Knobs 1 to 4 in the 336 x 302 design; they overlap.
constexpr std::array<juce::Point<int>, ParamIds::_nbr_macro> _knob_pos_arr{
	{ { 2, -35 }, { 141, -35 }, { 2, 107 }, { 141, 107 } }
};

// The knobs' sweep: a little past the other sliders' 1.25 pi ... 2.75 pi.
constexpr float _rotary_start = 3.9584069f;
constexpr float _rotary_end = 8.6770792f;

// Handed to get_name to build each knob's metadata key.
constexpr int _key_len = 10;
constexpr int _name_font_index = 0;
constexpr float _name_font_height = 16.0f;
constexpr juce::uint32 _macro_name_colour = 0x99000000;
// How far above the knob's bottom its name sits.
constexpr int _name_lift = 40;

} // namespace

MacrosSection::MacrosSection (const ParamMap &param_map)
: GuiPart (param_map, "macros_section")
{
	for (int k = 0; k < ParamIds::_nbr_macro; ++k)
	{
		// Knob k is bound to macro_val_id (k) and coloured from the shared macro colours at index
		// k.
		auto knob_uptr = std::make_unique<MacroKnob> (param_map, ParamIds::macro_val_id (k));
		MacroKnob &knob = *knob_uptr;
		knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
		knob.setLookAndFeel (get_macro_look_and_feel ());
		knob.setRotaryParameters (_rotary_start, _rotary_end, true);
		knob.setColour (juce::Slider::backgroundColourId,
		                juce::Colour (SharedColours::_macro_colour_arr[std::size_t (k)]));
		add_slider (knob, true);
		_knob_arr[std::size_t (k)] = std::move (knob_uptr);
	}
}

MacrosSection::~MacrosSection ()
{
	// The knobs' hooks capture the labels, so the labels go first.
	delete_name_labels ();
	for (auto &knob_uptr : _knob_arr)
	{
		// Resetting the look-and-feel means no knob is destroyed while still referring to it.
		knob_uptr->setLookAndFeel (nullptr);
	}
}

juce::String MacrosSection::make_name_key (int k) const
{
	const ParamDescInterface *desc_ptr = use_knob (k).find_desc ();
	if (desc_ptr == nullptr)
	{
		// Without a description the key falls back to "Macro k+1", for example "Macro 1" for k =
		// 0.
		return "Macro " + juce::String (k + 1);
	}
	return juce::String::fromUTF8 (desc_ptr->get_name (_key_len).c_str ());
}

void MacrosSection::paint_background (juce::Graphics &g)
{
	GuiPart::paint_background (g);
	// Labels are rebuilt from the knobs' bounds at each paint, and the old ones are deleted first,
	// so the list always holds exactly four after a paint.
	delete_name_labels ();
	for (int k = 0; k < ParamIds::_nbr_macro; ++k)
	{
		make_name_label (k);
	}
}

void MacrosSection::refresh_from_dsp ()
{
	// Before the first background paint there are no labels, and this does nothing.
	if (int (_label_list.size ()) != ParamIds::_nbr_macro)
	{
		return;
	}
	for (int k = 0; k < ParamIds::_nbr_macro; ++k)
	{
		// The text is looked up under "Macro n", and the key itself shows when nothing is stored.
		_label_list[std::size_t (k)]->setText (find_name ("Macro " + juce::String (k + 1)), juce::dontSendNotification);
	}
}

void MacrosSection::resized ()
{
	const int w = getWidth ();
	const int h = getHeight ();
	const int knob_w = GuiLayout::scale (w, _knob_side, _design_w);
	const int knob_h = GuiLayout::scale (h, _knob_side, _design_h);
	for (int k = 0; k < ParamIds::_nbr_macro; ++k)
	{
		const juce::Point<int> pos = _knob_pos_arr[std::size_t (k)];
		use_knob (k).setBounds (GuiLayout::scale (w, pos.x, _design_w), GuiLayout::scale (h, pos.y, _design_h), knob_w,
		                        knob_h);
	}
	GuiPart::resized ();
}

void MacrosSection::labelTextChanged (juce::Label *label_ptr)
{
	if (label_ptr == nullptr)
	{
		return;
	}
	const juce::String key = label_ptr->getName ();
	const juce::String text = label_ptr->getText ();
	GuiInterface *gui_ptr = get_gui_interface ();
	if (text.isEmpty () || gui_ptr == nullptr)
	{
		// An empty name is no name: the stored one stays, and shows again.
		label_ptr->setText (find_name (key), juce::dontSendNotification);
		return;
	}
	// The name is stored under the label's name, which is the knob's key, and the patch is marked
	// modified.
	gui_ptr->use_dsp_interface ().set_patch_info (key, text);
	gui_ptr->set_patch_modified (true);
}

juce::String MacrosSection::find_name (const juce::String &key) const
{
	GuiInterface *gui_ptr = get_gui_interface ();
	if (gui_ptr == nullptr)
	{
		return key;
	}
	const juce::String name = gui_ptr->use_dsp_interface ().get_patch_info (key);
	return name.isEmpty () ? key : name;
}

void MacrosSection::make_name_label (int k)
{
	MacroKnob &knob = use_knob (k);
	const juce::String key = make_name_key (k);
	// The font scales with the width against the 336 design: at 672 wide, 16 becomes 32.
	const float scale = float (getWidth ()) / float (_design_w);
	const juce::Font font = Fonts::get_instance ().get_font (_name_font_index).withHeight (_name_font_height * scale);

	auto label_uptr = std::make_unique<juce::Label> (key, find_name (key));
	juce::Label &label = *label_uptr;
	label.setFont (font);
	label.setColour (juce::Label::textColourId, juce::Colour (_macro_name_colour));
	label.setColour (juce::Label::backgroundWhenEditingColourId, juce::Colour (SharedColours::_edit_background));
	label.setColour (juce::Label::outlineWhenEditingColourId, juce::Colour (0x00ffffff));
	label.setJustificationType (juce::Justification::centred);
	// Editing starts on a single or a double click; losing focus discards the edit.
	label.setEditable (true, true, true);
	// Focus would move to a name label brought forward and end an edit
	// going on elsewhere.
	label.setWantsKeyboardFocus (false);

	// The label is half the knob's width and centred on it: a knob at x = 2 and 195 wide gives
	// label_w 97 and label_x 2 - (97 - 195) / 2 = 51.
	const int label_w = knob.getWidth () / 2;
	int label_h = int (font.getHeight ());
	// A name wider than the knob gets two lines: a height of 16 becomes 32.
	if (float (knob.getWidth ()) < font.getStringWidthFloat (label.getText ()))
	{
		label_h *= 2;
	}
	const int label_x = knob.getX () - (label_w - knob.getWidth ()) / 2;
	// The label's top sits a quarter of its height plus _name_lift above the knob's bottom.
	const int label_y = knob.getY () + knob.getHeight () - label_h / 4 - _name_lift;
	label.setBounds (label_x, label_y, label_w, label_h);
	label.addListener (this);
	addAndMakeVisible (label);
	label.setVisible (knob.isVisible ());

	juce::Label *label_ptr = &label;
	juce::Component::SafePointer<MacroKnob> knob_sptr (&knob);
	// label_ptr is a raw pointer; it stays valid because delete_name_labels clears this hook
	// before the label goes.
	knob.onValueChange = [knob_sptr, label_ptr]
	{
		if (MacroKnob *knob_ptr = knob_sptr.getComponent ())
		{
			label_ptr->setText (knob_ptr->getTextFromValue (knob_ptr->getValue ()), juce::dontSendNotification);
		}
	};
	// When a drag ends, the label shows the stored name again instead of the value.
	knob.onDragEnd = [this, label_ptr, key] { label_ptr->setText (find_name (key), juce::dontSendNotification); };
	knob.on_visibility_changed = [knob_sptr, label_ptr]
	{
		if (MacroKnob *knob_ptr = knob_sptr.getComponent ())
		{
			label_ptr->setVisible (knob_ptr->isVisible ());
		}
	};
	_label_list.push_back (std::move (label_uptr));
}

void MacrosSection::delete_name_labels ()
{
	// The knobs' hooks point at the labels: they go first.
	for (auto &knob_uptr : _knob_arr)
	{
		if (knob_uptr != nullptr)
		{
			knob_uptr->onValueChange = nullptr;
			knob_uptr->onDragEnd = nullptr;
			knob_uptr->on_visibility_changed = nullptr;
		}
	}
	for (auto &label_uptr : _label_list)
	{
		label_uptr->removeListener (this);
		// The label is taken off the component here and deleted by clear () below.
		removeChildComponent (label_uptr.get ());
	}
	_label_list.clear ();
}
