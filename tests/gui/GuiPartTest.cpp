/*
 * Exercises GuiPart, which registers sliders, buttons and child parts by parameter id, passes
 * values and notices between them and the recording engine, and creates name labels for sliders
 * during its background pass. Each test builds parts and controls over the fixture's parameter map
 * and wires them with add_slider, add_button and add_part. It then drives values, mouse events or
 * layout and checks the registries, a shared listener log, the engine's recorded host calls or the
 * label geometry. LabelledPart turns each queued Request into an add_slider_label call when its
 * background is painted. NamedListener lets the order of notices across nested parts be read back
 * as strings.
 */
#include "GuiFixture.h"
#include "gui/GuiTestIds.h"

#include "gui/GuiPart.h"
#include "gui/controls/ComboSelector.h"
#include "gui/controls/GuiButton.h"
#include "gui/controls/GuiSlider.h"
#include "gui/controls/GuiToggleButton.h"
#include "gui/controls/TempoSwitch.h"
#include "gui/frame/CindraveGui.h"
#include "gui/resources/Fonts.h"

#include "engine/desc/CindraveDesc.h"
#include "engine/desc/LfoModuleDesc.h"
#include "engine/desc/ParamIds.h"
#include "engine/graph/Value.h"

#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <vector>

namespace
{

// Computed once at namespace scope from the descriptor enum. The label test uses it as the slider
// whose name does not fit on one line.
const int _band_delay = ParamIds::dsp_id (CindraveDesc::Param_BAND_DELAY);

// Records which listener heard what, in order.
class NamedListener : public ControlListener
{
public:
	// Keeps only a reference to the log, so the log must outlive the listener. In every test the
	// log is declared before the listeners that write to it.
	NamedListener (std::string name, std::vector<std::string> &log)
	: _name (std::move (name))
	, _log (log)
	{
	}
	// Appends one "name id value" entry per call. The value is formatted by juce::String, and the
	// expected strings in the notice test must match that formatting exactly.
	void control_changed (int id, double val) override
	{
		_log.push_back (_name + " " + std::to_string (id) + " " + juce::String (val).toStdString ());
	}

private:
	std::string _name;
	std::vector<std::string> &_log;
};

// A part that labels its sliders in its background pass.
class LabelledPart : public GuiPart
{
public:
	// One label to build in the background pass. The label test's expected bounds show how each
	// field moves or sizes the label.
	struct Request
	{
		// Not owned; the slider must outlive every layout of the part that still holds this
		// request.
		GuiSlider *slider_ptr;
		// Pixels the label is raised. In the lifted case it is subtracted from y: 90 - 14 / 4 - 5
		// = 82.
		int lift;
		// Position used when the slider is not a direct child of the part, as the nested case
		// shows.
		juce::Point<int> fallback;
		// With wrapping, each line is 1.5 times this tall: 14 gives 21 for one word and 42 for
		// two.
		float font_height;
		bool wrap_flag;
	};

	using GuiPart::GuiPart;

	// The base pass runs first, then one label per request in list order, in white and with font
	// 6, the same font the label test measures with.
	void paint_background (juce::Graphics &g) override
	{
		GuiPart::paint_background (g);
		for (const auto &req : _request_list)
		{
			add_slider_label (g, *req.slider_ptr, req.lift, juce::Colours::white, req.fallback, req.font_height, 6,
			                  req.wrap_flag);
		}
	}

	// Public so tests can replace it between layouts. It holds one request in every test here.
	std::vector<Request> _request_list;
};

using GuiPartTest = GuiFixture;

} // namespace

// Adoption copies the child's registries at the moment add_part runs. For a shared id, sliders are
// kept as an ordered list, parent's first then child's. For buttons, the parent's own entry stays
// in place.
TEST_F (GuiPartTest, AdoptionMergesASnapshotOfTheChildsRegistries)
{
	const auto &pm = param_map ();
	GuiPart parent (pm, "parent");
	GuiPart child (pm, "child");
	GuiSlider parent_cutoff (pm, _cutoff);
	GuiSlider child_cutoff (pm, _cutoff);
	GuiSlider child_gain (pm, _lfo_gain);
	GuiButton parent_routing (pm, _routing);
	GuiButton child_routing (pm, _routing);
	GuiButton child_switch (pm, _lfo_switch);
	parent.add_slider (parent_cutoff, true);
	parent.add_button (parent_routing, true);
	child.add_slider (child_cutoff, true);
	child.add_slider (child_gain, true);
	child.add_button (child_routing, true);
	child.add_button (child_switch, true);

	// From here on the parent holds its own copy; later changes to the child's registries are not
	// merged.
	parent.add_part (child, true);

	EXPECT_THAT (parent.get_sliders ().at (_cutoff), testing::ElementsAre (&parent_cutoff, &child_cutoff));
	EXPECT_THAT (parent.get_sliders ().at (_lfo_gain), testing::ElementsAre (&child_gain));
	// The button registry keeps one pointer per id, so the child's routing button is not reachable
	// through the parent.
	EXPECT_EQ (parent.get_buttons ().at (_routing), &parent_routing);
	EXPECT_EQ (parent.get_buttons ().at (_lfo_switch), &child_switch);

	// Both sliders of one id follow the parent.
	parent.set_value (_cutoff, 880, juce::dontSendNotification);
	EXPECT_EQ (parent_cutoff.getValue (), 880);
	EXPECT_EQ (child_cutoff.getValue (), 880);

	// A slider registered after the adoption stays the child's.
	GuiSlider late (pm, _lfo_period);
	// Registered after the snapshot, so the parent neither lists this slider nor moves it; only
	// the child's own set_value reaches it.
	child.add_slider (late, true);
	const double late_val = late.getValue ();
	parent.set_value (_lfo_period, 7, juce::dontSendNotification);
	EXPECT_EQ (late.getValue (), late_val);
	EXPECT_EQ (parent.get_sliders ().count (_lfo_period), 0u);
	child.set_value (_lfo_period, 7, juce::dontSendNotification);
	EXPECT_EQ (late.getValue (), 7);
}

// A button is on for any value other than exactly 0.0. Negative values and NaN both compare
// unequal to zero, so both show as on.
TEST_F (GuiPartTest, ButtonsShowAnyNonZeroValueAsOn)
{
	const auto &pm = param_map ();
	GuiPart part (pm, "part");
	GuiButton button (pm, _routing);
	part.add_button (button, true);
	for (const auto &[val, on_flag] :
	     std::vector<std::pair<double, bool>>{ { 0.5, true }, { 0.0, false }, { -1.0, true }, { std::nan (""), true } })
	{
		part.set_value (_routing, val, juce::dontSendNotification);
		EXPECT_EQ (button.getToggleState (), on_flag) << val;
	}
	// apply_values reads the engine's value map rather than taking a single value, so the toggle
	// follows what the engine holds.
	_dsp_uptr->use_value_map ().at (_routing)->set_val (1);
	part.apply_values (_dsp_uptr->use_value_map ());
	EXPECT_TRUE (button.getToggleState ());
}

// notify_control_changed visits children before the part's own listeners, deepest first.
// apply_values, by contrast, informs only the listeners registered on the part itself.
TEST_F (GuiPartTest, NoticesReachChildrenFirstButValueLoadsOnlyThePartsOwnListeners)
{
	const auto &pm = param_map ();
	std::vector<std::string> log;
	GuiPart parent (pm, "parent");
	GuiPart child (pm, "child");
	GuiPart grandchild (pm, "grandchild");
	NamedListener on_parent ("parent", log);
	NamedListener on_child ("child", log);
	NamedListener on_grandchild ("grandchild", log);
	parent.add_control_listener (on_parent, _waveform);
	child.add_control_listener (on_child, _waveform);
	grandchild.add_control_listener (on_grandchild, _waveform);
	// The grandchild joins the child before the child joins the parent. Notices still travel the
	// whole chain, as the expected log shows.
	child.add_part (grandchild, true);
	parent.add_part (child, true);

	parent.notify_control_changed (_waveform, 3);
	EXPECT_THAT (log, testing::ElementsAre ("grandchild 20 3", "child 20 3", "parent 20 3"));

	log.clear ();
	// No listener is registered on the cutoff, so the notice reaches no one and the log stays
	// empty.
	parent.notify_control_changed (_cutoff, 3);
	EXPECT_TRUE (log.empty ());

	log.clear ();
	_dsp_uptr->use_value_map ().at (_waveform)->set_val (2);
	parent.apply_values (_dsp_uptr->use_value_map ());
	EXPECT_THAT (log, testing::ElementsAre ("parent 20 2"));

	// A child of the same name takes the earlier one's place.
	log.clear ();
	// This part shares the name "child", so adding it replaces the earlier child; neither that
	// child nor its grandchild hears the next notice.
	GuiPart twin (pm, "child");
	NamedListener on_twin ("twin", log);
	twin.add_control_listener (on_twin, _waveform);
	parent.add_part (twin, true);
	parent.notify_control_changed (_waveform, 4);
	EXPECT_THAT (log, testing::ElementsAre ("twin 20 4", "parent 20 4"));
}

// Each case clears the engine's records, performs one action and expects one host call per id, in
// order, all carrying the given value and road. The road depends on the id: cutoff and routing go
// by HOST; the modulator gain, LFO switch, waveform and tempo switch go by DIRECT. send_value
// sends the modulator gain by HOST.
TEST_F (GuiPartTest, EachControlTakesTheRoadOfItsId)
{
	const auto &pm = param_map ();
	struct Case
	{
		const char *what;
		std::function<void (GuiPart &)> act;
		std::vector<int> ids;
		double val;
		Road road;
	};
	GuiSlider cutoff (pm, _cutoff);
	GuiSlider gain (pm, _lfo_gain);
	GuiButton routing (pm, _routing);
	GuiButton lfo_switch (pm, _lfo_switch);
	ComboSelector waveform (pm, _waveform, false);
	ComboSelector routing_combo (pm, _routing, false);
	// Gains its four ids through add_param. A single toggle then produces one host call per id, in
	// the order they were added.
	TempoSwitch tempo_switch (pm, 0);
	const int adsr_switch_arr[] = { ParamIds::mod_id (1, LfoModuleDesc::Param_ADSR_ATK_SWITCH),
		                            ParamIds::mod_id (1, LfoModuleDesc::Param_ADSR_DCY_SWITCH),
		                            ParamIds::mod_id (1, LfoModuleDesc::Param_ADSR_SUS_SWITCH),
		                            ParamIds::mod_id (1, LfoModuleDesc::Param_ADSR_RLS_SWITCH) };
	for (const int id : adsr_switch_arr)
	{
		tempo_switch.add_param (id);
	}
	GuiPart part (pm, "part");
	part.add_slider (cutoff, true);
	part.add_slider (gain, true);
	part.add_button (routing, true);
	part.add_button (lfo_switch, true);
	GuiPart routing_part (pm, "routing part");
	part.add_part (waveform, true);
	routing_part.add_part (routing_combo, true);
	part.add_part (routing_part, true);
	part.add_part (tempo_switch, true);
	// Controls send only once their part sits in the editor frame; the next test shows a loose
	// part sending nothing.
	frame ().add_part (part, true);

	// The cases run in order and share controls. "send_value on a modulator" expects 0.25 only
	// because the case before it left the gain at that value. Combo menu results are one above the
	// value sent: result 4 gives 3.0 and result 2 gives 1.0.
	const std::vector<Case> case_list = {
		{ "slider on the cutoff",
		  [&] (GuiPart &) { cutoff.setValue (880, juce::sendNotificationSync); },
		  { _cutoff },
		  880,
		  Road::HOST },
		{ "slider on a modulator",
		  [&] (GuiPart &) { gain.setValue (0.25, juce::sendNotificationSync); },
		  { _lfo_gain },
		  0.25,
		  Road::DIRECT },
		{ "send_value on a modulator",
		  [&] (GuiPart &p) { p.send_value (_lfo_gain); },
		  { _lfo_gain },
		  0.25,
		  Road::HOST },
		{ "button on the routing, on",
		  [&] (GuiPart &) { routing.setToggleState (true, juce::sendNotificationSync); },
		  { _routing },
		  1.0,
		  Road::HOST },
		{ "button on the routing, off",
		  [&] (GuiPart &) { routing.setToggleState (false, juce::sendNotificationSync); },
		  { _routing },
		  0.0,
		  Road::HOST },
		{ "button on a switch",
		  [&] (GuiPart &) { lfo_switch.setToggleState (true, juce::sendNotificationSync); },
		  { _lfo_switch },
		  1.0,
		  Road::DIRECT },
		{ "combo on the waveform",
		  [&] (GuiPart &) { waveform.handle_menu_result (4); },
		  { _waveform },
		  3.0,
		  Road::DIRECT },
		{ "combo on the routing",
		  [&] (GuiPart &) { routing_combo.handle_menu_result (2); },
		  { _routing },
		  1.0,
		  Road::HOST },
		{ "tempo switch over four ids",
		  [&] (GuiPart &) { tempo_switch.use_toggle ().setToggleState (false, juce::sendNotificationSync); },
		  { adsr_switch_arr[0], adsr_switch_arr[1], adsr_switch_arr[2], adsr_switch_arr[3] },
		  0.0,
		  Road::DIRECT },
	};
	for (const auto &c : case_list)
	{
		SCOPED_TRACE (c.what);
		_dsp_uptr->clear_records ();
		c.act (part);
		// ASSERT ends the whole test on a count mismatch, so indexing _host_call_list below stays
		// within its size.
		ASSERT_EQ (_dsp_uptr->_host_call_list.size (), c.ids.size ());
		for (std::size_t pos = 0; pos < c.ids.size (); ++pos)
		{
			const auto &call = _dsp_uptr->_host_call_list[pos];
			EXPECT_EQ (call.id, c.ids[pos]);
			EXPECT_EQ (call.val, c.val);
			EXPECT_EQ (call.road, c.road);
		}
	}
}

// A part that is not inside the editor frame ignores presses and sends no gestures or host calls,
// even through an explicit send_value.
TEST_F (GuiPartTest, ControlsOutsideAnEditorSendNothing)
{
	const auto &pm = param_map ();
	GuiPart part (pm, "loose");
	GuiSlider knob (pm, _lfo_gain);
	knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
	knob.setBounds (0, 0, 60, 60);
	part.add_slider (knob, true);
	part.setBounds (0, 0, 100, 100);
	_dsp_uptr->clear_records ();

	const double before = knob.getValue ();
	knob.mouseDown (make_mouse_event (knob, { 45, 30 }, juce::ModifierKeys::leftButtonModifier, { 45, 30 }));
	knob.mouseUp (make_mouse_event (knob, { 45, 30 }, juce::ModifierKeys::leftButtonModifier, { 45, 30 }));
	EXPECT_EQ (knob.getValue (), before);
	knob.setValue (0.7, juce::sendNotificationSync);
	part.send_value (_lfo_gain);
	EXPECT_TRUE (_dsp_uptr->_gesture_list.empty ());
	EXPECT_TRUE (_dsp_uptr->_host_call_list.empty ());
}

// Labels are sized from the slider's bounds and the font's word widths. Layout replaces the
// previous label, keeps it parented to the part and centres its text. The label then follows the
// slider's value and visibility.
TEST_F (GuiPartTest, NameLabelsFollowTheirSliders)
{
	const auto &pm = param_map ();
	LabelledPart part (pm, "labelled");
	GuiSlider delay (pm, _band_delay); // "Band Delay": two words, wider than 40 pixels
	GuiSlider cutoff (pm, _cutoff);    // "Cutoff": one word
	juce::Component holder;
	GuiSlider nested (pm, _cutoff);
	delay.setBounds (20, 30, 40, 40);
	cutoff.setBounds (100, 30, 80, 60);
	holder.setBounds (200, 0, 100, 100);
	nested.setBounds (10, 10, 60, 40);
	part.add_slider (delay, true);
	part.add_slider (cutoff, true);
	part.addAndMakeVisible (holder);
	holder.addAndMakeVisible (nested);

	// Measured with the same font and height the labels use, so the expected widths below match
	// the label's own measurement.
	const juce::Font font = Fonts::get_instance ().get_font (6).withHeight (14.0f);
	const int w_band = font.getStringWidth ("Band");
	const int w_delay = font.getStringWidth ("Delay");
	const int w_cutoff = font.getStringWidth ("Cutoff");
	// These two checks fix which branch each case takes. "Band Delay" must overflow the 40-pixel
	// slider to need two lines, and "Cutoff" must fit inside 60.
	ASSERT_GT (font.getStringWidth ("Band Delay"), 40);
	ASSERT_LT (w_cutoff, 60);

	struct Case
	{
		const char *what;
		LabelledPart::Request req;
		const char *text;
		juce::Rectangle<int> bounds;
	};
	// A wrapped label is as wide as its widest word plus 4 pixels, and is centred on the slider.
	const int w_wrap = std::max (w_band, w_delay);
	// Without wrapping the label takes the slider's x and width and sits a quarter of its height
	// above the slider's bottom. For the delay slider that is 20, 70 - 7 = 63, 40, 28. The nested
	// case expects a 14-pixel height from a 14.5 request, and the nested slider's own width of 60.
	const std::vector<Case> case_list = {
		{ "no wrap, name wider than the slider: two lines",
		  { &delay, 0, {}, 14.0f, false },
		  "Band Delay",
		  { 20, 70 - 28 / 4, 40, 28 } },
		{ "no wrap, name fits: one line, lifted",
		  { &cutoff, 5, {}, 14.0f, false },
		  "Cutoff",
		  { 100, 90 - 14 / 4 - 5, 80, 14 } },
		{ "wrap, two words: widest word, two lines times 1.5",
		  { &delay, 0, {}, 14.0f, true },
		  "Band Delay",
		  { 20 - (w_wrap + 4 - 40) / 2, 70 - 42 / 4, w_wrap + 4, 42 } },
		{ "wrap, one word: one line times 1.5",
		  { &cutoff, 0, {}, 14.0f, true },
		  "Cutoff",
		  { 100 - (w_cutoff + 4 - 80) / 2, 90 - 21 / 4, w_cutoff + 4, 21 } },
		{ "not a direct child: the fallback position",
		  { &nested, 2, { 210, 60 }, 14.5f, false },
		  "Cutoff",
		  { 210, 60 - 14 / 4 - 2, 60, 14 } },
	};
	for (const auto &c : case_list)
	{
		SCOPED_TRACE (c.what);
		part._request_list = { c.req };
		// Only the first setBounds changes the size, and JUCE calls resized only on a size change,
		// so each case calls resized itself to rerun the layout.
		part.setBounds (0, 0, 336, 247);
		part.resized ();
		// Each layout leaves exactly one label, so earlier labels are removed rather than kept
		// alongside the new one.
		ASSERT_EQ (part.get_nbr_labels (), 1);
		const juce::Label &label = *part.get_label (0);
		EXPECT_EQ (label.getText (), c.text);
		EXPECT_EQ (label.getName (), c.text);
		EXPECT_EQ (label.getBounds (), c.bounds);
		EXPECT_EQ (label.getParentComponent (), &part);
		EXPECT_EQ (label.getJustificationType (), juce::Justification::centred);
	}

	// The label shows the value while the slider moves, the name after.
	part._request_list = { { &cutoff, 0, {}, 14.0f, false } };
	part.resized ();
	const juce::Label &label = *part.get_label (0);
	cutoff.setValue (880, juce::sendNotificationSync);
	EXPECT_EQ (label.getText (), cutoff.getTextFromValue (880));
	// Leaving the slider restores the parameter's name in place of the value text.
	cutoff.mouseExit (make_mouse_event (cutoff, { -5, -5 }, {}, { -5, -5 }));
	EXPECT_EQ (label.getText (), "Cutoff");
	cutoff.setVisible (false);
	EXPECT_FALSE (label.isVisible ());
	cutoff.setVisible (true);
	EXPECT_TRUE (label.isVisible ());
}

// A zero-width layout deletes the labels and clears the three slider callbacks that referred to
// them. Later value changes, mouse exits and visibility changes on the slider then touch nothing.
// A nonzero size brings the label back.
TEST_F (GuiPartTest, ALayoutAtZeroSizeLeavesNoLabelsAndNoCallbacksBehind)
{
	const auto &pm = param_map ();
	LabelledPart part (pm, "labelled");
	GuiSlider cutoff (pm, _cutoff);
	cutoff.setBounds (10, 10, 60, 60);
	part.add_slider (cutoff, true);
	part._request_list = { { &cutoff, 0, {}, 14.0f, false } };
	part.setBounds (0, 0, 200, 200);
	ASSERT_EQ (part.get_nbr_labels (), 1);

	part.setBounds (0, 0, 0, 200);
	EXPECT_EQ (part.get_nbr_labels (), 0);
	// Only the slider remains as a child once its label is deleted.
	EXPECT_EQ (part.getNumChildComponents (), 1);
	EXPECT_FALSE (cutoff.onValueChange);
	EXPECT_FALSE (cutoff.onDragEnd);
	EXPECT_FALSE (cutoff.on_visibility_changed);
	// Moving, leaving and hiding the slider touch no deleted label.
	cutoff.setValue (500, juce::sendNotificationSync);
	cutoff.mouseExit (make_mouse_event (cutoff, { -5, -5 }, {}, { -5, -5 }));
	cutoff.setVisible (false);
	cutoff.setVisible (true);

	part.setBounds (0, 0, 200, 200);
	EXPECT_EQ (part.get_nbr_labels (), 1);
}

// Repeated layouts driven by the parent leave the child with one label. This is checked both by
// the part's count and by the Label children it actually holds.
TEST_F (GuiPartTest, ParentLayoutsLeaveOneLabelPerSlider)
{
	const auto &pm = param_map ();
	GuiPart parent (pm, "parent");
	LabelledPart child (pm, "child");
	GuiSlider cutoff (pm, _cutoff);
	cutoff.setBounds (10, 10, 60, 60);
	child.add_slider (cutoff, true);
	child._request_list = { { &cutoff, 0, {}, 14.0f, false } };
	child.setBounds (0, 0, 100, 100);
	parent.add_part (child, true);
	for (int pass = 0; pass < 3; ++pass)
	{
		// The width changes on each pass, so every pass is a real resize that reruns the child's
		// layout.
		parent.setBounds (0, 0, 300 + pass, 300);
	}
	EXPECT_EQ (child.get_nbr_labels (), 1);
	int nbr_label_children = 0;
	for (auto *comp_ptr : child.getChildren ())
	{
		nbr_label_children += (dynamic_cast<juce::Label *> (comp_ptr) != nullptr) ? 1 : 0;
	}
	EXPECT_EQ (nbr_label_children, 1);
}

// Labels never take or steal keyboard focus, even when created while a text editor holds it.
TEST_F (GuiPartTest, NameLabelsNeverTakeKeyboardFocus)
{
	const auto &pm = param_map ();
	LabelledPart part (pm, "labelled");
	GuiSlider cutoff (pm, _cutoff);
	juce::TextEditor editor;
	cutoff.setBounds (10, 10, 60, 60);
	editor.setBounds (100, 10, 80, 20);
	part.add_slider (cutoff, true);
	part.addAndMakeVisible (editor);
	part._request_list = { { &cutoff, 0, {}, 14.0f, false } };
	frame ().addAndMakeVisible (part);
	// The window must be on the desktop before a component can take focus.
	_window_uptr->addToDesktop (0);
	_window_uptr->setVisible (true);
	editor.grabKeyboardFocus ();
	// The editor's focus is read back instead of assumed, since it may not be granted on every
	// platform. The later check only requires that the layout does not change it.
	const bool editor_focus_flag = editor.hasKeyboardFocus (false);

	part.setBounds (0, 0, 300, 200);
	ASSERT_EQ (part.get_nbr_labels (), 1);
	const juce::Label &label = *part.get_label (0);
	EXPECT_FALSE (label.getWantsKeyboardFocus ());
	EXPECT_FALSE (label.getMouseClickGrabsKeyboardFocus ());
	EXPECT_FALSE (label.hasKeyboardFocus (true));
	EXPECT_EQ (editor.hasKeyboardFocus (false), editor_focus_flag);
	// Detaches the window and the part so the fixture's frame holds no pointer to this local.
	_window_uptr->removeFromDesktop ();
	frame ().removeChildComponent (&part);
}

// Id 11 has no description in the parameter map, so there is no name to show and no label is made.
TEST_F (GuiPartTest, ASliderWithoutADescriptionGetsNoLabel)
{
	const auto &pm = param_map ();
	LabelledPart part (pm, "labelled");
	GuiSlider unknown (pm, 11);
	unknown.setBounds (10, 10, 60, 60);
	part.add_slider (unknown, true);
	part._request_list = { { &unknown, 0, {}, 14.0f, false } };
	part.setBounds (0, 0, 200, 200);
	EXPECT_EQ (part.get_nbr_labels (), 0);
}

// Paints the border alone into a transparent 40 by 30 image. The middle of the top edge and of the
// left edge come out opaque, and the centre stays fully transparent.
TEST_F (GuiPartTest, TheBorderIsARoundedOutline)
{
	const auto &pm = param_map ();
	GuiPart part (pm, "bordered");
	part.setBounds (0, 0, 40, 30);
	juce::Image img (juce::Image::ARGB, 40, 30, true);
	{
		juce::Graphics g (img);
		part.paint_border (g);
	}
	EXPECT_EQ (img.getPixelAt (20, 0).getAlpha (), 255);
	EXPECT_EQ (img.getPixelAt (20, 0).getRed (), 0x30);
	EXPECT_EQ (img.getPixelAt (0, 15).getAlpha (), 255);
	EXPECT_EQ (img.getPixelAt (20, 15).getAlpha (), 0);
}

// The layout's background pass makes the labels and draws nowhere: no part
// keeps a picture of its size that nothing shows.
TEST_F (GuiPartTest, TheBackgroundPassMakesLabelsAndDrawsNowhere)
{
	// Records the clip bounds of every background pass before running the label-building pass.
	struct ClipRecordingPart : public LabelledPart
	{
		using LabelledPart::LabelledPart;
		void paint_background (juce::Graphics &g) override
		{
			_clip_list.push_back (g.getClipBounds ());
			LabelledPart::paint_background (g);
		}
		std::vector<juce::Rectangle<int>> _clip_list;
	};
	const auto &pm = param_map ();
	GuiPart parent (pm, "parent");
	ClipRecordingPart child (pm, "child");
	GuiSlider cutoff (pm, _cutoff);
	cutoff.setBounds (10, 10, 60, 60);
	child.add_slider (cutoff, true);
	child._request_list = { { &cutoff, 0, {}, 14.0f, false } };
	parent.add_part (child, true);
	// The child is sized before the parent, giving two passes: the child's own and the one its
	// parent's layout triggers.
	child.setBounds (0, 0, 100, 100);
	parent.setBounds (0, 0, 300, 300);

	EXPECT_EQ (child.get_nbr_labels (), 1);
	// Its own pass and its parent's.
	ASSERT_EQ (child._clip_list.size (), 2u);
	for (const auto &clip : child._clip_list)
	{
		// An empty clip on every pass means label creation happened without any drawing.
		EXPECT_TRUE (clip.isEmpty ()) << clip.toString ();
	}
}
