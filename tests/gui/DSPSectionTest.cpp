// The filter section's controls as the user meets them.

#include "GuiFixture.h"
#include "gui/GuiTestIds.h"

#include "gui/controls/GuiButton.h"
#include "gui/controls/GuiSlider.h"
#include "gui/displays/Oscilloscope.h"
#include "gui/frame/CindraveGui.h"
#include "gui/modulation/ModulationSection.h"
#include "gui/sections/DSPSection.h"
#include "gui/sections/GlobalParam.h"
#include "gui/sections/GlobalSection.h"

#include "engine/desc/CindraveDesc.h"
#include "engine/desc/ParamIds.h"
#include "engine/param/ParamDescInterface.h"

#include <gmock/gmock.h>

namespace
{

// Presses and releases at (5, 5) inside the component. It then pumps messages so anything the
// click posts is handled before the caller checks.
void click (juce::Component &button)
{
	const juce::Point<float> pos (5, 5);
	button.mouseDown (make_mouse_event (button, pos, {}, pos));
	button.mouseUp (make_mouse_event (button, pos, {}, pos));
	pump_messages ();
}

} // namespace

TEST_F (GuiFixture, TheRoutingSwitchSendsOnAndOffThroughTheHost)
{
	GuiButton &routing = frame ().use_dsp_section ().use_routing ();
	// The switch starts off, so the first click must send 1 and the second must send 0.
	ASSERT_FALSE (routing.getToggleState ());
	// Drops what was recorded during setup, so that only the two clicks are counted.
	_dsp_uptr->clear_records ();
	click (routing);
	click (routing);
	// Each click makes exactly one host call.
	ASSERT_EQ (_dsp_uptr->_host_call_list.size (), 2u);
	EXPECT_EQ (_dsp_uptr->_host_call_list[0].id, _routing);
	EXPECT_EQ (_dsp_uptr->_host_call_list[0].val, 1.0);
	EXPECT_EQ (_dsp_uptr->_host_call_list[0].road, Road::HOST);
	EXPECT_EQ (_dsp_uptr->_host_call_list[1].val, 0.0);
	EXPECT_EQ (_dsp_uptr->_host_call_list[1].road, Road::HOST);
}

TEST_F (GuiFixture, MovingAFilterKnobSelectsItAndPointsTheScopeAtIt)
{
	GuiSlider &reso = frame ().use_dsp_section ().use_reso ();
	// The change must notify synchronously so that the selection checks below already see it.
	reso.setValue (reso.getMaximum () * 0.5, juce::sendNotificationSync);
	EXPECT_EQ (frame ().get_selected_slider (), &reso);
	// The global panel follows the selected slider: its name, value text, scope parameter and the
	// modulation destination must all point at reso.
	GlobalSection &panel = frame ().use_global_section ();
	EXPECT_EQ (panel.get_shown_slider (), &reso);
	EXPECT_EQ (panel.use_name_label ().getText ().toStdString (), param_map ().at (_reso).desc_ptr->get_name (124));
	EXPECT_EQ (panel.use_value_label ().getText (), reso.getTextFromValue (reso.getValue ()));
	EXPECT_EQ (panel.use_oscilloscope ().get_param (), _reso);
	EXPECT_EQ (frame ().get_modulation_section ()->get_destination (), &reso);
}

TEST_F (GuiFixture, TheParametersPanelsBarsNeverTakeTheSelection)
{
	// The cutoff knob is expected to remain the selection after every bar move.
	GuiSlider &cutoff = frame ().use_dsp_section ().use_cutoff ();
	GlobalParam &panel = frame ().use_global_param ();
	for (GuiSlider *bar_ptr :
	     { &panel.use_gain_in (), &panel.use_sensitivity (), &panel.use_density (), &panel.use_gain_out () })
	{
		EXPECT_EQ (bar_ptr->getSliderStyle (), juce::Slider::LinearBarVertical);
		// Each bar is driven to both ends with synchronous notification, so any selection change
		// would already have happened before the check.
		bar_ptr->setValue (bar_ptr->getMinimum (), juce::sendNotificationSync);
		bar_ptr->setValue (bar_ptr->getMaximum (), juce::sendNotificationSync);
		// The streamed id names the failing bar.
		EXPECT_EQ (frame ().get_selected_slider (), &cutoff) << bar_ptr->get_param_id ();
	}
	EXPECT_FALSE (panel.use_gain_in ().get_highlight_variant ());
	EXPECT_TRUE (panel.use_sensitivity ().get_highlight_variant ());
	EXPECT_TRUE (panel.use_density ().get_highlight_variant ());
	EXPECT_FALSE (panel.use_gain_out ().get_highlight_variant ());
}

// Band delay and Tone draw the highlight variant; the other knobs do not.
TEST_F (GuiFixture, OnlyBandDelayAndToneUseTheHighlightVariant)
{
	DSPSection &section = frame ().use_dsp_section ();
	// Pairs each knob with whether it should draw the highlight variant. Every knob must also be
	// rotary.
	const std::vector<std::pair<GuiSlider *, bool>> knob_list = {
		{ &section.use_cutoff (), false },     { &section.use_reso (), false },
		{ &section.use_disto (), false },      { &section.use_tone (), true },
		{ &section.use_band_count (), false }, { &section.use_band_width (), false },
		{ &section.use_band_delay (), true },
	};
	for (const auto &[knob_ptr, variant_flag] : knob_list)
	{
		EXPECT_EQ (knob_ptr->get_highlight_variant (), variant_flag) << knob_ptr->get_param_id ();
		EXPECT_EQ (knob_ptr->getSliderStyle (), juce::Slider::RotaryHorizontalVerticalDrag);
	}
}

// Each knob carries its name label: inside the large knobs' upper part,
// across the lower edge of the small ones.
TEST_F (GuiFixture, TheFilterKnobsCarryTheirNames)
{
	DSPSection &section = frame ().use_dsp_section ();
	// There are seven labels, read by index. Index 0 is checked as the cutoff and index 3 is read
	// as the tone label.
	ASSERT_EQ (section.get_nbr_labels (), 7);
	std::vector<std::string> name_list;
	for (int i = 0; i < section.get_nbr_labels (); ++i)
	{
		name_list.push_back (section.get_label (i)->getText ().toStdString ());
	}
	// The label text must equal the description's name as returned for 12.
	EXPECT_EQ (name_list[0], param_map ().at (ParamIds::dsp_id (CindraveDesc::Param_CUTOFF)).desc_ptr->get_name (12));
	const juce::Label &cutoff_label = *section.get_label (0);
	// Lift 195 - 30: the label's top a quarter of its height above y 36.
	EXPECT_EQ (cutoff_label.getY (), 6 + 195 - cutoff_label.getHeight () / 4 - (195 - 30));
	const juce::Label &tone_label = *section.get_label (3);
	// For the tone label this is 199 + 95 - h / 4 - 15 = 279 - h / 4.
	EXPECT_EQ (tone_label.getY (), 199 + 95 - tone_label.getHeight () / 4 - 15);
	// Tone and band delay, the two variant knobs, get their own text colours, while cutoff stays
	// white.
	EXPECT_EQ (tone_label.findColour (juce::Label::textColourId), juce::Colour (0xff8e8059));
	EXPECT_EQ (section.get_label (6)->findColour (juce::Label::textColourId), juce::Colour (0xff806b32));
	EXPECT_EQ (cutoff_label.findColour (juce::Label::textColourId), juce::Colour (0xffffffff));
}
