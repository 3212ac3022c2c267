/*
 * Draws the patch bar and sends its controls to the patch browser. The name comes from the DSP
 * interface of the enclosing GuiInterface at each paint, and the selector also repaints when the
 * browser reports a selection. The arrows step the browser's selection and load it, and the
 * save-image button asks the browser to save. A click on the bar itself toggles the browser. A
 * short note line under the name shows a timed or lasting note before a standing one, and a
 * one-shot timer clears the timed note.
 */
#include "gui/browser/PatchSelector.h"

#include "gui/GuiLayout.h"
#include "gui/resources/Fonts.h"
#include "gui/resources/ResourceIds.h"
#include "gui/resources/ResourceTable.h"
#include "gui/resources/SharedColours.h"
#include "host/DspInterface.h"
#include "host/GuiInterface.h"

#include <algorithm>

namespace
{

constexpr float _selector_font_height = 18;
constexpr float _note_font_height = 11;
constexpr juce::uint32 _note_colour = 0xff838383;
constexpr float _note_min_scale = 0.8f;
// Under the name, left of the save button, in the 242 × 47 design.
const juce::Rectangle<int> _note_rect{ 8, 31, 193, 15 };
constexpr int _text_band_h = 27;
constexpr int _arrow_w = 27;
constexpr int _arrow_h = 27;
constexpr int _browse_w = 35;
constexpr int _browse_h = 14;

// Images are not resized onto the button but scaled with it, keeping their proportions. The
// overlay colours are fully transparent, so each state shows its picture unchanged.
void set_images (juce::ImageButton &button, int normal_index, int over_index, int down_index)
{
	const juce::Colour none (0x00000000);
	button.setImages (false, true, true, ResourceTable::get_picture (normal_index), 1.0f, none,
	                  ResourceTable::get_picture (over_index), 1.0f, none, ResourceTable::get_picture (down_index),
	                  1.0f, none);
}

} // namespace

PatchSelector::PatchSelector (const ParamMap &param_map)
: GuiPart (param_map, "patch_selector")
{
	// The shared look is set here and reset to nullptr in the destructor, before the _look member
	// goes, so no component is left using it.
	setLookAndFeel (&_look.get ());
	set_images (_prev_button, ResourceIds::_prev_patch_normal, ResourceIds::_prev_patch_over,
	            ResourceIds::_prev_patch_down);
	set_images (_next_button, ResourceIds::_next_patch_normal, ResourceIds::_next_patch_over,
	            ResourceIds::_next_patch_down);
	set_images (_browse_button, ResourceIds::_save_patch_normal, ResourceIds::_save_patch_over,
	            ResourceIds::_save_patch_down);
	for (juce::ImageButton *button_ptr : { &_prev_button, &_next_button, &_browse_button })
	{
		button_ptr->addListener (this);
		addAndMakeVisible (*button_ptr);
	}
}

PatchSelector::~PatchSelector ()
{
	// Stops a pending note timer so it cannot fire during teardown.
	stopTimer ();
	for (juce::ImageButton *button_ptr : { &_prev_button, &_next_button, &_browse_button })
	{
		button_ptr->removeListener (this);
	}
	setLookAndFeel (nullptr);
}

void PatchSelector::set_patch_browser (PatchBrowser *browser_ptr)
{
	_browser_ptr = browser_ptr;
	if (_browser_ptr != nullptr)
	{
		_browser_ptr->set_patch_selected_listener (this);
	}
	repaint ();
}

// Without an enclosing GuiInterface the name part stays empty. For example, a name "Pad" that is
// modified gives "Pad*", an empty unmodified name gives "Default", and an empty modified name
// gives just "*".
juce::String PatchSelector::make_text ()
{
	juce::String text;
	if (auto *gui_ptr = findParentComponentOfClass<GuiInterface> ())
	{
		text = gui_ptr->use_dsp_interface ().get_patch_name ();
	}
	if (_modified_flag)
	{
		text += "*";
	}
	return text.isEmpty () ? juce::String ("Default") : text;
}

int PatchSelector::get_text_band () const noexcept
{
	return GuiLayout::scale (getHeight (), _text_band_h, _design_h);
}

void PatchSelector::show_note (const juce::String &text, int hold_ms)
{
	_note = text;
	// Any earlier hold is cancelled first, so a new note restarts its own time. A hold_ms of 0 or
	// an empty text leaves no timer running.
	stopTimer ();
	if (hold_ms > 0 && text.isNotEmpty ())
	{
		startTimer (hold_ms);
	}
	repaint ();
}

void PatchSelector::set_standing_note (const juce::String &text)
{
	_standing_note = text;
	repaint ();
}

void PatchSelector::timerCallback ()
{
	// Clearing through show_note also stops the timer, which makes the hold one-shot. The standing
	// note, if any, shows again.
	show_note ({});
}

juce::Rectangle<int> PatchSelector::get_note_area () const noexcept
{
	return GuiLayout::place (_note_rect, _design_w, _design_h, getWidth (), getHeight ());
}

void PatchSelector::patch_selected (const juce::File & /*file*/)
{
	repaint ();
}

void PatchSelector::paint (juce::Graphics &g)
{
	// The text is recorded as it is drawn, so get_shown_text reports what is on screen rather than
	// what make_text would give now.
	_shown_text = make_text ();
	g.setFont (Fonts::get_instance ().get_font (0).withHeight (_selector_font_height));
	g.setColour (juce::Colour (SharedColours::_amber_text));
	g.drawFittedText (_shown_text, 0, 0, getWidth (), get_text_band (), juce::Justification::centred, 1);
	// A timed or lasting note wins over the standing note, and nothing is drawn when both are
	// empty.
	const juce::String &note = get_note ();
	if (note.isNotEmpty ())
	{
		g.setFont (Fonts::get_instance ().get_font (0).withHeight (_note_font_height));
		g.setColour (juce::Colour (_note_colour));
		// A longer line is narrowed a little before it loses its end.
		g.drawFittedText (note, get_note_area (), juce::Justification::centredLeft, 1, _note_min_scale);
	}
}

void PatchSelector::resized ()
{
	const int w = getWidth ();
	const int h = getHeight ();
	// Both arrows are clamped so that together they never exceed the width. For example, at w = 40
	// with a scaled arrow of 27, prev gets 27 and next gets 13, on the right edge.
	const int arrow_w = std::min (w, GuiLayout::scale (w, _arrow_w, _design_w));
	const int arrow_h = GuiLayout::scale (h, _arrow_h, _design_h);
	_prev_button.setBounds (0, 1, arrow_w, arrow_h);
	const int next_w = std::min (w - arrow_w, GuiLayout::scale (w, _arrow_w, _design_w));
	_next_button.setBounds (w - next_w, 1, next_w, arrow_h);
	const int browse_w = GuiLayout::scale (w, _browse_w, _design_w);
	const int browse_h = GuiLayout::scale (h, _browse_h, _design_h);
	// The save button sits in the bottom-right corner, under the next arrow.
	_browse_button.setBounds (w - browse_w, h - browse_h, browse_w, browse_h);
	GuiPart::resized ();
}

void PatchSelector::mouseUp (const juce::MouseEvent &e)
{
	// Only mouse events aimed at the bar itself toggle the browser, and nothing happens before a
	// browser is set.
	if (_browser_ptr != nullptr && e.eventComponent == this)
	{
		_browser_ptr->setVisible (! _browser_ptr->isVisible ());
	}
}

void PatchSelector::buttonClicked (juce::Button *button_ptr)
{
	if (_browser_ptr != nullptr)
	{
		if (button_ptr == &_prev_button || button_ptr == &_next_button)
		{
			if (button_ptr == &_prev_button)
			{
				_browser_ptr->select_previous_patch ();
			}
			else
			{
				_browser_ptr->select_next_patch ();
			}
			// The step and the load both go through the browser's list, so the arrows work while
			// the browser is hidden. The repaint shows the new name.
			_browser_ptr->load_patch (_browser_ptr->get_selected_patch ());
			repaint ();
		}
		else if (button_ptr == &_browse_button)
		{
			_browser_ptr->save_current_patch ();
		}
	}
	// Every button is also passed to the base part, whether or not a browser is set.
	GuiPart::buttonClicked (button_ptr);
}
