/*
 * Builds the global panel: four vertical bars (input and output gain, and the event generator's
 * sensitivity and density), a help button and four level meters. resized maps each rectangle of
 * the 336 by 247 design space onto the current size. paint_background draws the amber bar names,
 * then moves any name that overhangs the bottom back inside the panel. A help click opens the
 * manual link before the click goes to the base.
 */
#include "gui/sections/GlobalParam.h"

#include "gui/GuiLayout.h"
#include "gui/controls/GuiSlider.h"
#include "gui/displays/VuMeter.h"
#include "gui/resources/GuiShared.h"
#include "gui/resources/SharedColours.h"
#include "host/WebLinks.h"
#include "host/platform/Platform.h"

#include "engine/desc/CindraveDesc.h"
#include "engine/desc/EventGeneratorDesc.h"
#include "engine/desc/ParamIds.h"

#include <algorithm>

namespace
{

// In Meter enum order: two 5 px columns for input at the left edge and two for output at the
// right.
const juce::Rectangle<int> _meter_rect_arr[GlobalParam::Meter_NBR_ELT] = {
	{ 55, 159, 5, 62 },
	{ 61, 159, 5, 62 },
	{ 278, 159, 5, 62 },
	{ 284, 159, 5, 62 },
};
// Sensitivity (x 134 to 177) and density (x 168 to 211) overlap by 9 columns.
const juce::Rectangle<int> _gain_in_rect{ 75, 151, 43, 76 };
const juce::Rectangle<int> _sensitivity_rect{ 134, 151, 43, 76 };
const juce::Rectangle<int> _density_rect{ 168, 151, 43, 76 };
const juce::Rectangle<int> _gain_out_rect{ 223, 151, 43, 76 };

// The same settings are passed to all four VuMeters.
constexpr int _meter_style = 0;
constexpr int _meter_nbr_seg = 9;
constexpr int _meter_gap = 1;
constexpr float _meter_split = 0.9f;

// Lift, font index and height passed to add_slider_label for all four bar names.
constexpr int _label_lift = -2;
// The regular face: the thin one is too faint in the dim amber at 13 px.
constexpr int _param_label_font = 0;
constexpr float _param_label_font_height = 13;

} // namespace

GlobalParam::GlobalParam (const ParamMap &param_map)
: GuiPart (param_map, "Params")
, _help_button ("help")
{
	// The gains use DSP ids, while sensitivity and density use event generator ids.
	_gain_in_uptr = std::make_unique<GuiSlider> (param_map, ParamIds::dsp_id (CindraveDesc::Param_GAIN_IN));
	_gain_out_uptr = std::make_unique<GuiSlider> (param_map, ParamIds::dsp_id (CindraveDesc::Param_GAIN_OUT));
	_sensitivity_uptr =
	    std::make_unique<GuiSlider> (param_map, ParamIds::evtgen_id (EventGeneratorDesc::Param_SENSITIVITY));
	_density_uptr = std::make_unique<GuiSlider> (param_map, ParamIds::evtgen_id (EventGeneratorDesc::Param_DENSITY));
	for (GuiSlider *slider_ptr :
	     { _gain_in_uptr.get (), _gain_out_uptr.get (), _sensitivity_uptr.get (), _density_uptr.get () })
	{
		add_slider (*slider_ptr, true);
		slider_ptr->setSliderStyle (juce::Slider::LinearBarVertical);
	}
	_gain_in_uptr->setLookAndFeel (get_default_look_and_feel ());
	_density_uptr->setLookAndFeel (get_text_look_and_feel ());
	_sensitivity_uptr->setLookAndFeel (get_text_look_and_feel ());
	_gain_out_uptr->setLookAndFeel (get_default_look_and_feel ());
	_sensitivity_uptr->set_highlight_variant (true);
	_density_uptr->set_highlight_variant (true);

	// The destructor removes this listener before the button goes.
	addAndMakeVisible (_help_button);
	_help_button.addListener (this);

	// The first value is the direction (0 in, 1 out) and the second the channel. first * 2 +
	// second gives the Meter value: {1, 0} gives 2, which is Meter_OUT_0.
	const std::pair<int, int> dir_chn_arr[] = { { 0, 0 }, { 1, 0 }, { 0, 1 }, { 1, 1 } };
	for (const auto &dir_chn : dir_chn_arr)
	{
		const auto meter = Meter (dir_chn.first * 2 + dir_chn.second);
		auto meter_uptr = std::make_unique<VuMeter> (
		    param_map, dir_chn.first, dir_chn.second, _meter_style, _meter_nbr_seg, _meter_gap,
		    juce::Colour (SharedColours::_meter_level), juce::Colour (SharedColours::_meter_level),
		    juce::Colour (SharedColours::_meter_peak), juce::Colour (SharedColours::_meter_off), _meter_split);
		// Registered before the move: only the unique_ptr moves, so the meter keeps its address.
		add_part (*meter_uptr, true);
		_meter_arr[std::size_t (meter)] = std::move (meter_uptr);
	}
}

GlobalParam::~GlobalParam ()
{
	_help_button.removeListener (this);
	for (GuiSlider *slider_ptr :
	     { _gain_in_uptr.get (), _gain_out_uptr.get (), _sensitivity_uptr.get (), _density_uptr.get () })
	{
		slider_ptr->setLookAndFeel (nullptr);
	}
}

// Names are drawn left to right, in the order of the bars' x positions.
void GlobalParam::paint_background (juce::Graphics &g)
{
	const juce::Colour colour (SharedColours::_amber_text);
	for (GuiSlider *slider_ptr :
	     { _gain_in_uptr.get (), _sensitivity_uptr.get (), _density_uptr.get (), _gain_out_uptr.get () })
	{
		add_slider_label (g, *slider_ptr, _label_lift, colour, {}, _param_label_font_height, _param_label_font, false);
	}
	// A name on two lines would reach below the panel: it moves up into it.
	for (int i = 0; i < get_nbr_labels (); ++i)
	{
		juce::Label &label = *get_label (i);
		// Example: with a panel height of 247, a label at top 230 that is 30 tall moves up to 217.
		// std::max keeps the top at 0 when a label is taller than the panel.
		if (label.getBottom () > getHeight ())
		{
			label.setTopLeftPosition (label.getX (), std::max (0, getHeight () - label.getHeight ()));
		}
	}
}

void GlobalParam::resized ()
{
	const int w = getWidth ();
	const int h = getHeight ();
	// The meters take set_meter_bounds rather than setBounds.
	for (int m = 0; m < Meter_NBR_ELT; ++m)
	{
		_meter_arr[std::size_t (m)]->set_meter_bounds (
		    GuiLayout::place (_meter_rect_arr[m], _design_w, _design_h, w, h));
	}
	_gain_in_uptr->setBounds (GuiLayout::place (_gain_in_rect, _design_w, _design_h, w, h));
	_sensitivity_uptr->setBounds (GuiLayout::place (_sensitivity_rect, _design_w, _design_h, w, h));
	_density_uptr->setBounds (GuiLayout::place (_density_rect, _design_w, _design_h, w, h));
	_gain_out_uptr->setBounds (GuiLayout::place (_gain_out_rect, _design_w, _design_h, w, h));
	GuiPart::resized ();
}

void GlobalParam::buttonClicked (juce::Button *button_ptr)
{
	if (button_ptr == &_help_button)
	{
		Platform::open_link (WebLinks::get_manual_url ());
	}
	// Every click reaches the base, the help button's included.
	GuiPart::buttonClicked (button_ptr);
}
