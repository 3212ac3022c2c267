/*
 * Builds the filter section: seven rotary knobs and one routing button, each bound to a DSP
 * parameter through the shared parameter map and registered with the GuiPart base. The constructor
 * gives each knob a shared look-and-feel, which the destructor detaches again. resized maps each
 * fixed rectangle of the 255 by 550 design space onto the current size, then lets the base class
 * finish. paint_background draws the knob names through the base helper, with lifts taken partly
 * from the knob heights that resized has set.
 */
#include "gui/sections/DSPSection.h"

#include "gui/GuiLayout.h"
#include "gui/controls/GuiButton.h"
#include "gui/controls/GuiSlider.h"
#include "gui/resources/GuiShared.h"
#include "gui/resources/ResourceIds.h"
#include "gui/resources/ResourceTable.h"
#include "gui/resources/SharedColours.h"

#include "engine/desc/CindraveDesc.h"
#include "engine/desc/ParamIds.h"

namespace
{

// Design-space rectangles that overlap: reso (x 0 to 139) and disto (x 116 to 255) share columns
// 116 to 139, and tone (y 199 to 294) lies inside both of their rows.
const juce::Rectangle<int> _cutoff_rect{ 30, 6, 195, 195 };
const juce::Rectangle<int> _reso_rect{ 0, 133, 139, 139 };
const juce::Rectangle<int> _disto_rect{ 116, 133, 139, 139 };
const juce::Rectangle<int> _tone_rect{ 80, 199, 95, 95 };
const juce::Rectangle<int> _band_count_rect{ 80, 440, 95, 95 };
const juce::Rectangle<int> _band_width_rect{ 0, 360, 139, 139 };
const juce::Rectangle<int> _band_delay_rect{ 116, 360, 139, 139 };
// The routing switch (x 195 to 246, y 131 to 172) sits over both the cutoff and the disto areas.
const juce::Rectangle<int> _routing_rect{ 195, 131, 51, 41 };

// Font index and pixel height passed to add_slider_label for every knob name in this section.
constexpr int _label_font = 6;
constexpr float _label_font_height = 14;

// The large knobs carry their names inside their upper part.
constexpr int _cutoff_label_inset = 30;
// Subtracted from the knob's current height to give the lift. At design size, cutoff (195 tall)
// gets 165 and reso or disto (139 tall) get 121.
constexpr int _large_label_inset = 18;
// The smaller knobs take fixed lifts that do not follow the section's size.
constexpr int _tone_label_lift = 15;
constexpr int _band_count_label_lift = 17;
constexpr int _band_label_lift = 32;

// index must be a CindraveDesc parameter index, since ParamIds::dsp_id turns it into the control's
// id. The caller owns the knob.
std::unique_ptr<GuiSlider> make_knob (const GuiPart::ParamMap &param_map, int index)
{
	auto knob_uptr = std::make_unique<GuiSlider> (param_map, ParamIds::dsp_id (index));
	knob_uptr->setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
	return knob_uptr;
}

} // namespace

DSPSection::DSPSection (const ParamMap &param_map)
: GuiPart (param_map, "dsp_section")
{
	_cutoff_uptr = make_knob (param_map, CindraveDesc::Param_CUTOFF);
	_reso_uptr = make_knob (param_map, CindraveDesc::Param_RESO);
	_disto_uptr = make_knob (param_map, CindraveDesc::Param_DISTO_GAIN);
	_tone_uptr = make_knob (param_map, CindraveDesc::Param_TONE);
	_band_count_uptr = make_knob (param_map, CindraveDesc::Param_BAND_COUNT);
	_band_width_uptr = make_knob (param_map, CindraveDesc::Param_BAND_WIDTH);
	_band_delay_uptr = make_knob (param_map, CindraveDesc::Param_BAND_DELAY);
	_routing_uptr = std::make_unique<GuiButton> (param_map, ParamIds::dsp_id (CindraveDesc::Param_ROUTING));

	// Every knob must exist before this loop, because it reads all seven pointers.
	for (GuiSlider *knob_ptr : { _cutoff_uptr.get (), _reso_uptr.get (), _disto_uptr.get (), _tone_uptr.get (),
	                             _band_count_uptr.get (), _band_width_uptr.get (), _band_delay_uptr.get () })
	{
		add_slider (*knob_ptr, true);
	}
	add_button (*_routing_uptr, true);

	// The look-and-feels come from shared getters and are not owned here.
	_cutoff_uptr->setLookAndFeel (get_huge_dsp_look_and_feel ());
	_reso_uptr->setLookAndFeel (get_black_large_look_and_feel ());
	_disto_uptr->setLookAndFeel (get_black_large_look_and_feel ());
	_tone_uptr->setLookAndFeel (get_black_look_and_feel ());
	_band_count_uptr->setLookAndFeel (get_default_look_and_feel ());
	_band_width_uptr->setLookAndFeel (get_large_look_and_feel ());
	_band_delay_uptr->setLookAndFeel (get_large_look_and_feel ());

	_tone_uptr->set_highlight_variant (true);
	_band_delay_uptr->set_highlight_variant (true);

	// An empty resource entry gives an invalid image rather than an error.
	_routing_uptr->set_images (ResourceTable::get_picture (ResourceIds::_routing_on),
	                           ResourceTable::get_picture (ResourceIds::_routing_off));
}

// Resets every look-and-feel to nullptr, so no control still points at a shared one while it is
// destroyed.
DSPSection::~DSPSection ()
{
	for (GuiSlider *knob_ptr : { _cutoff_uptr.get (), _reso_uptr.get (), _disto_uptr.get (), _tone_uptr.get (),
	                             _band_count_uptr.get (), _band_width_uptr.get (), _band_delay_uptr.get () })
	{
		knob_ptr->setLookAndFeel (nullptr);
	}
	_routing_uptr->setLookAndFeel (nullptr);
}

// The cutoff, reso and disto lifts read the knob heights, so labels drawn before the first resized
// get lifts computed from a height of zero. Only the band names may wrap.
void DSPSection::paint_background (juce::Graphics &g)
{
	const juce::Colour main_colour (SharedColours::_filter_main_label);
	const juce::Colour tone_colour (SharedColours::_filter_tone_label);
	const juce::Colour band_colour (SharedColours::_filter_band_label);
	const auto label = [&] (GuiSlider &knob, int lift, juce::Colour colour, bool wrap_flag)
	{ add_slider_label (g, knob, lift, colour, {}, _label_font_height, _label_font, wrap_flag); };

	label (*_cutoff_uptr, _cutoff_uptr->getHeight () - _cutoff_label_inset, main_colour, false);
	label (*_reso_uptr, _reso_uptr->getHeight () - _large_label_inset, main_colour, false);
	label (*_disto_uptr, _disto_uptr->getHeight () - _large_label_inset, main_colour, false);
	label (*_tone_uptr, _tone_label_lift, tone_colour, false);
	label (*_band_count_uptr, _band_count_label_lift, band_colour, true);
	label (*_band_width_uptr, _band_label_lift, band_colour, true);
	label (*_band_delay_uptr, _band_label_lift, band_colour, true);
}

// place gets the design size and the current size; how it scales is up to GuiLayout.
void DSPSection::resized ()
{
	const int w = getWidth ();
	const int h = getHeight ();
	const auto place = [w, h] (const juce::Rectangle<int> &rect)
	{ return GuiLayout::place (rect, _design_w, _design_h, w, h); };

	_cutoff_uptr->setBounds (place (_cutoff_rect));
	_reso_uptr->setBounds (place (_reso_rect));
	_disto_uptr->setBounds (place (_disto_rect));
	_tone_uptr->setBounds (place (_tone_rect));
	// The large knobs overlap the tone knob's area.
	_tone_uptr->setAlwaysOnTop (true);
	_band_count_uptr->setBounds (place (_band_count_rect));
	_band_width_uptr->setBounds (place (_band_width_rect));
	_band_delay_uptr->setBounds (place (_band_delay_rect));
	_routing_uptr->setBounds (place (_routing_rect));
	// Kept above the cutoff and disto knobs that it overlaps.
	_routing_uptr->setAlwaysOnTop (true);
	// The base runs last, once every child has its bounds.
	GuiPart::resized ();
}
