#include "DisplayRig.h"
#include "GuiFixture.h"
#include "ReviewPng.h"
#include "gui/GuiTestIds.h"

#include "gui/browser/DeleteSection.h"
#include "gui/browser/PatchBrowser.h"
#include "gui/browser/SaveSection.h"
#include "gui/controls/ComboSelector.h"
#include "gui/controls/GuiSlider.h"
#include "gui/frame/CindraveGui.h"
#include "gui/macro/MacroParamSection.h"
#include "gui/macro/MacroSection.h"
#include "gui/macro/MacroSlider.h"
#include "gui/macro/MacrosSection.h"
#include "gui/modulation/LfoParamSection.h"
#include "gui/modulation/ModulationMeter.h"
#include "gui/modulation/ModulationOverlay.h"
#include "gui/modulation/ModulationParamSection.h"
#include "gui/modulation/ModulationSection.h"
#include "gui/modulation/ModulationSlider.h"
#include "gui/sections/DSPSection.h"

#include "engine/PluginEngine.h"
#include "engine/desc/CindraveDesc.h"
#include "engine/desc/LfoModuleDesc.h"
#include "engine/desc/ParamIds.h"
#include "engine/graph/Output.h"

#include <cmath>

namespace
{

class ModulationMeterTest : public GuiFixture
{
protected:
	~ModulationMeterTest () override { _window_uptr->removeFromDesktop (); }

	void show_window ()
	{
		_window_uptr->addToDesktop (0);
		_window_uptr->setVisible (true);
	}

	ModulationOverlay &overlay () const { return frame ().use_modulation_overlay (); }
	GuiSlider &dsp_slider (int id) const { return *frame ().use_dsp_section ().get_sliders ().at (id).front (); }
	ModulationMeter &first_meter (int id) const { return *overlay ().get_meters ().at (id).front (); }

	// Every meter sits on its slider, in the frame's coordinates.
	void expect_meters_on_sliders () const
	{
		for (const auto *meters_ptr : { &overlay ().get_meters (), &frame ().use_macro_overlay ().get_meters () })
		{
			for (const auto &node : *meters_ptr)
			{
				for (const auto &meter_uptr : node.second)
				{
					const GuiSlider &slider = *meter_uptr->get_slider ();
					const juce::Rectangle<int> want (frame ().getLocalPoint (&slider, juce::Point<int> ()),
					                                 frame ().getLocalPoint (&slider, juce::Point<int> ()) +
					                                     juce::Point<int> (slider.getWidth (), slider.getHeight ()));
					EXPECT_EQ (meter_uptr->getBounds (), want) << node.first;
				}
			}
		}
	}
};

} // namespace

// Right after the editor opens, and after a resize with nothing selected
// since, every meter covers its control.
TEST_F (ModulationMeterTest, MetersFollowTheLayoutFromTheStart)
{
	expect_meters_on_sliders ();
	EXPECT_EQ (first_meter (_cutoff).getBounds (),
	           dsp_slider (_cutoff).getBounds () + frame ().use_dsp_section ().getPosition ());
	_window_uptr->setSize (1395, 825);
	frame ().setBounds (_window_uptr->getLocalBounds ());
	expect_meters_on_sliders ();
	_window_uptr->setSize (700, 414);
	frame ().setBounds (_window_uptr->getLocalBounds ());
	expect_meters_on_sliders ();
}

// A meter shows only while its control does and no modal window blocks
// it; it is drawn under the patch browser and the dialogs.
TEST_F (ModulationMeterTest, MetersShowWithTheirControlsOnly)
{
	show_window ();
	frame ().select_slider (&dsp_slider (_reso));
	ModulationSection &section = *frame ().get_modulation_section ();
	section.find_mod_tab (ParamIds::mod_source_id (0))->setValue (0.8, juce::sendNotificationSync);
	overlay ().timerCallback ();
	ModulationMeter &reso_meter = first_meter (_reso);
	EXPECT_TRUE (reso_meter.isVisible ());
	EXPECT_TRUE (reso_meter.is_active ());
	EXPECT_EQ (reso_meter.getParentComponent (), &frame ());

	// The depth knob of modulator 2's page, which is hidden.
	LfoParamSection &page2 = section.find_mod_page (ParamIds::mod_source_id (1))->use_lfo_page ();
	const int depth2 = page2.use_depth ().get_param_id ();
	ModulationMeter *depth_meter_ptr = nullptr;
	for (const auto &meter_uptr : overlay ().get_meters ().at (depth2))
	{
		depth_meter_ptr = (meter_uptr->get_slider () == &page2.use_depth ()) ? meter_uptr.get () : depth_meter_ptr;
	}
	ASSERT_NE (depth_meter_ptr, nullptr);
	overlay ().timerCallback ();
	EXPECT_FALSE (depth_meter_ptr->isVisible ());
	section.modulation_slider_selected (section.find_mod_tab (ParamIds::mod_source_id (1)));
	overlay ().timerCallback ();
	EXPECT_TRUE (depth_meter_ptr->isVisible ());

	// Under the browser and the dialogs.
	const int meter_z = frame ().getIndexOfChildComponent (&reso_meter);
	for (juce::Component *comp_ptr : { static_cast<juce::Component *> (&frame ().use_patch_browser ()),
	                                   static_cast<juce::Component *> (&frame ().use_save_section ()),
	                                   static_cast<juce::Component *> (&frame ().use_delete_section ()) })
	{
		EXPECT_LT (meter_z, frame ().getIndexOfChildComponent (comp_ptr));
	}
	frame ().use_patch_browser ().setVisible (true);
	overlay ().timerCallback ();
	frame ().use_macro_overlay ().timerCallback ();
	EXPECT_LT (frame ().getIndexOfChildComponent (&reso_meter),
	           frame ().getIndexOfChildComponent (&frame ().use_patch_browser ()));
	frame ().use_patch_browser ().setVisible (false);

	// A modal window hides them all.
	{
		juce::Component modal;
		modal.setSize (100, 100);
		modal.addToDesktop (0);
		modal.setVisible (true);
		modal.enterModalState (false);
		overlay ().timerCallback ();
		frame ().use_macro_overlay ().timerCallback ();
		for (const auto *meters_ptr : { &overlay ().get_meters (), &frame ().use_macro_overlay ().get_meters () })
		{
			for (const auto &node : *meters_ptr)
			{
				for (const auto &meter_uptr : node.second)
				{
					EXPECT_FALSE (meter_uptr->isVisible ()) << node.first;
				}
			}
		}
		modal.exitModalState (0);
		modal.removeFromDesktop ();
	}
	overlay ().timerCallback ();
	EXPECT_TRUE (reso_meter.isVisible ());
}

// The arc's radius and centre by the control's height.
TEST_F (ModulationMeterTest, TheArcFitsTheKnobsHeight)
{
	GuiSlider knob (param_map (), _reso);
	knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
	ModulationMeter meter (nullptr, knob);
	const struct
	{
		int h;
		float radius;
		float cy;
	} row_arr[] = {
		{ 68, 0.32f * 68, 34.0f },
		{ 94, 0.32f * 94, 46.0f },
		{ 95, 0.15f * 95, 47.5f },
		{ 120, 0.15f * 120, 60.0f },
	};
	for (const auto &row : row_arr)
	{
		SCOPED_TRACE (row.h);
		knob.setSize (80, row.h);
		meter.setSize (80, row.h);
		EXPECT_FLOAT_EQ (meter.get_radius (), row.radius);
		EXPECT_FLOAT_EQ (meter.get_centre ().x, 40.0f);
		EXPECT_FLOAT_EQ (meter.get_centre ().y, row.cy);
	}
}

// An integer bar lights the cell its end position rounds to.
TEST_F (ModulationMeterTest, AnIntegerBarLightsOneCell)
{
	const struct
	{
		double max;
		double end;
		int cell;
	} row_arr[] = { { 4, 0.5, 2 }, { 4, 0.0, 0 }, { 4, 1.0, 4 }, { 4, 0.62, 2 }, { 4, 0.63, 3 }, { 7, 0.5, 4 } };
	for (const auto &row : row_arr)
	{
		EXPECT_EQ (ModulationMeter::find_integer_cell (row.max, row.end), row.cell) << row.max << " " << row.end;
	}
}

// Where a meter puts its reference, start and end (slider proportions) for
// a modulation value m and a macro value c. Times and beats move by m times
// their native maximum; other parameters by m along their travel. The macro
// value shifts the range.
TEST_F (ModulationMeterTest, TheRangeFollowsTheParametersKind)
{
	const int period_s = ParamIds::mod_id (0, LfoModuleDesc::Param_PERIOD_S);
	const int period_beats = ParamIds::mod_id (0, LfoModuleDesc::Param_PERIOD_BEATS);
	// Tone travels linearly over 0 ... 1; the period in seconds over
	// log10 (t / 0.01) / 4 (0.01 to 100 s); in beats over log2 (b / 2^-6) / 14
	// (2^-6 to 256 beats).
	const double p2s = 0.5 + std::log10 (2.0) / 4;
	const double p1b = 6.0 / 14;
	const double p356b = (std::log2 (3.56) + 6) / 14;
	const struct
	{
		int id;
		double val;
		double mod;
		double mac;
		double ref;
		double start;
		double end;
	} row_arr[] = {
		{ _tone, 0.5, 0.2, 0.0, 0.5, 0.5, 0.7 },
		{ _tone, 0.5, 0.2, 0.1, 0.5, 0.6, 0.8 },
		{ _tone, 0.5, -0.4, 0.1, 0.5, 0.6, 0.2 },
		{ _tone, 0.9, 0.3, 0.05, 0.9, 0.95, 1.0 },
		{ _tone, 0.1, 0.0, -0.3, 0.1, 0.0, 0.0 },
		// One hundredth of the 100 s maximum: 1 s more.
		{ period_s, 1.0, 0.01, 0.0, p2s, 0.5, p2s },
		{ period_s, 1.0, 0.01, 0.1, p2s, 0.6, p2s + 0.1 },
		{ period_s, 1.0, 2.0, 0.2, 1.0, 0.7, 1.0 },
		// One hundredth of the 256 beat maximum: 2.56 beats more.
		{ period_beats, 1.0, 0.01, 0.0, p356b, p1b, p356b },
		{ period_beats, 1.0, -0.5, 0.1, 0.0, p1b + 0.1, 0.1 },
	};
	Output mod_src (1);
	Output macro_src (1);
	for (const auto &row : row_arr)
	{
		SCOPED_TRACE (juce::String (row.id) + " " + juce::String (row.val) + " " + juce::String (row.mod) + " " +
		              juce::String (row.mac));
		GuiSlider slider (param_map (), row.id);
		slider.setValue (row.val, juce::dontSendNotification);
		ModulationMeter meter (&mod_src, slider);
		frame ().addChildComponent (meter);
		mod_src.write (row.mod);
		macro_src.write (row.mac);
		meter.set_value_source (&macro_src);
		EXPECT_NEAR (meter.get_ref_pos (), row.ref, 1e-9);
		EXPECT_NEAR (meter.get_start_pos (), row.start, 1e-9);
		EXPECT_NEAR (meter.get_end_pos (), row.end, 1e-9);
		frame ().removeChildComponent (&meter);
	}
}

// At their ticks, the modulation overlay's meters read the modulation sum
// and take the macro sum as their offset; the macro overlay's meters read
// the macro sum as their own range.
TEST_F (ModulationMeterTest, TheOverlaysMetersReadTheEnginesSums)
{
	show_window ();
	PluginEngine &engine = _dsp_uptr->use_engine ();
	// Nothing runs the engine here: the test writes its sums.
	auto &mod_sum = const_cast<Output &> (*engine.use_mod_output_map ().at (_tone));
	auto &macro_sum = const_cast<Output &> (*engine.use_macro_sum_output_map ().at (_tone));
	dsp_slider (_tone).setValue (0.4, juce::dontSendNotification);
	mod_sum.write (0.3);
	macro_sum.write (0.2);

	overlay ().timerCallback ();
	const ModulationMeter &mod_meter = first_meter (_tone);
	EXPECT_DOUBLE_EQ (mod_meter.get_mod_value (), 0.3);
	EXPECT_DOUBLE_EQ (mod_meter.get_macro_value (), 0.2);
	EXPECT_NEAR (mod_meter.get_start_pos (), 0.6, 1e-9);
	EXPECT_NEAR (mod_meter.get_end_pos (), 0.9, 1e-9);

	MacroSection &macro_overlay = frame ().use_macro_overlay ();
	macro_overlay.timerCallback ();
	const ModulationMeter &macro_meter = *macro_overlay.get_meters ().at (_tone).front ();
	EXPECT_DOUBLE_EQ (macro_meter.get_mod_value (), 0.2);
	EXPECT_DOUBLE_EQ (macro_meter.get_macro_value (), 0.0);
	EXPECT_NEAR (macro_meter.get_start_pos (), 0.4, 1e-9);
	EXPECT_NEAR (macro_meter.get_end_pos (), 0.6, 1e-9);
}

// The editor with modulated controls, a macro page and named macros, for a
// look by eye (gui_modulation_*.png in the build folder).
TEST_F (ModulationMeterTest, TheModulationEditorForReview)
{
	show_window ();
	ModulationSection &section = *frame ().get_modulation_section ();
	frame ().select_slider (&dsp_slider (_reso));
	section.find_mod_tab (ParamIds::mod_source_id (0))->setValue (0.8, juce::sendNotificationSync);
	section.find_mod_tab (ParamIds::mod_source_id (2))->setValue (0.3, juce::sendNotificationSync);
	section.find_macro_tab (ParamIds::macro_source_id (1))->setValue (0.9, juce::sendNotificationSync);
	frame ().select_slider (&dsp_slider (_cutoff));
	section.find_mod_tab (ParamIds::mod_source_id (0))->setValue (0.7, juce::sendNotificationSync);
	const int count_id = ParamIds::dsp_id (CindraveDesc::Param_BAND_COUNT);
	frame ().select_slider (&dsp_slider (count_id));
	section.find_mod_tab (ParamIds::mod_source_id (0))->setValue (0.9, juce::sendNotificationSync);
	frame ().select_slider (&dsp_slider (_cutoff));
	_dsp_uptr->set_patch_info ("Macro 1", "Sweep");
	frame ().use_macros_section ().refresh_from_dsp ();

	// The meters read the engine's sums: a little audio lets the modulators
	// move the controls.
	DisplayRig rig (*_dsp_uptr);
	rig.render_constant (DisplayRig::_tick_len * 4, 0.0f);
	const auto shoot = [this, &rig] (const char *name_0)
	{
		rig.render_constant (DisplayRig::_tick_len * 3, 0.0f);
		frame ().use_modulation_overlay ().timerCallback ();
		frame ().use_macro_overlay ().timerCallback ();
		frame ().get_modulation_section ()->timerCallback ();
		const juce::Image shot = frame ().createComponentSnapshot (frame ().getLocalBounds (), true, 1.0f);
		write_png (shot, name_0);
		return shot;
	};
	const juce::Image mod_shot = shoot ("gui_modulation_section.png");

	section.macro_slider_selected (section.find_macro_tab (ParamIds::macro_source_id (0)));
	section.find_macro_tab (ParamIds::macro_source_id (0))->setValue (0.85, juce::sendNotificationSync);
	section.find_macro_page (ParamIds::macro_source_id (0))->use_curve_selector ().handle_menu_result (3);
	section.find_macro_page (ParamIds::macro_source_id (0))
	    ->use_range_slider ()
	    .setMinAndMaxValues (0.2, 0.8, juce::sendNotificationSync);
	const juce::Image macro_shot = shoot ("gui_modulation_macro_page.png");

	EXPECT_EQ (mod_shot.getWidth (), 930);
	EXPECT_EQ (macro_shot.getHeight (), 550);
	EXPECT_TRUE (first_meter (_cutoff).isVisible ());
}
