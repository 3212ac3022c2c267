#include "DisplayRig.h"
#include "GuiFixture.h"

#include "gui/controls/ComboSelector.h"
#include "gui/controls/GuiButton.h"
#include "gui/controls/GuiSlider.h"
#include "gui/controls/GuiToggleButton.h"
#include "gui/controls/TempoSelector.h"
#include "gui/controls/TempoSlider.h"
#include "gui/controls/TempoSwitch.h"
#include "gui/displays/AdsrViewer.h"
#include "gui/displays/EnvFollowerViewer.h"
#include "gui/displays/Oscilloscope.h"
#include "gui/displays/WaveViewer.h"
#include "gui/frame/CindraveGui.h"
#include "gui/modulation/AdsrParamSection.h"
#include "gui/modulation/EfParamSection.h"
#include "gui/modulation/GraphicalStepSequencer.h"
#include "gui/modulation/LfoParamSection.h"
#include "gui/modulation/ModulationParamSection.h"
#include "gui/modulation/ModulationSection.h"
#include "gui/modulation/StepSequencerSection.h"
#include "gui/resources/ResourceIds.h"
#include "gui/sections/GlobalSection.h"

#include "engine/desc/LfoModuleDesc.h"
#include "engine/desc/ParamIds.h"
#include "engine/graph/Output.h"
#include "engine/graph/Value.h"
#include "engine/param/ParamDescInterface.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace
{

using Lfo = LfoModuleDesc;
using Knob = LfoParamSection::Knob;

constexpr int _mod = 0;
const int _base = ParamIds::mod_source_id (_mod);

int id_of (int k)
{
	return ParamIds::mod_entry_id (_base, k);
}

// Modulator 0's page where the modulation section puts its pages: as large
// as the section, moved up by three tenths of its height.
class ModulatorPagesTest : public GuiFixture
{
protected:
	ModulatorPagesTest ()
	: _section (param_map (), ParamIds::mod_source_id (_mod))
	{
		ModulationSection &mod_section = *frame ().get_modulation_section ();
		mod_section.add_part (_section, true);
		place (mod_section.getWidth (), mod_section.getHeight ());
		frame ().notify_control_changed (ParamIds::_tempo, 120);
	}

	~ModulatorPagesTest () override
	{
		_section.set_animation_enabled (false);
		frame ().get_modulation_section ()->removeChildComponent (&_section);
	}

	void place (int w, int h) { _section.setBounds (0, -(h * 3) / 10, w, h); }

	// The user chooses a type in the selector; the engine's notice comes
	// back as a message.
	void choose_type (int type)
	{
		_section.use_type_selector ().handle_menu_result (type + 1);
		pump_messages ();
	}

	void set_engine_value (int id, double val)
	{
		_dsp_uptr->use_value_map ().at (id)->set_val (val);
		frame ().notify_control_changed (id, val);
	}

	// Types the text into the value label, as the user commits it.
	void type_value (const juce::String &text)
	{
		_dsp_uptr->clear_records ();
		_section.use_value_label ().setText (text, juce::sendNotificationSync);
	}

	LfoParamSection &lfo () { return _section.use_lfo_page (); }

	ModulationParamSection _section;
};

} // namespace

// Each waveform: the page it shows, what of the LFO page is visible (the
// depth, period, sample and hold, smoothing and phase always are), and the
// icon of the modulator's tab.
TEST_F (ModulatorPagesTest, EveryWaveformShowsItsPageControlsAndIcon)
{
	enum Page
	{
		LFO,
		ADSR,
		EF
	};
	// Step editor, viewer, chaos, phase distortion (both), sign, polarity,
	// variation (both).
	using Shown = std::array<bool, 7>;
	const Shown plain{ false, true, true, true, true, true, false };
	const Shown multi{ false, true, false, true, true, true, true };
	const Shown noise{ false, true, false, false, false, false, false };
	const Shown steps{ true, false, true, true, false, true, false };
	const struct
	{
		int type;
		Page page;
		Shown shown;
		int icon;
	} row_arr[] = {
		{ Lfo::Waveform_SINE, LFO, plain, 320 },       { Lfo::Waveform_TRIANGLE, LFO, plain, 275 },
		{ Lfo::Waveform_MSQUARE, LFO, plain, 30 },     { Lfo::Waveform_SAW, LFO, plain, 68 },
		{ Lfo::Waveform_PARABOLA, LFO, plain, 218 },   { Lfo::Waveform_N_PHASE, LFO, multi, 284 },
		{ Lfo::Waveform_BIPHASE, LFO, multi, 326 },    { Lfo::Waveform_VARISLOPE, LFO, multi, 94 },
		{ Lfo::Waveform_NOISE_FLT1, LFO, noise, 225 }, { Lfo::Waveform_NOISE_FLT2, LFO, noise, 225 },
		{ Lfo::Waveform_STEP_SEQ, LFO, steps, 222 },   { Lfo::Waveform_ADSR, ADSR, plain, 129 },
		{ Lfo::Waveform_ENV_FOLLOWER, EF, plain, 58 },
	};
	static_assert (std::size (row_arr) == Lfo::Waveform_NBR_ELT, "");

	for (const auto &row : row_arr)
	{
		SCOPED_TRACE (row.type);
		choose_type (row.type);
		EXPECT_EQ (engine_value (id_of (Lfo::Param_WAVEFORM)), row.type);
		EXPECT_EQ (_section.use_type_selector ().get_selected (), row.type);
		EXPECT_EQ (ResourceIds::_mod_type_icon_arr[std::size_t (_section.use_type_selector ().get_selected ())],
		           row.icon);
		EXPECT_EQ (lfo ().isVisible (), row.page == LFO);
		EXPECT_EQ (_section.use_adsr_page ().isVisible (), row.page == ADSR);
		EXPECT_EQ (_section.use_ef_page ().isVisible (), row.page == EF);
		EXPECT_EQ (&_section.use_current_page (), row.page == LFO ? static_cast<GuiPart *> (&lfo ())
		                                          : row.page == ADSR
		                                              ? static_cast<GuiPart *> (&_section.use_adsr_page ())
		                                              : static_cast<GuiPart *> (&_section.use_ef_page ()));

		// The LFO page shows the envelopes' types as the plain shapes.
		if (row.page != LFO)
		{
			lfo ().set_waveform (row.type);
		}
		const Shown shown{ lfo ().use_step_editor ().isVisible (),
			               lfo ().use_viewer ().isVisible (),
			               lfo ().use_knob (Knob::Knob_CHAOS).isVisible (),
			               lfo ().use_knob (Knob::Knob_PH_DIST_AMT).isVisible (),
			               lfo ().use_sign ().isVisible (),
			               lfo ().use_polarity ().isVisible (),
			               lfo ().use_knob (Knob::Knob_VAR_TIME).isVisible () };
		EXPECT_EQ (shown, row.shown);
		EXPECT_EQ (lfo ().use_knob (Knob::Knob_PH_DIST_OFS).isVisible (), row.shown[3]);
		EXPECT_EQ (lfo ().use_knob (Knob::Knob_VAR_SHAPE).isVisible (), row.shown[6]);
		for (const Knob knob : { Knob::Knob_SNH, Knob::Knob_SMOOTH, Knob::Knob_PHASE_OFS })
		{
			EXPECT_TRUE (lfo ().use_knob (knob).isVisible ());
		}
		EXPECT_TRUE (lfo ().use_depth ().isVisible ());
		EXPECT_TRUE (lfo ().use_period ().isVisible ());

		// A caption shows exactly when its knob does: the depth's, the
		// period's two, then the knobs' in their order.
		ASSERT_EQ (lfo ().get_nbr_labels (), 3 + Knob::Knob_NBR_ELT);
		for (int pos = 0; pos < Knob::Knob_NBR_ELT; ++pos)
		{
			EXPECT_EQ (lfo ().get_label (3 + pos)->isVisible (), lfo ().use_knob (Knob (pos)).isVisible ()) << pos;
		}
	}
}

// A patch load reaches the page through refresh_page: the type the engine
// holds decides.
TEST_F (ModulatorPagesTest, RefreshShowsThePageOfTheEnginesType)
{
	_dsp_uptr->use_value_map ().at (id_of (Lfo::Param_WAVEFORM))->set_val (Lfo::Waveform_ENV_FOLLOWER);
	_section.refresh_page ();
	EXPECT_TRUE (_section.use_ef_page ().isVisible ());
	EXPECT_EQ (_section.use_type_selector ().get_selected (), Lfo::Waveform_ENV_FOLLOWER);

	_dsp_uptr->use_value_map ().at (id_of (Lfo::Param_WAVEFORM))->set_val (Lfo::Waveform_SAW);
	_section.refresh_page ();
	EXPECT_TRUE (lfo ().isVisible ());
	EXPECT_EQ (lfo ().get_waveform (), Lfo::Waveform_SAW);
}

// Typed values: beats on a tempo-synced time, the description's text on
// any other control; text that reads as nothing sends nothing.
TEST_F (ModulatorPagesTest, TypedValuesReachTheEngine)
{
	const int period_id = id_of (Lfo::Param_PERIOD_S);
	const int beat_id = ParamIds::time_beat_id (period_id);
	TempoSlider &period = lfo ().use_period ().use_tempo_slider ();
	_section.show_control_value (&period, true);
	EXPECT_EQ (_section.use_value_label ().getText (), period.getTextFromValue (period.getValue ()));

	type_value ("1/4");
	EXPECT_DOUBLE_EQ (engine_value (period_id), 0.125);
	EXPECT_DOUBLE_EQ (engine_value (beat_id), 0.25);
	EXPECT_EQ (_section.use_value_label ().getText (), "1/4 beat");
	ASSERT_EQ (_dsp_uptr->_host_call_list.size (), 1u);
	EXPECT_EQ (_dsp_uptr->_host_call_list[0].id, period_id);
	EXPECT_EQ (_dsp_uptr->_host_call_list[0].road, Road::DIRECT);

	type_value ("1 1/2");
	EXPECT_DOUBLE_EQ (engine_value (period_id), 0.75);
	EXPECT_DOUBLE_EQ (engine_value (beat_id), 1.5);

	for (const char *text_0 : { "nan", "", "abc", "-1/4", "-2", "1/0", "inf" })
	{
		SCOPED_TRACE (text_0);
		type_value (text_0);
		EXPECT_TRUE (_dsp_uptr->_host_call_list.empty ());
		EXPECT_EQ (_dsp_uptr->get_nbr_pending_params (), 0);
		EXPECT_DOUBLE_EQ (engine_value (period_id), 0.75);
	}

	// Without a usable tempo no beats are read.
	frame ().notify_control_changed (ParamIds::_tempo, 0);
	type_value ("1");
	EXPECT_TRUE (_dsp_uptr->_host_call_list.empty ());
	frame ().notify_control_changed (ParamIds::_tempo, 120);

	const int smooth_id = id_of (Lfo::Param_SMOOTH);
	const ParamDescInterface &smooth_desc = *param_map ().at (smooth_id).desc_ptr;
	GuiSlider &smooth = lfo ().use_knob (Knob::Knob_SMOOTH);
	_section.show_control_value (&smooth, false);
	type_value ("1000000");
	EXPECT_DOUBLE_EQ (engine_value (smooth_id), smooth_desc.get_nat_max ());
	ASSERT_EQ (_dsp_uptr->_host_call_list.size (), 1u);
	EXPECT_EQ (_dsp_uptr->_host_call_list[0].road, Road::DIRECT);
	EXPECT_TRUE (
	    _section.use_value_label ().getText ().endsWith (" " + juce::String (smooth_desc.get_unit (124).c_str ())));

	for (const char *text_0 : { "nan", "", "abc" })
	{
		SCOPED_TRACE (text_0);
		type_value (text_0);
		EXPECT_TRUE (_dsp_uptr->_host_call_list.empty ());
		EXPECT_DOUBLE_EQ (engine_value (smooth_id), smooth_desc.get_nat_max ());
		EXPECT_EQ (_section.use_value_label ().getText (), smooth.getTextFromValue (smooth.getValue ()));
	}
}

TEST_F (ModulatorPagesTest, TypedValuesWithoutAShownControlAreIgnored)
{
	type_value ("0.5");
	EXPECT_TRUE (_dsp_uptr->_host_call_list.empty ());
	EXPECT_EQ (_dsp_uptr->get_nbr_pending_params (), 0);
}

// "select" after touching the ADSR page's attack: the attack becomes the
// editor's selected control, the global panel and the oscilloscope show it,
// and the modulation section takes it as its destination.
TEST_F (ModulatorPagesTest, SelectMakesTheShownControlTheSelectedOne)
{
	choose_type (Lfo::Waveform_ADSR);
	ModulationSection &mod_section = *frame ().get_modulation_section ();
	GuiSlider *const cutoff_ptr = frame ().get_selected_slider ();
	GuiSlider &attack = _section.use_adsr_page ().use_time (AdsrParamSection::Time_ATTACK).use_tempo_slider ();

	// No control shown yet: nothing happens.
	_section.use_select_button ().triggerClick ();
	pump_messages ();
	EXPECT_EQ (frame ().get_selected_slider (), cutoff_ptr);

	// Touching the attack shows it in the modulation section, which shows
	// it on its pages.
	attack.setValue (0.2, juce::sendNotificationSync);
	ASSERT_EQ (mod_section.get_shown_control (), &attack);
	_section.show_control_value (mod_section.get_shown_control (), mod_section.is_shown_tempo ());
	EXPECT_EQ (frame ().get_selected_slider (), cutoff_ptr);

	// Hidden, the page selects nothing.
	_section.setVisible (false);
	_section.use_select_button ().triggerClick ();
	pump_messages ();
	EXPECT_EQ (frame ().get_selected_slider (), cutoff_ptr);
	_section.setVisible (true);

	_section.use_select_button ().triggerClick ();
	pump_messages ();
	EXPECT_EQ (frame ().get_selected_slider (), &attack);
	EXPECT_EQ (frame ().use_global_section ().get_shown_slider (), &attack);
	EXPECT_TRUE (frame ().use_global_section ().is_tempo_mode ());
	EXPECT_EQ (frame ().use_global_section ().use_oscilloscope ().get_param (), id_of (Lfo::Param_ADSR_ATK_S));
	EXPECT_EQ (mod_section.get_destination (), &attack);
}

// The pictures are drawn from the page's values: the LFO page's from its
// shape settings (the chaos plays no part), the envelopes' with their
// output range of 0 to 1.
TEST_F (ModulatorPagesTest, ThePicturesFollowThePageValues)
{
	choose_type (Lfo::Waveform_SINE);
	const auto points = [this] { return list_points (lfo ().use_viewer ().get_curve ()); };
	const auto sine = points ();
	ASSERT_FALSE (sine.empty ());
	set_engine_value (id_of (Lfo::Param_CHAOS), 0.8);
	EXPECT_EQ (points (), sine);
	set_engine_value (id_of (Lfo::Param_PH_DIST_AMT), 0.9);
	EXPECT_NE (points (), sine);
	EXPECT_DOUBLE_EQ (_section.get_output_min (), lfo ().use_viewer ().get_output_min ());
	EXPECT_DOUBLE_EQ (_section.get_output_max (), lfo ().use_viewer ().get_output_max ());
	EXPECT_DOUBLE_EQ (_section.get_depth (), lfo ().use_depth ().getValue ());

	choose_type (Lfo::Waveform_ADSR);
	EXPECT_FALSE (_section.use_adsr_page ().use_viewer ().get_curve ().isEmpty ());
	EXPECT_EQ (_section.get_output_min (), 0);
	EXPECT_EQ (_section.get_output_max (), 1);
	choose_type (Lfo::Waveform_ENV_FOLLOWER);
	EXPECT_FALSE (_section.use_ef_page ().use_viewer ().get_curve ().isEmpty ());
	EXPECT_EQ (_section.get_output_min (), 0);
	EXPECT_EQ (_section.get_output_max (), 1);
}

// The envelope pages' one switch puts all of their times on the tempo.
TEST_F (ModulatorPagesTest, TheEnvelopeSwitchesWriteEveryTimeSwitch)
{
	const struct
	{
		TempoSwitch *switch_ptr;
		std::vector<int> entry_list;
	} case_arr[] = {
		{ &_section.use_adsr_page ().use_tempo_switch (),
		  { Lfo::Param_ADSR_ATK_SWITCH, Lfo::Param_ADSR_DCY_SWITCH, Lfo::Param_ADSR_SUS_SWITCH,
		    Lfo::Param_ADSR_RLS_SWITCH } },
		{ &_section.use_ef_page ().use_tempo_switch (),
		  { Lfo::Param_EF_ATK_SWITCH, Lfo::Param_EF_DCY_SWITCH, Lfo::Param_EF_HOLD_SWITCH } },
	};
	for (const auto &c : case_arr)
	{
		_dsp_uptr->clear_records ();
		c.switch_ptr->use_toggle ().setToggleState (false, juce::sendNotificationSync);
		std::vector<int> id_list;
		for (const auto &call : _dsp_uptr->_host_call_list)
		{
			id_list.push_back (call.id);
			EXPECT_EQ (call.val, 0.0);
		}
		std::vector<int> expected;
		for (const int entry : c.entry_list)
		{
			expected.push_back (id_of (entry));
		}
		std::sort (id_list.begin (), id_list.end ());
		std::sort (expected.begin (), expected.end ());
		EXPECT_EQ (id_list, expected);
	}
}

// The pages' tables at the base size, and the same at 1.5 times it, by the
// layout rule: (size x design pixels) / design size.
TEST_F (ModulatorPagesTest, ControlsSitWhereTheLayoutPutsThem)
{
	AdsrParamSection &adsr = _section.use_adsr_page ();
	EfParamSection &ef = _section.use_ef_page ();
	const struct
	{
		juce::Component *comp_ptr;
		juce::Rectangle<int> rect;
	} case_arr[] = {
		{ &_section.use_type_selector (), { 29, 259, 98, 15 } },
		{ &_section.use_name_label (), { 29, 508, 150, 15 } },
		{ &_section.use_value_label (), { 180, 508, 70, 15 } },
		{ &_section.use_select_button (), { 256, 506, 46, 17 } },
		{ &lfo ().use_viewer (), { 61, 290, 163, 63 } },
		{ &lfo ().use_step_editor (), { 29, 290, 196, 63 } },
		{ &lfo ().use_depth (), { 227, 286, 68, 68 } },
		{ &lfo ().use_sign (), { 33, 291, 23, 23 } },
		{ &lfo ().use_polarity (), { 33, 327, 23, 23 } },
		{ &lfo ().use_period (), { 0, 358, 124, 58 } },
		{ &lfo ().use_knob (Knob::Knob_PHASE_OFS), { 124, 358, 57, 58 } },
		{ &lfo ().use_knob (Knob::Knob_SNH), { 179, 358, 57, 58 } },
		{ &lfo ().use_knob (Knob::Knob_SMOOTH), { 234, 358, 57, 58 } },
		{ &lfo ().use_knob (Knob::Knob_VAR_TIME), { 71, 426, 57, 58 } },
		{ &lfo ().use_knob (Knob::Knob_PH_DIST_AMT), { 124, 426, 57, 58 } },
		{ &lfo ().use_knob (Knob::Knob_PH_DIST_OFS), { 179, 426, 57, 58 } },
		{ &lfo ().use_knob (Knob::Knob_CHAOS), { 234, 426, 57, 58 } },
		{ &lfo ().use_knob (Knob::Knob_VAR_SHAPE), { 234, 426, 57, 58 } },
		{ &adsr.use_viewer (), { 69, 290, 157, 60 } },
		{ &adsr.use_depth (), { 227, 286, 68, 68 } },
		{ &adsr.use_tempo_switch (), { 33, 327, 32, 27 } },
		{ &adsr.use_time (AdsrParamSection::Time_ATTACK), { 39, 358, 57, 58 } },
		{ &adsr.use_time (AdsrParamSection::Time_DECAY), { 105, 358, 57, 58 } },
		{ &adsr.use_time (AdsrParamSection::Time_SUSTAIN), { 171, 358, 57, 58 } },
		{ &adsr.use_time (AdsrParamSection::Time_RELEASE), { 237, 358, 57, 58 } },
		{ &adsr.use_sustain_level (), { 204, 426, 57, 58 } },
		{ &ef.use_viewer (), { 69, 290, 157, 60 } },
		{ &ef.use_depth (), { 227, 286, 68, 68 } },
		{ &ef.use_tempo_switch (), { 33, 327, 32, 27 } },
		{ &ef.use_time (EfParamSection::Time_ATTACK), { 66, 358, 58, 58 } },
		{ &ef.use_time (EfParamSection::Time_HOLD), { 139, 358, 58, 58 } },
		{ &ef.use_time (EfParamSection::Time_DECAY), { 212, 358, 58, 58 } },
	};
	for (const int scale_x2 : { 2, 3 })
	{
		const int w = 336 * scale_x2 / 2;
		const int h = 550 * scale_x2 / 2;
		place (w, h);
		for (GuiPart *page_ptr :
		     { static_cast<GuiPart *> (&lfo ()), static_cast<GuiPart *> (&adsr), static_cast<GuiPart *> (&ef) })
		{
			EXPECT_EQ (page_ptr->getBounds (), juce::Rectangle<int> (0, 0, w, h));
		}
		for (const auto &c : case_arr)
		{
			SCOPED_TRACE (c.comp_ptr->getName () + " " + juce::String (w));
			const juce::Rectangle<int> expected (c.rect.getX () * w / 336, c.rect.getY () * h / 550,
			                                     c.rect.getWidth () * w / 336, c.rect.getHeight () * h / 550);
			EXPECT_EQ (c.comp_ptr->getBounds (), expected);
		}
	}
}

// The step editor's playhead follows the modulator's phase as the engine
// renders it, and goes with the animation switch; the envelope pictures
// keep running, the LFO picture stops.
TEST_F (ModulatorPagesTest, PlayheadFollowsThePhaseAndStopsWithTheAnimation)
{
	constexpr int nbr_steps = 8;
	DspInterface &dsp = *_dsp_uptr;
	choose_type (Lfo::Waveform_STEP_SEQ);
	lfo ().use_step_editor ().use_count_slider ().setValue (nbr_steps, juce::sendNotificationSync);
	dsp.set_param_from_gui (id_of (Lfo::Param_PERIOD_SWITCH), Lfo::TimeMode_TIME);
	dsp.set_param_from_gui (id_of (Lfo::Param_PERIOD_S), 1.0);
	pump_messages ();
	ASSERT_TRUE (lfo ().use_step_editor ().isVisible ());
	ASSERT_EQ (engine_value (id_of (Lfo::Param_NBR_STEPS)), nbr_steps);
	GraphicalStepSequencer &grid = lfo ().use_step_editor ().use_grid ();
	ASSERT_EQ (grid.get_step_count (), nbr_steps);

	// The modulation section switches its own pages; this one is the
	// fixture's.
	frame ().set_animation_enabled (true);
	_section.set_animation_enabled (true);
	ASSERT_TRUE (grid.is_playhead_running ());
	const Output *phase_ptr = grid.get_playhead_source ();
	ASSERT_NE (phase_ptr, nullptr);
	EXPECT_EQ (phase_ptr, dsp.find_monitor_output (ParamIds::mod_phase_monitor_id (_base)));

	DisplayRig rig (dsp);
	std::vector<int> seen;
	for (int tick = 0; tick < 40; ++tick)
	{
		rig.render_constant (DisplayRig::_tick_len, 0.0f);
		grid.timerCallback ();
		const double phase = phase_ptr->read (0);
		EXPECT_EQ (grid.get_playhead_step (), int (std::floor (nbr_steps * phase))) << tick;
		if (seen.empty () || seen.back () != grid.get_playhead_step ())
		{
			seen.push_back (grid.get_playhead_step ());
		}
	}
	// About 1.3 periods of one second: every step came round.
	EXPECT_GE (seen.size (), std::size_t (nbr_steps));

	frame ().set_animation_enabled (false);
	_section.set_animation_enabled (false);
	EXPECT_FALSE (grid.is_playhead_running ());
	EXPECT_EQ (grid.get_playhead_step (), -1);
	EXPECT_EQ (grid.get_playhead_source (), nullptr);
	EXPECT_FALSE (lfo ().use_viewer ().is_running ());
	EXPECT_TRUE (_section.use_adsr_page ().use_viewer ().is_running ());
	EXPECT_TRUE (_section.use_ef_page ().use_viewer ().is_running ());
	EXPECT_FALSE (_section.isTimerRunning ());
}

// The four pages in the editor at its base size, for a look by eye
// (gui_page_*.png in the build folder).
TEST_F (ModulatorPagesTest, ThePagesInTheEditor)
{
	const auto shoot = [this] (const char *name_0)
	{
		const juce::Image shot = frame ().createComponentSnapshot (frame ().getLocalBounds (), true, 1.0f);
		write_png (shot, name_0);
		return shot;
	};
	// The page's area, in the editor: the viewers are amber on dark.
	const auto count_amber = [] (const juce::Image &img, juce::Rectangle<int> area)
	{
		int nbr = 0;
		for (int y = area.getY (); y < area.getBottom (); ++y)
		{
			for (int x = area.getX (); x < area.getRight (); ++x)
			{
				const juce::Colour c = img.getPixelAt (x, y);
				nbr += (c.getRed () > 130 && c.getGreen () > 90 && c.getBlue () < 90) ? 1 : 0;
			}
		}
		return nbr;
	};
	const int page_x = frame ().get_modulation_section ()->getX ();

	GuiSlider &smooth = lfo ().use_knob (Knob::Knob_SMOOTH);
	smooth.setValue (0.3, juce::dontSendNotification);
	// As after a drag: the knob's caption is back to its name.
	if (smooth.onDragEnd)
	{
		smooth.onDragEnd ();
	}
	_section.show_control_value (&smooth, false);
	choose_type (Lfo::Waveform_SINE);
	const juce::Image lfo_shot = shoot ("gui_page_lfo.png");
	EXPECT_GT (count_amber (lfo_shot, { page_x + 61, 290, 163, 63 }), 150);

	choose_type (Lfo::Waveform_STEP_SEQ);
	StepSequencerSection &steps = lfo ().use_step_editor ();
	steps.use_count_slider ().setValue (16, juce::sendNotificationSync);
	for (int i = 0; i < steps.get_nbr_step_sliders (); ++i)
	{
		steps.use_step_slider (i).setValue (std::sin (i * 0.7) * 0.9, juce::sendNotificationSync);
	}
	const juce::Image steps_shot = shoot ("gui_page_steps.png");
	EXPECT_GT (count_amber (steps_shot, { page_x + 69, 290, 156, 63 }), 1000);

	choose_type (Lfo::Waveform_ADSR);
	const juce::Image adsr_shot = shoot ("gui_page_adsr.png");
	EXPECT_GT (count_amber (adsr_shot, { page_x + 69, 290, 157, 60 }), 100);

	choose_type (Lfo::Waveform_ENV_FOLLOWER);
	const juce::Image ef_shot = shoot ("gui_page_follower.png");
	EXPECT_GT (count_amber (ef_shot, { page_x + 69, 290, 157, 60 }), 100);
}
