/*
 * Exercises GuiSlider inside the editor's filter section: value text and parsing, the travel
 * mapping, hit testing, host gestures, selection, and the context menu with its effects on the
 * engine. The GuiSliderTest fixture adds a DSPSection to the frame when constructed and removes it
 * when destroyed. add_knob stacks knobs owned by the fixture inside that section. drag performs
 * one press, drag and release, then closes menus and runs pending messages. list_items and
 * list_sub_texts flatten juce::PopupMenu contents into plain values for comparison.
 * RecordingSliderListener logs every slider callback as a string.
 */
#include "GuiFixture.h"
#include "gui/GuiTestIds.h"

#include "gui/GuiPart.h"
#include "gui/controls/GuiSlider.h"
#include "gui/frame/CindraveGui.h"
#include "gui/macro/MacroSection.h"
#include "gui/modulation/ModulationParamSection.h"
#include "gui/modulation/ModulationSection.h"
#include "gui/sections/DSPSection.h"
#include "gui/sections/GlobalSection.h"

#include "engine/desc/CindraveDesc.h"
#include "engine/desc/LfoModuleDesc.h"
#include "engine/desc/ParamIds.h"
#include "engine/graph/Value.h"
#include "engine/param/ParamDescInterface.h"

#include <gmock/gmock.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{

const int _band_count = ParamIds::dsp_id (CindraveDesc::Param_BAND_COUNT);
const int _gain_in = ParamIds::dsp_id (CindraveDesc::Param_GAIN_IN);

// One top-level menu item as list_items reports it; separators get "-" as their text.
struct MenuLine
{
	int result; // 0 for separators and sub-menus
	std::string text;
	int nbr_sub_items; // -1 when not a sub-menu
};

// Walks only the top level of the menu (the iterator's recursive search is off). Each sub-menu is
// summarised by its item count.
std::vector<MenuLine> list_items (const juce::PopupMenu &menu)
{
	std::vector<MenuLine> line_list;
	for (juce::PopupMenu::MenuItemIterator it (menu, false); it.next ();)
	{
		const auto &item = it.getItem ();
		int nbr_sub = -1;
		if (item.subMenu != nullptr)
		{
			nbr_sub = item.subMenu->getNumItems ();
		}
		line_list.push_back ({ item.itemID, item.isSeparator ? "-" : item.text.toStdString (), nbr_sub });
	}
	return line_list;
}

// Lists "itemID text" for the direct items of every sub-menu titled sub_text. It returns an empty
// list when no sub-menu has that title.
std::vector<std::string> list_sub_texts (const juce::PopupMenu &menu, const std::string &sub_text)
{
	std::vector<std::string> text_list;
	for (juce::PopupMenu::MenuItemIterator it (menu, false); it.next ();)
	{
		const auto &item = it.getItem ();
		if (item.subMenu != nullptr && item.text.toStdString () == sub_text)
		{
			for (juce::PopupMenu::MenuItemIterator sub_it (*item.subMenu, false); sub_it.next ();)
			{
				text_list.push_back (std::to_string (sub_it.getItem ().itemID) + " " +
				                     sub_it.getItem ().text.toStdString ());
			}
		}
	}
	return text_list;
}

// Connection callbacks log the source id and whether the destination is left free.
class RecordingSliderListener : public GuiSlider::SliderListener
{
public:
	void slider_mouse_entered (int id) override { _log.push_back ("enter " + std::to_string (id)); }
	void slider_mouse_exited (int id) override { _log.push_back ("exit " + std::to_string (id)); }
	void all_modulations_disconnected (int id) override { _log.push_back ("all mods " + std::to_string (id)); }
	void modulation_disconnected (ModulationConnection *cnx_ptr, bool dst_free_flag) override
	{
		_log.push_back ("mod " + std::to_string (cnx_ptr->src_id) + (dst_free_flag ? " free" : " busy"));
	}
	void all_macros_disconnected (int id) override { _log.push_back ("all macros " + std::to_string (id)); }
	void macro_disconnected (MacroConnection *cnx_ptr, bool dst_free_flag) override
	{
		_log.push_back ("macro " + std::to_string (cnx_ptr->src_id) + (dst_free_flag ? " free" : " busy"));
	}

	std::vector<std::string> _log;
};

// A slider in the filter section of the test editor.
class GuiSliderTest : public GuiFixture
{
protected:
	// The section is placed in the frame before any test runs, so knobs added to it count as being
	// inside an editor.
	GuiSliderTest ()
	: _section (param_map ())
	{
		_section.setBounds (336, 0, 255, 550);
		frame ().add_part (_section, true);
	}

	// Takes the section out of the frame before the member is destroyed, so the frame keeps no
	// pointer to it. The knobs are declared after the section, so they are destroyed before it.
	~GuiSliderTest () override { frame ().removeChildComponent (&_section); }

	// Knobs are owned by _knob_list, so returned references stay valid for the whole test. The nth
	// knob sits at y = 10 + 110 × (n - 1); the second is at y = 120. The knob is only made a child
	// of the section, not registered through add_slider.
	GuiSlider &add_knob (int id, juce::Slider::SliderStyle style = juce::Slider::RotaryHorizontalVerticalDrag)
	{
		_knob_list.push_back (std::make_unique<GuiSlider> (param_map (), id));
		GuiSlider &knob = *_knob_list.back ();
		knob.setSliderStyle (style);
		knob.setBounds (10, 10 + 110 * int (_knob_list.size () - 1), 100, 100);
		_section.addAndMakeVisible (knob);
		return knob;
	}

	// Presses at the knob's centre and drags 30 pixels upward before releasing. Any menu the press
	// left open is then closed, and queued messages run so their effects can be checked.
	void drag (GuiSlider &knob, juce::ModifierKeys mods)
	{
		const juce::Point<float> start (50, 50);
		const juce::Point<float> end (50, 20);
		knob.mouseDown (make_mouse_event (knob, start, mods, start));
		knob.mouseDrag (make_mouse_event (knob, end, mods, start, 1, true));
		knob.mouseUp (make_mouse_event (knob, end, mods, start, 1, true));
		juce::PopupMenu::dismissAllActiveMenus ();
		pump_messages ();
	}

	DSPSection _section;
	std::vector<std::unique_ptr<GuiSlider>> _knob_list;
};

} // namespace

// With the note display on, the cutoff shows note names, and 0 or a negative frequency shows
// nothing. With it off, the text is the descriptor's own conversion followed by the unit.
TEST_F (GuiSliderTest, TheCutoffReadsAsNotesWhileTheNoteDisplayIsOn)
{
	GuiSlider &knob = add_knob (_cutoff);
	const struct
	{
		double freq;
		const char *text;
	} case_arr[] = { { 440, "A 5" }, { 261.6, "C 5" },  { 880, "A 6" }, { 2217, "C#8" },
		             { 40, "D#2" },  { 10240, "D#10" }, { 0, "" },      { -20, "" } };
	frame ().set_note_display (true);
	for (const auto &c : case_arr)
	{
		EXPECT_EQ (knob.getTextFromValue (c.freq), c.text) << c.freq;
	}

	frame ().set_note_display (false);
	const ParamDescInterface &desc = *param_map ().at (_cutoff).desc_ptr;
	char txt_0[256];
	desc.conv_nat_to_str (txt_0, 440, 125);
	EXPECT_EQ (knob.getTextFromValue (440), juce::String (txt_0) + " Hz");

	// Only the cutoff reads as notes.
	frame ().set_note_display (true);
	// Only the cutoff reads as notes: another parameter keeps its " dB" unit while the display is
	// on.
	GuiSlider &other = add_knob (_gain_in);
	EXPECT_TRUE (other.getTextFromValue (0).endsWith (" dB"));
}

// The unit is appended after a blank even when it is empty, so a unitless value ends in a space.
TEST_F (GuiSliderTest, AnEmptyUnitLeavesATrailingBlank)
{
	GuiSlider &knob = add_knob (_band_count);
	const ParamDescInterface &desc = *param_map ().at (_band_count).desc_ptr;
	ASSERT_EQ (desc.get_unit (), "");
	char txt_0[256];
	desc.conv_nat_to_str (txt_0, 8, 125);
	EXPECT_EQ (knob.getTextFromValue (8), juce::String (txt_0) + " ");
}

// The knob takes the parameter's range and default. Its proportions round-trip to within 1e-9 at
// each sample point.
TEST_F (GuiSliderTest, TheTravelFollowsTheParametersMapping)
{
	GuiSlider &knob = add_knob (_cutoff);
	EXPECT_EQ (knob.getMinimum (), 40);
	EXPECT_EQ (knob.getMaximum (), 10240);
	EXPECT_EQ (knob.getValue (), param_map ().at (_cutoff).def_val);
	for (const double p : { 0.0, 0.1, 0.25, 0.5, 0.75, 1.0 })
	{
		EXPECT_NEAR (knob.valueToProportionOfLength (knob.proportionOfLengthToValue (p)), p, 1e-9) << p;
	}
	// A logarithmic knob: the middle of the travel is far below the middle of
	// the range.
	EXPECT_LT (knob.proportionOfLengthToValue (0.5), 0.25 * (40 + 10240));
	// Values outside the range clamp to the ends of the travel: 1e6 maps to 1 and 1.0 maps to 0.
	EXPECT_EQ (knob.valueToProportionOfLength (1e6), 1.0);
	EXPECT_EQ (knob.valueToProportionOfLength (1.0), 0.0);
	// An absolute drag leaves the value as given, with no snapping to a step.
	EXPECT_EQ (knob.snapValue (1234.5, juce::Slider::absoluteDrag), 1234.5);

	// Without a description: the framework's range, a linear travel, no
	// default and a plain number for a text.
	GuiSlider &unknown = add_knob (11);
	EXPECT_EQ (unknown.getMinimum (), 0);
	EXPECT_EQ (unknown.getMaximum (), 10);
	EXPECT_EQ (unknown.proportionOfLengthToValue (0.3), 0.3);
	EXPECT_EQ (unknown.valueToProportionOfLength (0.3), 0.3);
	EXPECT_FALSE (unknown.isDoubleClickReturnEnabled ());
	EXPECT_EQ (unknown.getTextFromValue (2.5), "2.5");
}

// The rotary hit region is smaller than the 100 by 100 bounds. A point 24 pixels left of the
// centre is hit, while (30, 30), about 28.3 pixels away diagonally, is not. getComponentAt honours
// the same test. A linear slider accepts even its corner.
TEST_F (GuiSliderTest, ARotaryKnobIsHitOnlyInsideItsCentredEllipse)
{
	GuiSlider &knob = add_knob (_cutoff);
	EXPECT_TRUE (knob.hitTest (50, 50));
	EXPECT_TRUE (knob.hitTest (26, 50));
	EXPECT_FALSE (knob.hitTest (2, 2));
	EXPECT_FALSE (knob.hitTest (30, 30));
	EXPECT_FALSE (knob.getComponentAt (juce::Point<int> (2, 2)) == &knob);

	GuiSlider &bar = add_knob (_cutoff, juce::Slider::LinearVertical);
	EXPECT_TRUE (bar.hitTest (2, 2));
}

// A left-button drag on a rotary knob begins and ends one host gesture. The end is recorded as -1
// - id. The cursor and the pointer position are restored afterwards. A right-button drag, a linear
// slider, or a release with no press before it records no gesture.
TEST_F (GuiSliderTest, OnlyARotaryDragIsOneHostGesture)
{
	GuiSlider &knob = add_knob (_cutoff);
	drag (knob, juce::ModifierKeys::leftButtonModifier);
	EXPECT_THAT (_dsp_uptr->_gesture_list, testing::ElementsAre (_cutoff, -1 - _cutoff));
	EXPECT_EQ (knob.getMouseCursor (), juce::MouseCursor (juce::MouseCursor::ParentCursor));
	// The pointer is put back where the drag began.
	EXPECT_EQ (juce::Desktop::getMousePosition (), knob.localPointToGlobal (juce::Point<int> (50, 50)));

	_dsp_uptr->clear_records ();
	drag (knob, juce::ModifierKeys::rightButtonModifier);
	EXPECT_TRUE (_dsp_uptr->_gesture_list.empty ());

	_dsp_uptr->clear_records ();
	GuiSlider &bar = add_knob (_cutoff, juce::Slider::LinearVertical);
	drag (bar, juce::ModifierKeys::leftButtonModifier);
	EXPECT_TRUE (_dsp_uptr->_gesture_list.empty ());

	// A release that no press began ends nothing.
	_dsp_uptr->clear_records ();
	knob.mouseUp (make_mouse_event (knob, { 50, 50 }, juce::ModifierKeys::leftButtonModifier, { 50, 50 }));
	EXPECT_TRUE (_dsp_uptr->_gesture_list.empty ());
}

// A filter knob becomes the frame's selected slider when its value changes or when it is pressed.
// A hidden knob, or a knob in a part outside the filter section, leaves the selection where it is.
TEST_F (GuiSliderTest, AFilterKnobBecomesTheSelectedControlWhenPressedOrMoved)
{
	GuiSlider &first = add_knob (_cutoff);
	GuiSlider &second = add_knob (_gain_in);
	first.setValue (2000, juce::sendNotificationSync);
	EXPECT_EQ (frame ().get_selected_slider (), &first);
	EXPECT_TRUE (first.is_selected ());
	second.mouseDown (make_mouse_event (second, { 50, 50 }, juce::ModifierKeys::leftButtonModifier, { 50, 50 }));
	second.mouseUp (make_mouse_event (second, { 50, 50 }, juce::ModifierKeys::leftButtonModifier, { 50, 50 }));
	EXPECT_EQ (frame ().get_selected_slider (), &second);
	EXPECT_FALSE (first.is_selected ());

	// A hidden knob, and a knob outside the filter section, change nothing.
	first.setVisible (false);
	first.setValue (3000, juce::sendNotificationSync);
	EXPECT_EQ (frame ().get_selected_slider (), &second);
	GuiPart panel (param_map (), "panel");
	GuiSlider gain (param_map (), _gain_in);
	panel.add_slider (gain, true);
	frame ().add_part (panel, true);
	gain.setValue (-3, juce::sendNotificationSync);
	EXPECT_EQ (frame ().get_selected_slider (), &second);
	frame ().removeChildComponent (&panel);
}

namespace
{

// Counts how often it is made the selected control.
class CountingKnob : public GuiSlider
{
public:
	using GuiSlider::GuiSlider;
	// Counts each call, then delegates so selection still happens.
	void select () override
	{
		++_nbr_selects;
		GuiSlider::select ();
	}
	int _nbr_selects = 0;
};

} // namespace

// The press selects; the drag's steps only move the value, which the global
// panel keeps showing. A change without a press selects at its first step.
TEST_F (GuiSliderTest, APressSelectsAndItsDragStepsOnlyMoveTheValue)
{
	CountingKnob knob (param_map (), _cutoff);
	knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
	knob.setBounds (10, 10, 100, 100);
	_section.addAndMakeVisible (knob);
	GlobalSection &panel = frame ().use_global_section ();

	const juce::Point<float> start (50, 50);
	const auto mods = juce::ModifierKeys::leftButtonModifier;
	knob.mouseDown (make_mouse_event (knob, start, mods, start));
	const double first_val = knob.getValue ();
	// Five steps of 8 pixels each end 40 pixels above the start, at y = 10, where the release
	// happens.
	for (int step = 1; step <= 5; ++step)
	{
		const juce::Point<float> pos (50.0f, 50.0f - 8.0f * float (step));
		knob.mouseDrag (make_mouse_event (knob, pos, mods, start, 1, true));
		// While dragging, the global panel's value label tracks each new value without
		// reselecting.
		EXPECT_EQ (panel.use_value_label ().getText (), knob.getTextFromValue (knob.getValue ())) << step;
	}
	knob.mouseUp (make_mouse_event (knob, { 50, 10 }, mods, start, 1, true));
	pump_messages ();
	EXPECT_NE (knob.getValue (), first_val);
	EXPECT_EQ (knob._nbr_selects, 1);
	EXPECT_EQ (frame ().get_selected_slider (), &knob);

	// Another control took the selection; three changes from elsewhere.
	frame ().use_dsp_section ().use_reso ().select ();
	knob._nbr_selects = 0;
	for (const double freq : { 500.0, 600.0, 700.0 })
	{
		knob.setValue (freq, juce::sendNotificationSync);
	}
	// Only the first of the three changes selects; once the knob is selected, later changes do not
	// call select again.
	EXPECT_EQ (knob._nbr_selects, 1);
	EXPECT_EQ (frame ().get_selected_slider (), &knob);
	EXPECT_EQ (panel.use_value_label ().getText (), knob.getTextFromValue (700));
}

// Controls in a modulator page or the macro overlay are shown by the modulation section and do not
// take the frame's selection, which stays on the filter section's cutoff.
TEST_F (GuiSliderTest, ControlsOfModulatorPagesAndTheMacroOverlayAreShownByTheModulationSection)
{
	ModulationParamSection page (param_map (), ParamIds::mod_source_id (0));
	// An empty output map is enough to construct the overlay for this test.
	const PluginModule::OutputMap no_outputs;
	MacroSection overlay (param_map (), no_outputs, {}, no_outputs);
	GuiSlider in_page (param_map (), _lfo_gain);
	GuiSlider in_overlay (param_map (), _cutoff);
	page.add_slider (in_page, true);
	overlay.add_slider (in_overlay, true);
	frame ().add_part (page, true);
	frame ().add_part (overlay, true);
	ModulationSection &section = *frame ().get_modulation_section ();

	in_page.setValue (0.3, juce::sendNotificationSync);
	EXPECT_EQ (section.get_shown_control (), &in_page);
	EXPECT_FALSE (section.is_shown_tempo ());
	in_overlay.setValue (300, juce::sendNotificationSync);
	EXPECT_EQ (section.get_shown_control (), &in_overlay);
	EXPECT_EQ (frame ().get_selected_slider (), &frame ().use_dsp_section ().use_cutoff ());
	frame ().removeChildComponent (&page);
	frame ().removeChildComponent (&overlay);
}

// Adding the same listener twice is not filtered, so each event is heard twice.
TEST_F (GuiSliderTest, ListenersHearThePointerEnterAndLeave)
{
	GuiSlider &knob = add_knob (_cutoff);
	RecordingSliderListener listener;
	knob.add_listener (&listener);
	knob.add_listener (&listener);
	knob.mouseEnter (make_mouse_event (knob, { 50, 50 }, {}, { 50, 50 }));
	knob.mouseExit (make_mouse_event (knob, { -5, 50 }, {}, { 50, 50 }));
	EXPECT_THAT (listener._log, testing::ElementsAre ("enter 4", "enter 4", "exit 4", "exit 4"));
}

// The menu offers the default (when the parameter has one), MIDI learn or its removal, and a
// sub-menu each for modulations and macros. A second connection of a kind adds an "all" item after
// its sub-menu. Source index 7 is listed as "Modulation 8".
TEST_F (GuiSliderTest, TheMenuListsWhatCanBeUndoneOnTheParameter)
{
	RecordingDsp &dsp = *_dsp_uptr;
	GuiSlider &knob = add_knob (_cutoff);
	const int mod_0 = ParamIds::mod_source_id (0);
	const int mod_7 = ParamIds::mod_source_id (7);
	const int macro_0 = ParamIds::macro_source_id (0);
	const int macro_3 = ParamIds::macro_source_id (3);
	const auto macro_name = [&] (int id) { return param_map ().at (id).desc_ptr->get_name (124); };

	// Nothing connected, no learn.
	auto content = knob.build_context_menu (dsp);
	auto lines = list_items (content.menu);
	// Six lines: default, learn, separator, an empty modulation sub-menu, separator, an empty
	// macro sub-menu.
	ASSERT_EQ (lines.size (), 6u);
	EXPECT_EQ (lines[0].result, GuiSlider::Menu_DEFAULT);
	EXPECT_EQ (lines[0].text, "Set to Default Value");
	EXPECT_EQ (lines[1].result, GuiSlider::Menu_LEARN);
	EXPECT_EQ (lines[1].text, "Learn MIDI Assignment");
	EXPECT_EQ (lines[2].text, "-");
	EXPECT_EQ (lines[3].text, "Disconnect Modulation :");
	EXPECT_EQ (lines[3].nbr_sub_items, 0);
	EXPECT_EQ (lines[4].text, "-");
	EXPECT_EQ (lines[5].text, "Disconnect Macro :");
	EXPECT_EQ (lines[5].nbr_sub_items, 0);

	// One of each, and a learn: a sub-menu item each, no "all" items.
	dsp.set_modulation_connection (mod_7, _cutoff, 0.5);
	dsp.set_macro_connection (macro_3, _cutoff, 0.5, WavePath{});
	// Assigns CC 7 to the cutoff over its full range, which adds the clear item at index 2.
	dsp.use_midi_manager ().set_assignments ({ { 7, { { _cutoff, { 40, 10240 } } } } });
	content = knob.build_context_menu (dsp);
	lines = list_items (content.menu);
	ASSERT_EQ (lines.size (), 7u);
	EXPECT_EQ (lines[2].result, GuiSlider::Menu_CLEAR_LEARN);
	EXPECT_EQ (lines[2].text, "Clear MIDI Assignment");
	EXPECT_THAT (list_sub_texts (content.menu, "Disconnect Modulation :"), testing::ElementsAre ("6 Modulation 8"));
	EXPECT_THAT (list_sub_texts (content.menu, "Disconnect Macro :"),
	             testing::ElementsAre ("7 " + macro_name (macro_3)));

	// Two of each: "all" items after each sub-menu.
	dsp.set_modulation_connection (mod_0, _cutoff, 0.25);
	dsp.set_macro_connection (macro_0, _cutoff, 0.25, WavePath{});
	content = knob.build_context_menu (dsp);
	lines = list_items (content.menu);
	// Nine lines: default, learn, clear, separator, modulation sub-menu, all modulations,
	// separator, macro sub-menu, all macros.
	ASSERT_EQ (lines.size (), 9u);
	EXPECT_EQ (lines[5].result, GuiSlider::Menu_DISCONNECT_ALL_MODS);
	EXPECT_EQ (lines[5].text, "Disconnect all modulations");
	EXPECT_EQ (lines[8].result, GuiSlider::Menu_DISCONNECT_ALL_MACROS);
	EXPECT_EQ (lines[8].text, "Disconnect all macros");
	EXPECT_EQ (list_sub_texts (content.menu, "Disconnect Modulation :").size (), 2u);
	EXPECT_EQ (list_sub_texts (content.menu, "Disconnect Macro :").size (), 2u);

	// An id the map lacks offers no default.
	GuiSlider &unknown = add_knob (11);
	lines = list_items (unknown.build_context_menu (dsp).menu);
	EXPECT_EQ (lines[0].result, GuiSlider::Menu_LEARN);
}

// Each menu choice is handled against content built from the engine's current connections. Removal
// callbacks report whether the destination is left with no connection of that kind.
TEST_F (GuiSliderTest, MenuChoicesActOnTheEngine)
{
	RecordingDsp &dsp = *_dsp_uptr;
	GuiSlider &knob = add_knob (_cutoff);
	GuiPart &section = _section;
	// Registered with the section so the default value can reach the engine through it once
	// messages are pumped.
	section.add_slider (knob, true);
	RecordingSliderListener listener;
	knob.add_listener (&listener);
	const int mod_0 = ParamIds::mod_source_id (0);
	const int mod_1 = ParamIds::mod_source_id (1);
	const int macro_0 = ParamIds::macro_source_id (0);
	const int macro_1 = ParamIds::macro_source_id (1);

	// Learn arms with the slider's range; clear removes it.
	knob.handle_context_menu (GuiSlider::Menu_LEARN, knob.build_context_menu (dsp));
	EXPECT_TRUE (dsp.use_midi_manager ().is_learn_armed ());
	// A CC arriving while learn is armed completes the assignment with the slider's range, 40 to
	// 10240.
	dsp.use_midi_manager ().handle_cc (7, 127);
	const auto table = dsp.use_midi_manager ().copy_assignments ();
	ASSERT_EQ (table.at (7).count (_cutoff), 1u);
	EXPECT_EQ (table.at (7).at (_cutoff).min_val, 40);
	EXPECT_EQ (table.at (7).at (_cutoff).max_val, 10240);
	knob.handle_context_menu (GuiSlider::Menu_CLEAR_LEARN, knob.build_context_menu (dsp));
	EXPECT_FALSE (dsp.has_midi_assignment (_cutoff));

	// The default value is set at once and reaches the engine through the
	// section, later.
	knob.setValue (5000, juce::dontSendNotification);
	dsp.clear_records ();
	knob.handle_context_menu (GuiSlider::Menu_DEFAULT, knob.build_context_menu (dsp));
	EXPECT_EQ (knob.getValue (), param_map ().at (_cutoff).def_val);
	pump_messages ();
	ASSERT_EQ (dsp._host_call_list.size (), 1u);
	EXPECT_EQ (dsp._host_call_list[0].val, param_map ().at (_cutoff).def_val);
	EXPECT_EQ (dsp._host_call_list[0].road, Road::HOST);

	// One modulation of two.
	dsp.set_modulation_connection (mod_0, _cutoff, 0.5);
	dsp.set_modulation_connection (mod_1, _cutoff, 0.5);
	auto content = knob.build_context_menu (dsp);
	ASSERT_EQ (content.mod_list.size (), 2u);
	const int first_src = content.mod_list[0].src_id;
	// Menu_FIRST_CNX removes mod_list[0]. One connection remains, so the listener hears "busy".
	knob.handle_context_menu (GuiSlider::Menu_FIRST_CNX, content);
	EXPECT_EQ (dsp.count_modulation_connections_to (_cutoff), 1);
	EXPECT_EQ (dsp.find_modulation_connection (first_src, _cutoff), nullptr);
	EXPECT_THAT (listener._log, testing::ElementsAre ("mod " + std::to_string (first_src) + " busy"));

	// The last one: the destination is free.
	listener._log.clear ();
	content = knob.build_context_menu (dsp);
	knob.handle_context_menu (GuiSlider::Menu_FIRST_CNX, content);
	EXPECT_EQ (dsp.count_modulation_connections_to (_cutoff), 0);
	EXPECT_THAT (listener._log, testing::ElementsAre ("mod " + std::to_string (content.mod_list[0].src_id) + " free"));

	// All modulations, all macros, one macro.
	listener._log.clear ();
	dsp.set_modulation_connection (mod_0, _cutoff, 0.5);
	dsp.set_modulation_connection (mod_1, _cutoff, -0.5);
	knob.handle_context_menu (GuiSlider::Menu_DISCONNECT_ALL_MODS, knob.build_context_menu (dsp));
	EXPECT_EQ (dsp.count_modulation_connections_to (_cutoff), 0);
	dsp.set_macro_connection (macro_0, _cutoff, 0.5, WavePath{});
	dsp.set_macro_connection (macro_1, _cutoff, 0.5, WavePath{});
	content = knob.build_context_menu (dsp);
	// With no modulations left, Menu_FIRST_CNX + 1 removes macro_list[1], as the logged source id
	// shows.
	knob.handle_context_menu (GuiSlider::Menu_FIRST_CNX + 1, content);
	EXPECT_EQ (dsp.count_macro_connections_to (_cutoff), 1);
	knob.handle_context_menu (GuiSlider::Menu_DISCONNECT_ALL_MACROS, knob.build_context_menu (dsp));
	EXPECT_EQ (dsp.count_macro_connections_to (_cutoff), 0);
	EXPECT_THAT (listener._log,
	             testing::ElementsAre ("all mods 4", "macro " + std::to_string (content.macro_list[1].src_id) + " free",
	                                   "all macros 4"));

	// Dismissed: nothing.
	listener._log.clear ();
	dsp.set_modulation_connection (mod_0, _cutoff, 0.5);
	// A result of 0 is a dismissed menu: nothing changes and no listener is told.
	knob.handle_context_menu (0, knob.build_context_menu (dsp));
	EXPECT_EQ (dsp.count_modulation_connections_to (_cutoff), 1);
	EXPECT_TRUE (listener._log.empty ());
}

// Handling a choice from content built before the connection was removed leaves the engine
// untouched, even when the removed record now serves another pair.
TEST_F (GuiSliderTest, AConnectionRemovedWhileTheMenuIsOpenIsNotRemovedAgain)
{
	RecordingDsp &dsp = *_dsp_uptr;
	GuiSlider &knob = add_knob (_cutoff);
	RecordingSliderListener listener;
	knob.add_listener (&listener);
	const int mod_0 = ParamIds::mod_source_id (0);
	const int mod_2 = ParamIds::mod_source_id (2);
	const int gain_in = _gain_in;

	dsp.set_modulation_connection (mod_0, _cutoff, 0.5);
	const auto content = knob.build_context_menu (dsp);

	// While the menu is open a patch load removes the connection, and its
	// record serves another pair.
	ModulationConnection *rec_ptr = dsp.find_modulation_connection (mod_0, _cutoff);
	dsp.disconnect_modulation (*rec_ptr);
	// Connects and clears the other pair, up to 300 times, until the store hands back the removed
	// record, so a stale pointer would now reach a live connection.
	for (int pos = 0; pos < 300; ++pos)
	{
		dsp.set_modulation_connection (mod_2, gain_in, 0.5);
		if (dsp.find_modulation_connection (mod_2, gain_in) == rec_ptr)
		{
			break;
		}
		dsp.set_modulation_connection (mod_2, gain_in, 0);
	}
	// The free count taken here must not change, showing that neither choice below released a
	// record.
	const int nbr_free = dsp.use_modulation_store ().get_nbr_free ();

	knob.handle_context_menu (GuiSlider::Menu_FIRST_CNX, content);
	knob.handle_context_menu (GuiSlider::Menu_DISCONNECT_ALL_MODS, content);
	EXPECT_NE (dsp.find_modulation_connection (mod_2, gain_in), nullptr);
	EXPECT_EQ (dsp.use_modulation_store ().get_nbr_free (), nbr_free);
	// The "all" choice is still reported to listeners even though it found nothing to remove.
	EXPECT_THAT (listener._log, testing::ElementsAre ("all mods 4"));

	// Connected again before the choice arrives: the live connection goes.
	dsp.set_modulation_connection (mod_0, _cutoff, 0.75);
	knob.handle_context_menu (GuiSlider::Menu_FIRST_CNX, content);
	EXPECT_EQ (dsp.find_modulation_connection (mod_0, _cutoff), nullptr);
}

// A slider outside any editor ignores presses: its value does not change, no gesture starts, a
// right press opens no menu and nothing is selected.
TEST_F (GuiSliderTest, PressesOutsideAnEditorAreIgnored)
{
	GuiSlider loose (param_map (), _cutoff);
	loose.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
	loose.setBounds (0, 0, 100, 100);
	const double before = loose.getValue ();
	loose.mouseDown (make_mouse_event (loose, { 50, 10 }, juce::ModifierKeys::leftButtonModifier, { 50, 10 }));
	loose.mouseUp (make_mouse_event (loose, { 50, 10 }, juce::ModifierKeys::leftButtonModifier, { 50, 10 }));
	loose.mouseDown (make_mouse_event (loose, { 50, 10 }, juce::ModifierKeys::rightButtonModifier, { 50, 10 }));
	EXPECT_EQ (loose.getValue (), before);
	EXPECT_TRUE (_dsp_uptr->_gesture_list.empty ());
	EXPECT_FALSE (juce::PopupMenu::dismissAllActiveMenus ());
	EXPECT_FALSE (loose.is_selected ());
}

// The framework asks a slider to read text (its text box, a screen reader's
// typed value): text that does not read as a value of the parameter leaves
// the value as it is.
TEST_F (GuiSliderTest, TextThatIsNoValueLeavesTheSliderAsItIs)
{
	GuiSlider &band_count = frame ().use_dsp_section ().use_band_count ();
	band_count.setValue (7, juce::dontSendNotification);
	// Unreadable, empty and "nan" text all keep the current value of 7.
	for (const char *text_0 : { "abc", "", "nan" })
	{
		EXPECT_EQ (band_count.getValueFromText (text_0), 7) << text_0;
	}
	EXPECT_EQ (band_count.getValueFromText ("12"), 12);
	// A readable value above the range clamps to the maximum.
	EXPECT_EQ (band_count.getValueFromText ("99"), band_count.getMaximum ());
}
