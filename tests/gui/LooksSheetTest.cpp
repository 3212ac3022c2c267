/*
 * Draws controls with every look into two review sheets, one at normal size and one at twice the
 * size, checking along the way that each control draws something and that its hover or selected
 * state differs from its rest state. put takes a rest snapshot, brings the control to the
 * requested state through the window's mouse or the frame's selection, compares, draws the control
 * and a caption into each sheet, then moves the pointer away and selects _other so the next
 * control starts at rest. The test adds controls one after another, writes both sheets, then
 * detaches every look before the controls go out of scope.
 */
#include "DisplayRig.h"
#include "LookFixture.h"

#include "gui/controls/GuiSlider.h"
#include "gui/frame/CindraveGui.h"
#include "gui/macro/MacroSlider.h"
#include "gui/modulation/ModulationSlider.h"
#include "gui/resources/Fonts.h"
#include "gui/resources/GuiShared.h"
#include "gui/resources/SharedColours.h"

#include "engine/desc/CindraveDesc.h"
#include "engine/desc/LfoModuleDesc.h"
#include "engine/desc/ParamIds.h"

#include <memory>
#include <vector>

namespace
{

// Controls drawn by every look in the states a user sees, side by side on
// the editor's graphite (gui_looks.png and, at twice the size,
// gui_looks_2x.png in the build folder, for review by eye). Each control
// draws something, and a control under the pointer or selected looks
// different from the same control at rest.
class LooksSheetTest : public LookFixture
{
protected:
	// How put brings a control to the state being drawn: nothing, the pointer over its centre, or
	// selection in the frame.
	enum class State
	{
		REST,
		HOVER,
		SELECTED,
	};

	// _other is a cutoff slider that exists only so put can move the frame's selection off the
	// control just drawn.
	LooksSheetTest ()
	: _other (param_map (), cutoff_id)
	{
		// One canvas per scale, index 0 at 1x and index 1 at 2x; put depends on this order, taking
		// the scale as index plus one.
		for (const float scale : { 1.0f, 2.0f })
		{
			// 960 x 640 logical pixels times the scale, opaque RGB, with the gradient running over
			// the full scaled height.
			juce::Image canvas (juce::Image::RGB, int (960 * scale), int (640 * scale), true);
			juce::Graphics g (canvas);
			g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xff1c1e22), 0.0f,
			                                                   juce::Colour (0xff25282d), 640.0f * scale));
			g.fillAll ();
			_canvas_list.push_back (canvas);
		}
	}

	// Adds a rotary knob owned by _slider_list, with the given look and highlight variant, places
	// it in the frame at w x h, and returns it so callers can change its style, range or value
	// afterwards.
	GuiSlider &add_knob (int id, juce::LookAndFeel *look, int w, int h, double proportion, bool variant_flag = false)
	{
		auto &knob = *_slider_list.emplace_back (std::make_unique<GuiSlider> (param_map (), id));
		knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
		knob.setLookAndFeel (look);
		knob.set_highlight_variant (variant_flag);
		// The value comes from a proportion of the travel, so it works whatever range the
		// parameter has; dontSendNotification means no listeners are told.
		knob.setValue (knob.proportionOfLengthToValue (proportion), juce::dontSendNotification);
		place (knob, { 0, 0, w, h });
		return knob;
	}

	// Draws comp in a state at (x, y) of the sheet, with a caption below.
	void put (juce::Component &comp, int x, int y, State state, const juce::String &caption)
	{
		// The hover point is the centre in the control's own coordinates, for example (47, 47) for
		// a 95 x 95 knob.
		const juce::Point<int> centre (comp.getWidth () / 2, comp.getHeight () / 2);
		const juce::Image at_rest = snapshot (comp);
		// Any pixel with alpha above zero counts; the snapshot is transparent wherever nothing is
		// painted.
		EXPECT_GT (count_pixels (at_rest, [] (juce::Colour c) { return c.getAlpha () > 0; }), 0)
		    << caption << " draws nothing";
		if (state == State::HOVER)
		{
			hover (comp, centre);
		}
		else if (state == State::SELECTED)
		{
			frame ().select_slider (&comp);
		}
		// REST is never compared; the other states must change at least one pixel by more than
		// count_differences' tolerance.
		if (state != State::REST)
		{
			EXPECT_GT (count_differences (snapshot (comp), at_rest), 0) << caption << " looks as it does at rest";
		}
		for (size_t i = 0; i < _canvas_list.size (); ++i)
		{
			// The transform scales the placement and the caption, while the picture itself is
			// rendered at that scale, so on the 2x sheet it lands one to one on the device pixels
			// and is not upscaled.
			const float scale = float (i + 1);
			juce::Graphics g (_canvas_list[i]);
			g.addTransform (juce::AffineTransform::scale (scale));
			g.drawImage (snapshot (comp, scale), juce::Rectangle<float> (float (x), float (y), float (comp.getWidth ()),
			                                                             float (comp.getHeight ())));
			g.setColour (juce::Colour (0xff838383));
			g.setFont (Fonts::get_instance ().get_font (0).withHeight (11.0f));
			// The caption box starts 2 pixels below the control, is 14 high and is 40 wider than
			// the control, centred on it.
			g.drawText (caption, x - 20, y + comp.getHeight () + 2, comp.getWidth () + 40, 14,
			            juce::Justification::centredTop);
		}
		// Resetting both the pointer and the selection here keeps the next put's rest snapshot
		// free of this control's state.
		move_away ();
		frame ().select_slider (&_other);
	}

	void write_sheets ()
	{
		write_png (_canvas_list[0], "gui_looks.png");
		write_png (_canvas_list[1], "gui_looks_2x.png");
	}

	// Shared by _other and the HugeDSP knob drawn in the test.
	static constexpr int cutoff_id = ParamIds::dsp_id (CindraveDesc::Param_CUTOFF);
	GuiSlider _other;
	std::vector<std::unique_ptr<GuiSlider>> _slider_list;
	std::vector<juce::Image> _canvas_list;
};

} // namespace

TEST_F (LooksSheetTest, EveryLookDrawsItsControls)
{
	const int reso_id = ParamIds::dsp_id (CindraveDesc::Param_RESO);
	const int tone_id = ParamIds::dsp_id (CindraveDesc::Param_TONE);

	// Filter knobs: rest, under the pointer, selected, variant selected.
	auto &def = add_knob (reso_id, get_default_look_and_feel (), 95, 95, 0.3);
	put (def, 10, 10, State::REST, "Default");
	put (def, 110, 10, State::HOVER, "Default hover");
	put (def, 210, 10, State::SELECTED, "Default selected");
	// The black knob has the highlight variant on, so its selected cell shows the variant.
	auto &black = add_knob (tone_id, get_black_look_and_feel (), 95, 95, 0.5, true);
	put (black, 310, 10, State::REST, "Black");
	put (black, 410, 10, State::SELECTED, "Black variant");
	// At 195 square the HugeDSP knob needs cells 220 apart.
	auto &huge = add_knob (cutoff_id, get_huge_dsp_look_and_feel (), 195, 195, 0.4);
	put (huge, 520, 10, State::REST, "HugeDSP");
	put (huge, 740, 10, State::SELECTED, "HugeDSP selected");

	auto &black_large = add_knob (reso_id, get_black_large_look_and_feel (), 139, 139, 0.7);
	put (black_large, 10, 130, State::REST, "BlackLarge");
	put (black_large, 160, 130, State::HOVER, "BlackLarge hover");
	auto &large = add_knob (reso_id, get_large_look_and_feel (), 139, 139, 0.2);
	put (large, 310, 130, State::REST, "Large");
	auto &large_variant = add_knob (reso_id, get_large_look_and_feel (), 139, 139, 0.6, true);
	put (large_variant, 460, 130, State::SELECTED, "Large variant");

	// Bars, buttons and toggles of the base look.
	auto &bar = add_knob (ParamIds::macro_range_id (0), get_default_look_and_feel (), 120, 16, 0.0);
	// Bars reuse add_knob and then change style and range; the proportion passed to add_knob is
	// replaced by the value set here.
	bar.setSliderStyle (juce::Slider::LinearBar);
	bar.setRange (0.0, 1.0);
	bar.setValue (0.7, juce::dontSendNotification);
	put (bar, 620, 230, State::REST, "bar");
	// The same bar with the variant flag on, captioned as bipolar.
	auto &bipolar = add_knob (ParamIds::macro_range_id (0), get_default_look_and_feel (), 120, 16, 0.0, true);
	bipolar.setSliderStyle (juce::Slider::LinearBar);
	bipolar.setRange (0.0, 1.0);
	bipolar.setValue (0.3, juce::dontSendNotification);
	put (bipolar, 760, 230, State::REST, "bipolar bar");
	// The parameters panel's gain bars, 43 x 76: low, high and under the
	// pointer.
	auto &level = add_knob (ParamIds::dsp_id (CindraveDesc::Param_GAIN_IN), get_default_look_and_feel (), 43, 76, 0.0);
	level.setSliderStyle (juce::Slider::LinearBarVertical);
	put (level, 620, 280, State::REST, "min");
	// One control is drawn three times: put snapshots on each call, so changing the value between
	// calls gives the minimum, the maximum and 60%.
	level.setValue (level.proportionOfLengthToValue (1.0), juce::dontSendNotification);
	put (level, 670, 280, State::REST, "max");
	level.setValue (level.proportionOfLengthToValue (0.6), juce::dontSendNotification);
	put (level, 720, 280, State::HOVER, "hover");
	// The text look on the same gain parameter, with the variant flag on.
	auto &density =
	    add_knob (ParamIds::dsp_id (CindraveDesc::Param_GAIN_IN), get_text_look_and_feel (), 43, 76, 0.4, true);
	density.setSliderStyle (juce::Slider::LinearBarVertical);
	put (density, 770, 280, State::HOVER, "variant");

	// Plain framework buttons: put works on any Component, and the toggle state changes between
	// calls to show both off and on.
	juce::TextButton button;
	button.setName ("Browse");
	button.setLookAndFeel (get_default_look_and_feel ());
	place (button, { 0, 0, 80, 24 });
	put (button, 10, 300, State::REST, "idle");
	put (button, 100, 300, State::HOVER, "hover");
	button.setToggleState (true, juce::dontSendNotification);
	put (button, 190, 300, State::REST, "on");
	juce::ToggleButton power;
	power.setLookAndFeel (get_default_look_and_feel ());
	place (power, { 0, 0, 30, 30 });
	put (power, 290, 297, State::REST, "off");
	power.setToggleState (true, juce::dontSendNotification);
	put (power, 340, 297, State::HOVER, "on");

	// Text look.
	juce::ToggleButton text_toggle ("Retrig");
	text_toggle.setLookAndFeel (get_text_look_and_feel ());
	place (text_toggle, { 0, 0, 70, 20 });
	put (text_toggle, 400, 300, State::REST, "text off");
	text_toggle.setToggleState (true, juce::dontSendNotification);
	put (text_toggle, 490, 300, State::HOVER, "text on");
	// A label drawn by the text look, at rest only.
	juce::Label label ({}, "Sensitivity");
	label.setLookAndFeel (get_text_look_and_feel ());
	place (label, { 0, 0, 100, 20 });
	put (label, 10, 350, State::REST, "label");

	// Modulation rows: tab amount bars, knobs, plus and minus.
	const juce::Colour amber (SharedColours::_amber_text);
	// Three modulation tabs with values 0.45, 0.65 and 0.85 (0.5 + 0.2 x (m - 1) + 0.15), 34
	// pixels apart.
	for (int m = 0; m < 3; ++m)
	{
		// ModulationSlider is kept in the GuiSlider list, so the cleanup loop at the end detaches
		// it too.
		auto &tab =
		    *_slider_list.emplace_back (std::make_unique<ModulationSlider> (param_map (), ParamIds::mod_source_id (m)));
		tab.setSliderStyle (juce::Slider::LinearBarVertical);
		tab.setRange (0.0, 1.0);
		tab.setValue (0.5 + 0.2 * (m - 1) + 0.15, juce::dontSendNotification);
		tab.setColour (juce::Slider::textBoxHighlightColourId, amber);
		tab.setLookAndFeel (get_modulation_look_and_feel ());
		place (tab, { 0, 0, 24, 80 });
		put (tab, 140 + 34 * m, 350, State::REST, "mod " + juce::String (m + 1));
	}
	// Two macro tabs at 0.8 and 0.35, each highlighted in its macro's colour at half alpha.
	for (int k = 0; k < 2; ++k)
	{
		auto &tab =
		    *_slider_list.emplace_back (std::make_unique<MacroSlider> (param_map (), ParamIds::macro_val_id (k)));
		tab.setSliderStyle (juce::Slider::LinearBarVertical);
		tab.setRange (0.0, 1.0);
		tab.setValue (k == 0 ? 0.8 : 0.35, juce::dontSendNotification);
		tab.setColour (juce::Slider::textBoxHighlightColourId,
		               juce::Colour (SharedColours::_macro_colour_arr[size_t (k)]).withAlpha (0.5f));
		tab.setLookAndFeel (get_modulation_look_and_feel ());
		place (tab, { 0, 0, 24, 80 });
		put (tab, 250 + 34 * k, 350, State::REST, "macro " + juce::String (k + 1));
	}
	const int lfo_gain = ParamIds::mod_id (0, LfoModuleDesc::Param_LFO_GAIN);
	auto &mod_knob = add_knob (lfo_gain, get_modulation_look_and_feel (), 58, 57, 0.3);
	put (mod_knob, 340, 350, State::REST, "mod knob");
	put (mod_knob, 410, 350, State::HOVER, "hover");
	auto &depth = add_knob (lfo_gain, get_large_modulation_look_and_feel (), 67, 67, 0.75);
	put (depth, 480, 345, State::REST, "depth");
	put (depth, 560, 345, State::HOVER, "hover");
	// An IncDecButtons slider whose range becomes 1 to 32 in steps of 1, showing 16.
	auto &steps = add_knob (ParamIds::macro_range_id (2), get_modulation_look_and_feel (), 90, 20, 0.3);
	steps.setSliderStyle (juce::Slider::IncDecButtons);
	steps.setTextBoxStyle (juce::Slider::TextBoxLeft, false, 40, 20);
	steps.setRange (1.0, 32.0, 1.0);
	steps.setValue (16.0, juce::dontSendNotification);
	put (steps, 650, 400, State::REST, "steps");

	// Macro knobs and a curve range.
	for (int k = 0; k < 4; ++k)
	{
		// Four macro knobs at 0.15, 0.4, 0.65 and 0.9 of their travel, 200 pixels apart.
		auto &macro = add_knob (ParamIds::macro_val_id (k), get_macro_look_and_feel (), 195, 195, 0.15 + 0.25 * k);
		// Rotary start and end angles in radians, with stopAtEnd set.
		macro.setRotaryParameters (3.9584069f, 8.6770792f, true);
		put (macro, 10 + 200 * k, 435, State::REST, "macro " + juce::String (k + 1));
	}
	// A two-value slider whose minimum and maximum sit at 0.2 and 0.8 of a 0 to 1 range, with the
	// track in the second macro colour.
	auto &range = add_knob (ParamIds::macro_range_id (1), get_macro_look_and_feel (), 242, 25, 0.0);
	range.setSliderStyle (juce::Slider::TwoValueHorizontal);
	range.setRange (0.0, 1.0);
	range.setMinAndMaxValues (0.2, 0.8, juce::dontSendNotification);
	range.setColour (juce::Slider::trackColourId, juce::Colour (SharedColours::_macro_colour_arr[1]));
	put (range, 700, 360, State::REST, "curve range");

	write_sheets ();

	// Every control is detached from its look before the test returns, so none still refers to a
	// look when it is destroyed.
	for (auto &slider_uptr : _slider_list)
	{
		slider_uptr->setLookAndFeel (nullptr);
	}
	for (juce::Component *comp : std::initializer_list<juce::Component *>{ &button, &power, &text_toggle, &label })
	{
		comp->setLookAndFeel (nullptr);
	}
}
