/*
 * Tests the tempo-linked time controls: a TempoSelector on modulator 0's period inside a
 * ModulationParamSection page, plus stand-alone TempoSlider, TempoImagesComponent and TempoSwitch
 * objects. Each test drives a control directly (setValue, snapValue, toggle states) or through
 * frame().notify_control_changed, then checks the engine's value map, the recorded host calls and
 * which control the modulation section shows.
 */
#include "GuiFixture.h"
#include "gui/GuiTestIds.h"

#include "gui/controls/ComboSelector.h"
#include "gui/controls/GuiSlider.h"
#include "gui/controls/GuiToggleButton.h"
#include "gui/controls/TempoImagesComponent.h"
#include "gui/controls/TempoSelector.h"
#include "gui/controls/TempoSlider.h"
#include "gui/controls/TempoSwitch.h"
#include "gui/frame/CindraveGui.h"
#include "gui/modulation/ModulationParamSection.h"
#include "gui/modulation/ModulationSection.h"

#include "engine/desc/LfoModuleDesc.h"
#include "engine/desc/ParamIds.h"
#include "engine/graph/Value.h"

#include <cmath>
#include <limits>

namespace
{

// Modulator 1's attack time, a second time parameter with a narrower range (0 to 5 s) than the
// period.
const int _adsr_attack = ParamIds::mod_id (1, LfoModuleDesc::Param_ADSR_ATK_S);

// A tempo selector on modulator 0's period, in its page of the test editor.
class TempoControlsTest : public GuiFixture
{
protected:
	TempoControlsTest ()
	: _page (param_map (), ParamIds::mod_source_id (0))
	, _selector (param_map (), _lfo_period, ParamIds::time_switch_id (_lfo_period), false)
	{
		// The selector joins the page first, then the page joins the frame.
		_page.add_part (_selector, true);
		_page.setBounds (0, 200, 336, 300);
		_selector.setBounds (20, 20, 60, 60);
		frame ().add_part (_page, true);
	}
	// Removes the page so the frame no longer holds it as a child once the fixture's members are
	// destroyed.
	~TempoControlsTest () override { frame ().removeChildComponent (&_page); }

	// Writes the engine value directly, as a patch load would, with no notice to the editor; tests
	// follow it with notify_control_changed to see what the editor reads back.
	void set_engine_value (int id, double val) { _dsp_uptr->use_value_map ().at (id)->set_val (val); }

	ModulationParamSection _page;
	TempoSelector _selector;
};

} // namespace

TEST_F (TempoControlsTest, TheBeatDivisionsAreThirtyThreeAscending)
{
	const auto &arr = TempoSlider::_division_arr;
	EXPECT_EQ (arr.front (), 0.f);
	EXPECT_EQ (arr[1], 1.f / 128);
	EXPECT_EQ (arr[15], 1.f);
	EXPECT_EQ (arr.back (), 256.f);
	// Checking each neighbouring pair proves the table strictly increasing, with no duplicates.
	for (std::size_t pos = 1; pos < arr.size (); ++pos)
	{
		EXPECT_LT (arr[pos - 1], arr[pos]);
	}
}

TEST_F (TempoControlsTest, DraggedTimesSnapToTheNearestBeatDivision)
{
	TempoSlider period (param_map (), _lfo_period);  // 0.01 to 100 s
	TempoSlider attack (param_map (), _adsr_attack); // 0 to 5 s
	// At 120 bpm a beat lasts 0.5 s, so 0.26 s is 0.52 beats, nearest to 1/2 beat, 0.25 s. Where
	// two divisions are equally far (7 s is 14 beats, between 12 and 16), the lower one wins.
	// Snapped times outside a slider's range are clamped: 0.01 s is 0.02 beats, whose nearest
	// division of 1/64 beat lies below 0.01 s.
	period.set_tempo (120);
	attack.set_tempo (120);
	const struct
	{
		TempoSlider *slider_ptr;
		double dragged;
		double snapped;
	} case_arr[] = {
		{ &period, 0.26, 0.25 },    // 1/2 beat
		{ &period, 0.3, 1.0 / 3 },  // 2/3 beat
		{ &period, 0.58, 0.5 },     // 1 beat
		{ &period, 7.0, 6.0 },      // 12 beats; 16 beats as far
		{ &attack, 5.0, 4.0 },      // 8 beats; 12 beats as far
		{ &period, 0.875, 0.75 },   // 1 1/2 beats; 2 beats as far
		{ &period, 0.01, 0.01 },    // 1/64 beat, raised to the range
		{ &period, 1000.0, 100.0 }, // 256 beats, lowered to the range
	};
	for (const auto &c : case_arr)
	{
		EXPECT_NEAR (c.slider_ptr->snapValue (c.dragged, juce::Slider::absoluteDrag), c.snapped, 1e-7) << c.dragged;
	}
}

TEST_F (TempoControlsTest, ATempoChangeChangesTheTextNotTheTime)
{
	TempoSlider &slider = _selector.use_tempo_slider ();
	// Before any tempo notice the slider uses the tempo parameter's default.
	EXPECT_EQ (slider.get_tempo (), param_map ().at (ParamIds::_tempo).def_val);
	frame ().notify_control_changed (ParamIds::_tempo, 120);
	slider.setValue (0.5, juce::dontSendNotification);
	EXPECT_EQ (slider.getTextFromValue (slider.getValue ()), "1 beat");

	// At 90 bpm a beat lasts 2/3 s, so the same 0.5 s now reads as 3/4 beat; the time in seconds
	// stays put.
	frame ().notify_control_changed (ParamIds::_tempo, 90);
	EXPECT_EQ (slider.getValue (), 0.5);
	EXPECT_EQ (slider.get_tempo (), 90);
	EXPECT_EQ (slider.getTextFromValue (slider.getValue ()), "3/4 beat");

	// The time itself follows the engine without being sent back.
	_dsp_uptr->clear_records ();
	frame ().notify_control_changed (_lfo_period, 2.0);
	EXPECT_EQ (slider.getValue (), 2.0);
	EXPECT_TRUE (_dsp_uptr->_host_call_list.empty ());
}

TEST_F (TempoControlsTest, MovingTheTempoSliderWritesItsBeatsQuietlyFirst)
{
	TempoSlider &slider = _selector.use_tempo_slider ();
	const int beat_id = ParamIds::time_beat_id (_lfo_period);
	frame ().notify_control_changed (ParamIds::_tempo, 120);
	_dsp_uptr->clear_records ();

	// At 120 bpm, 1.5 s is 3 beats, written into the beat parameter; the host hears only the
	// period, once, on the direct road.
	slider.setValue (1.5, juce::sendNotificationSync);
	EXPECT_EQ (_dsp_uptr->use_value_map ().at (beat_id)->get_val (), 3.0);
	ASSERT_EQ (_dsp_uptr->_host_call_list.size (), 1u);
	EXPECT_EQ (_dsp_uptr->_host_call_list[0].id, _lfo_period);
	EXPECT_EQ (_dsp_uptr->_host_call_list[0].road, Road::DIRECT);
	// Both values wait for the audio thread: the beats, then the time.
	EXPECT_EQ (_dsp_uptr->get_nbr_pending_params (), 2);
	// Moving the slider makes the modulation section show it as its tempo control.
	EXPECT_EQ (frame ().get_modulation_section ()->get_shown_control (), &slider);
	EXPECT_TRUE (frame ().get_modulation_section ()->is_shown_tempo ());
}

TEST_F (TempoControlsTest, TheSwitchShowsAndSelectsTheMatchingSlider)
{
	const int switch_id = ParamIds::time_switch_id (_lfo_period);
	ModulationSection &section = *frame ().get_modulation_section ();
	EXPECT_TRUE (_selector.use_tempo_slider ().isVisible ());
	EXPECT_FALSE (_selector.use_free_slider ().isVisible ());

	// A patch load stored the switch; the notice's own value is not read.
	set_engine_value (switch_id, 0);
	frame ().notify_control_changed (switch_id, 1);
	EXPECT_TRUE (_selector.use_free_slider ().isVisible ());
	EXPECT_FALSE (_selector.use_tempo_slider ().isVisible ());
	// The section's own page for the same modulator hears the notice too:
	// the shown control is the free slider of one of the two.
	ASSERT_NE (section.get_shown_control (), nullptr);
	EXPECT_EQ (section.get_shown_control ()->get_param_id (), _lfo_period);
	EXPECT_EQ (dynamic_cast<TempoSlider *> (section.get_shown_control ()), nullptr);
	EXPECT_FALSE (section.is_shown_tempo ());
	// The switch selector's index is 1 while the engine switch is 0.
	EXPECT_EQ (_selector.get_switch_selector ()->get_selected (), 1);

	set_engine_value (switch_id, 1);
	frame ().notify_control_changed (switch_id, 1);
	EXPECT_FALSE (_selector.use_free_slider ().isVisible ());
	EXPECT_TRUE (_selector.use_tempo_slider ().isVisible ());
	ASSERT_NE (section.get_shown_control (), nullptr);
	EXPECT_EQ (section.get_shown_control ()->get_param_id (), _lfo_period);
	EXPECT_NE (dynamic_cast<TempoSlider *> (section.get_shown_control ()), nullptr);
	EXPECT_TRUE (section.is_shown_tempo ());
}

TEST_F (TempoControlsTest, ATempoOfZeroOrNaNNeverMakesANaN)
{
	TempoSlider &slider = _selector.use_tempo_slider ();
	const int beat_id = ParamIds::time_beat_id (_lfo_period);
	// Zero, negative and NaN tempos: snapping must return the dragged time unchanged, setting a
	// time must leave the beat value as it was, and every value sent or shown must be finite.
	for (const double bpm : { 0.0, -10.0, std::numeric_limits<double>::quiet_NaN () })
	{
		SCOPED_TRACE (bpm);
		frame ().notify_control_changed (ParamIds::_tempo, bpm);
		set_engine_value (beat_id, 2);
		_dsp_uptr->clear_records ();
		const double snapped = slider.snapValue (0.3, juce::Slider::absoluteDrag);
		EXPECT_EQ (snapped, 0.3);
		slider.setValue (0.7, juce::sendNotificationSync);
		EXPECT_EQ (_dsp_uptr->use_value_map ().at (beat_id)->get_val (), 2);
		for (const auto &call : _dsp_uptr->_host_call_list)
		{
			EXPECT_TRUE (std::isfinite (call.val));
		}
		EXPECT_TRUE (std::isfinite (slider.getValue ()));
		// Only checks that text for a bad tempo can be made without failing.
		slider.getTextFromValue (0.7);
	}
}

TEST_F (TempoControlsTest, TheSwitchSelectorSitsAtTheRightEdge)
{
	_selector.setBounds (0, 0, 60, 61);
	ASSERT_NE (_selector.get_switch_selector (), nullptr);
	// At 60 x 61 the 41 x 13 switch selector ends at the right edge (19 + 41 = 60), while both
	// sliders fill the whole selector.
	EXPECT_EQ (_selector.get_switch_selector ()->getBounds (), juce::Rectangle<int> (19, 25, 41, 13));
	EXPECT_EQ (_selector.use_tempo_slider ().getBounds (), juce::Rectangle<int> (0, 0, 60, 61));
	EXPECT_EQ (_selector.use_free_slider ().getBounds (), juce::Rectangle<int> (0, 0, 60, 61));
	EXPECT_EQ (_selector.getName (), "tempo_selector " + juce::String (_lfo_period));

	// With true as the last argument no switch selector is made, leaving two children.
	TempoSelector bare (param_map (), _adsr_attack, ParamIds::time_switch_id (_adsr_attack), true);
	bare.setBounds (0, 0, 60, 61);
	EXPECT_EQ (bare.get_switch_selector (), nullptr);
	EXPECT_EQ (bare.getNumChildComponents (), 2);
}

TEST_F (TempoControlsTest, TheSwitchPicturesAreTimeAndTempo)
{
	TempoImagesComponent images;
	// States 0 to 2 hold images for pictures 0 and 1; picture 2 or state -1 gives an invalid
	// image.
	for (int state = 0; state < 3; ++state)
	{
		EXPECT_EQ (images.get_image (0, state).getWidth (), 82);
		EXPECT_EQ (images.get_image (1, state).getHeight (), 26);
	}
	EXPECT_FALSE (images.get_image (2, 0).isValid ());
	EXPECT_FALSE (images.get_image (0, -1).isValid ());
	juce::Image mark (juce::Image::ARGB, 4, 4, true);
	images.set_image (1, 2, mark);
	EXPECT_EQ (images.get_image (1, 2), mark);
}

TEST_F (TempoControlsTest, ATempoSwitchStartsOnAndSendsItsState)
{
	// A new switch is on; its name and its toggle's name carry the id it was given.
	TempoSwitch tempo_switch (param_map (), 7);
	EXPECT_EQ (tempo_switch.getName (), "tempo_switch 7");
	EXPECT_EQ (tempo_switch.use_toggle ().getName (), "gui button 7");
	EXPECT_TRUE (tempo_switch.use_toggle ().getToggleState ());
	tempo_switch.setBounds (0, 0, 32, 27);
	EXPECT_EQ (tempo_switch.use_toggle ().getBounds (), tempo_switch.getLocalBounds ());

	const int ids[] = { ParamIds::time_switch_id (_adsr_attack),
		                ParamIds::time_switch_id (ParamIds::mod_id (1, LfoModuleDesc::Param_ADSR_DCY_S)) };
	// Each id added here receives the switch state when the toggle changes.
	for (const int id : ids)
	{
		tempo_switch.add_param (id);
	}
	_page.add_part (tempo_switch, true);
	frame ().add_part (_page, true);
	_dsp_uptr->clear_records ();
	tempo_switch.use_toggle ().setToggleState (false, juce::sendNotificationSync);
	tempo_switch.use_toggle ().setToggleState (true, juce::sendNotificationSync);
	// Off then on sends each added id once per change, in the order added: two 0 values, then two
	// 1 values ending with the second id.
	ASSERT_EQ (_dsp_uptr->_host_call_list.size (), 4u);
	EXPECT_EQ (_dsp_uptr->_host_call_list[0].val, 0.0);
	EXPECT_EQ (_dsp_uptr->_host_call_list[1].val, 0.0);
	EXPECT_EQ (_dsp_uptr->_host_call_list[2].val, 1.0);
	EXPECT_EQ (_dsp_uptr->_host_call_list[3].id, ids[1]);
	// The page is a fixture member and outlives this local switch, so the switch is removed before
	// it is destroyed.
	_page.removeChildComponent (&tempo_switch);
}
