/*
 * Builds the editing page for one macro's connection to a destination: a curve-type selector, a
 * CurveViewer tied to that selector, a two-value range slider and two axis labels. The page shows
 * the curve of the live connection from the macro to the current destination, or a default curve
 * when there is none. Changing the selector, clicking the viewer or moving the range slider
 * rebuilds the viewer's path and sends the connection, with the macro knob's value as its amount,
 * to the macro overlay, then marks the patch modified. Nothing is sent while no destination is
 * set. Child bounds are given in design coordinates and scaled to the current size when resized.
 */
#include "gui/macro/MacroParamSection.h"

#include "gui/GuiLayout.h"
#include "gui/macro/MacroSection.h"
#include "gui/macro/MacroSlider.h"
#include "gui/resources/Fonts.h"
#include "gui/resources/GuiShared.h"
#include "gui/resources/ResourceIds.h"
#include "gui/resources/ResourceTable.h"
#include "gui/resources/SharedColours.h"
#include "host/DspInterface.h"
#include "host/GuiInterface.h"

#include "engine/desc/ParamIds.h"

#include <algorithm>

namespace
{

// As wide as the modulator pages' type selector.
const juce::Rectangle<int> _selector_rect{ 29, 259, 98, 15 };
// These rectangles are in design coordinates and are scaled by GuiLayout::place in resized.
const juce::Rectangle<int> _macro_viewer_rect{ 50, 307, 226, 150 };
const juce::Rectangle<int> _macro_range_rect{ 42, 450, 242, 25 };
const juce::Rectangle<int> _x_label_rect{ 40, 305, 80, 20 };
const juce::Rectangle<int> _y_label_rect{ 234, 440, 45, 20 };

constexpr int _label_font_index = 1;
constexpr float _macro_label_font_height = 12.0f;

// The selector's own background is see-through.
constexpr juce::uint32 _selector_background = 0x00b4b4b4;

// Clamps the macro index into 0 to the macro count minus 1 so colour and picture lookups stay in
// bounds. For example, an index of -1 becomes 0.
std::size_t macro_index (int macro_id)
{
	const int k = ParamIds::macro_index_of (macro_id);
	return std::size_t (std::max (0, std::min (k, ParamIds::_nbr_macro - 1)));
}

} // namespace

MacroParamSection::MacroParamSection (const ParamMap &param_map, MacroSection &macro_overlay, MacroSlider &macro_slider)
: GuiPart (param_map, "Macro Section " + juce::String (macro_slider.get_param_id ()))
, _macro_id (macro_slider.get_param_id ())
, _colour (SharedColours::_macro_colour_arr[macro_index (_macro_id)])
, _curve_selector (param_map, ParamIds::macro_curve_id (ParamIds::macro_index_of (_macro_id)), false)
, _range_slider (param_map, ParamIds::macro_range_id (ParamIds::macro_index_of (_macro_id)))
, _macro_slider (macro_slider)
, _macro_overlay (macro_overlay)
{
	// Items drawn in the macro's colour over a transparent background.
	_curve_selector.setColour (ComboSelector::backgroundColourId, juce::Colour (_selector_background));
	_curve_selector.setColour (ComboSelector::textColourId, _colour);
	_curve_selector.setColour (ComboSelector::arrowColourId, _colour);
	_curve_selector.add_listener (this);
	add_part (_curve_selector, true);

	_viewer.set_background (ResourceTable::get_picture (ResourceIds::_macro_page_bg_arr[macro_index (_macro_id)]));
	_viewer.set_colour (_colour);
	// Tying the viewer to the selector means a click on the viewer cycles the selector's items.
	_viewer.set_combo_selector (&_curve_selector);
	_viewer.add_listener (this);
	addAndMakeVisible (_viewer);

	_range_slider.setSliderStyle (juce::Slider::TwoValueHorizontal);
	_range_slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
	// The range covers 0 to 1 with no rounding step and starts as the whole range. It is set
	// without notification so construction sends no connection.
	_range_slider.setRange (0.0, 1.0, 0.0);
	_range_slider.setMinValue (0.0, juce::dontSendNotification);
	_range_slider.setMaxValue (1.0, juce::dontSendNotification);
	_range_slider.setLookAndFeel (get_macro_look_and_feel ());
	_range_slider.setColour (juce::Slider::thumbColourId, _colour);
	_range_slider.setColour (juce::Slider::trackColourId, _colour);
	_range_slider.addListener (this);
	addAndMakeVisible (_range_slider);

	for (juce::Label *label_ptr : { &_x_label, &_y_label })
	{
		label_ptr->setFont (Fonts::get_instance ().get_font (_label_font_index).withHeight (_macro_label_font_height));
		label_ptr->setColour (juce::Label::textColourId, _colour.withMultipliedAlpha (0.5f));
		label_ptr->setJustificationType (juce::Justification::centred);
		// The labels let clicks pass through to the viewer under them.
		label_ptr->setInterceptsMouseClicks (false, false);
		addAndMakeVisible (*label_ptr);
	}

	// Changes to the curve-type parameter arrive in control_changed.
	add_control_listener (*this, _curve_selector.get_param_id ());
}

MacroParamSection::~MacroParamSection ()
{
	// The look is detached from the slider and the viewer and listener are unhooked before the
	// members are destroyed.
	_range_slider.setLookAndFeel (nullptr);
	_viewer.set_combo_selector (nullptr);
	_curve_selector.remove_listener (this);
}

void MacroParamSection::set_destination (int dst_id)
{
	_dst_id = dst_id;
	// With no GUI interface or no existing connection, a default WavePath is shown.
	WavePath curve;
	if (GuiInterface *gui_ptr = findParentComponentOfClass<GuiInterface> ())
	{
		if (const MacroConnection *cnx_ptr = gui_ptr->use_dsp_interface ().find_macro_connection (_macro_id, dst_id))
		{
			curve = cnx_ptr->curve;
		}
	}
	set_curve (curve);
	update_curve_range ();
}

void MacroParamSection::set_curve (const WavePath &curve)
{
	// Quietly: a curve shown is no edit, and must not be sent back.
	_range_slider.setMinValue (curve.val_min, juce::dontSendNotification, true);
	// The true argument lets a new min or max push the other thumb, as JUCE allows.
	// update_curve_range then reads the values the slider actually holds.
	_range_slider.setMaxValue (curve.val_max, juce::dontSendNotification, true);
	_viewer.set_min (curve.val_min);
	_viewer.set_max (curve.val_max);
	// The viewer's min and max are set above, so its selector and range agree before the next
	// rebuild.
	_viewer.set_curve (curve);
}

void MacroParamSection::update_curve_range ()
{
	// Copies the slider's range into the viewer and rebuilds. It does not send the connection.
	_viewer.set_min (_range_slider.getMinValue ());
	_viewer.set_max (_range_slider.getMaxValue ());
	_viewer.rebuild_path ();
}

void MacroParamSection::control_changed (int id, double val)
{
	if (id != _curve_selector.get_param_id ())
	{
		return;
	}
	// A live connection keeps showing its own curve: the macro's curve-type
	// value only stands for the curve of the next connection made.
	const MacroConnection *cnx_ptr = nullptr;
	GuiInterface *gui_ptr = findParentComponentOfClass<GuiInterface> ();
	if (gui_ptr != nullptr && _dst_id >= 0)
	{
		cnx_ptr = gui_ptr->use_dsp_interface ().find_macro_connection (_macro_id, _dst_id);
	}
	if (cnx_ptr != nullptr)
	{
		set_curve (cnx_ptr->curve);
	}
	else
	{
		// With no connection, the selector just reflects the parameter, silently so no connection
		// is sent.
		_curve_selector.set_selected_silently (int (val));
	}
	update_curve_range ();
}

void MacroParamSection::sliderValueChanged (juce::Slider *slider_ptr)
{
	if (slider_ptr != &_range_slider)
	{
		// Other sliders keep the base part's handling.
		GuiPart::sliderValueChanged (slider_ptr);
		return;
	}
	update_curve_range ();
	// A range edit by the user rebuilds and sends at once.
	send_connection ();
}

void MacroParamSection::paint_background (juce::Graphics &g)
{
	GuiPart::paint_background (g);
}

void MacroParamSection::resized ()
{
	const int w = getWidth ();
	const int h = getHeight ();
	_curve_selector.setBounds (GuiLayout::place (_selector_rect, _design_w, _design_h, w, h));
	_viewer.setBounds (GuiLayout::place (_macro_viewer_rect, _design_w, _design_h, w, h));
	_range_slider.setBounds (GuiLayout::place (_macro_range_rect, _design_w, _design_h, w, h));
	_x_label.setBounds (GuiLayout::place (_x_label_rect, _design_w, _design_h, w, h));
	_y_label.setBounds (GuiLayout::place (_y_label_rect, _design_w, _design_h, w, h));
	// The children are placed before the base part's own resizing.
	GuiPart::resized ();
}

void MacroParamSection::selection_changed (ComboSelector *selector_ptr)
{
	update_curve_range ();
	send_connection ();
	if (selector_ptr != nullptr)
	{
		// The selector is repainted so its new item shows.
		selector_ptr->repaint ();
	}
}

void MacroParamSection::curve_changed ()
{
	// The viewer has already rebuilt its own path on the click, so only the connection is sent.
	send_connection ();
}

void MacroParamSection::send_connection ()
{
	// With no destination set, nothing is sent.
	if (_dst_id < 0)
	{
		return;
	}
	// Maps the macro knob's 0 to 1 value onto -1 to 1: 0 gives -1, 0.5 gives 0 and 0.75 gives 0.5.
	const double amount = 2 * _macro_slider.getValue () - 1;
	_macro_overlay.set_macro_connection (_macro_id, _dst_id, amount, get_curve ());
	if (GuiInterface *gui_ptr = findParentComponentOfClass<GuiInterface> ())
	{
		gui_ptr->set_patch_modified (true);
	}
}
