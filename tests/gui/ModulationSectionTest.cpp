#include "GuiFixture.h"
#include "ReviewPng.h"
#include "gui/GuiTestIds.h"

#include "gui/browser/PatchSelector.h"
#include "gui/controls/ComboSelector.h"
#include "gui/controls/GuiSlider.h"
#include "gui/controls/GuiToggleButton.h"
#include "gui/controls/TempoSelector.h"
#include "gui/controls/TempoSlider.h"
#include "gui/frame/CindraveGui.h"
#include "gui/macro/MacroParamSection.h"
#include "gui/macro/MacroSection.h"
#include "gui/macro/MacroSlider.h"
#include "gui/modulation/LfoParamSection.h"
#include "gui/modulation/ModulationMeter.h"
#include "gui/modulation/ModulationOverlay.h"
#include "gui/modulation/ModulationParamSection.h"
#include "gui/modulation/ModulationSection.h"
#include "gui/modulation/ModulationSlider.h"
#include "gui/sections/DSPSection.h"

#include "engine/desc/CindraveDesc.h"
#include "engine/desc/LfoModuleDesc.h"
#include "engine/desc/ParamIds.h"
#include "engine/graph/Value.h"

#include <cmath>

namespace
{

class ModulationSectionTest : public GuiFixture
{
protected:
	ModulationSection &section () const { return *frame ().get_modulation_section (); }
	DspInterface &dsp () const { return *_dsp_uptr; }

	GuiSlider &dsp_slider (int id) const { return *frame ().use_dsp_section ().get_sliders ().at (id).front (); }

	void select (int id) { frame ().select_slider (&dsp_slider (id)); }

	const ModulationOverlay::MeterList &mod_meters (int id) const
	{
		return frame ().use_modulation_overlay ().get_meters ().at (id);
	}

	bool mod_meters_active (int id) const
	{
		bool flag = true;
		for (const auto &meter_uptr : mod_meters (id))
		{
			flag = flag && meter_uptr->is_active ();
		}
		return flag;
	}

	bool macro_meters_active (int id) const
	{
		bool flag = true;
		for (const auto &meter_uptr : frame ().use_macro_overlay ().get_meters ().at (id))
		{
			flag = flag && meter_uptr->is_active ();
		}
		return flag;
	}

	ModulationSlider &mod_tab (int m) const { return *section ().find_mod_tab (ParamIds::mod_source_id (m)); }
	MacroSlider &macro_tab (int k) const { return *section ().find_macro_tab (ParamIds::macro_source_id (k)); }

	// The amount of a live connection, or NaN without one.
	double mod_amount (int m, int dst_id) const
	{
		const ModulationConnection *cnx_ptr = dsp ().find_modulation_connection (ParamIds::mod_source_id (m), dst_id);
		return (cnx_ptr != nullptr) ? cnx_ptr->amount : std::nan ("");
	}
	double macro_amount (int k, int dst_id) const
	{
		const MacroConnection *cnx_ptr = dsp ().find_macro_connection (ParamIds::macro_source_id (k), dst_id);
		return (cnx_ptr != nullptr) ? cnx_ptr->amount : std::nan ("");
	}

	void type_amount (const juce::String &text)
	{
		section ().use_amount_label ().setText (text, juce::sendNotificationSync);
		pump_messages ();
	}
};

} // namespace

// A modulator tab's value v is the amount 2 v - 1 of the connection onto the
// selected control; the modulator's own first parameter never moves, the
// middle removes the connection, and the meters follow.
TEST_F (ModulationSectionTest, ModulatorTabsMakeAndRemoveConnections)
{
	select (_reso);
	ASSERT_EQ (section ().get_destination_id (), _reso);
	for (int m : { 0, 3, 7 })
	{
		SCOPED_TRACE (m);
		const int src_id = ParamIds::mod_source_id (m);
		const double own_val = engine_value (src_id);
		ModulationSlider &tab = mod_tab (m);
		EXPECT_FALSE (mod_meters_active (_reso));

		tab.setValue (0.75, juce::sendNotificationSync);
		EXPECT_DOUBLE_EQ (mod_amount (m, _reso), 0.5);
		EXPECT_TRUE (mod_meters_active (_reso));
		tab.setValue (0.1, juce::sendNotificationSync);
		EXPECT_DOUBLE_EQ (mod_amount (m, _reso), -0.8);
		EXPECT_EQ (dsp ().count_modulation_connections_to (_reso), 1);
		EXPECT_EQ (engine_value (src_id), own_val);

		tab.setValue (0.5, juce::sendNotificationSync);
		EXPECT_TRUE (std::isnan (mod_amount (m, _reso)));
		EXPECT_EQ (dsp ().count_modulation_connections_to (_reso), 0);
		EXPECT_FALSE (mod_meters_active (_reso));
		EXPECT_EQ (engine_value (src_id), own_val);
	}

	// Macro tabs: 0, 0.5 and 1 give -1, none and 1.
	for (int k = 0; k < ParamIds::_nbr_macro; ++k)
	{
		SCOPED_TRACE (k);
		const double own_val = engine_value (ParamIds::macro_source_id (k));
		MacroSlider &tab = macro_tab (k);
		tab.setValue (0.0, juce::sendNotificationSync);
		EXPECT_DOUBLE_EQ (macro_amount (k, _reso), -1.0);
		EXPECT_TRUE (macro_meters_active (_reso));
		tab.setValue (1.0, juce::sendNotificationSync);
		EXPECT_DOUBLE_EQ (macro_amount (k, _reso), 1.0);
		tab.setValue (0.5, juce::sendNotificationSync);
		EXPECT_TRUE (std::isnan (macro_amount (k, _reso)));
		EXPECT_FALSE (macro_meters_active (_reso));
		EXPECT_EQ (engine_value (ParamIds::macro_source_id (k)), own_val);
	}
}

// The edits mark the patch modified.
TEST_F (ModulationSectionTest, AConnectionEditMarksThePatchModified)
{
	select (_reso);
	frame ().set_patch_modified (false);
	mod_tab (1).setValue (0.9, juce::sendNotificationSync);
	EXPECT_TRUE (frame ().use_patch_selector ().is_patch_modified ());
}

// Which page a destination shows: its modulation's source over its macro's;
// the follow toggle keeps the page; without connections the first page and
// "0.00 %".
TEST_F (ModulationSectionTest, TheDestinationDecidesThePage)
{
	dsp ().set_macro_connection (ParamIds::macro_source_id (2), _tone, 0.4, WavePath ());
	dsp ().set_modulation_connection (ParamIds::mod_source_id (5), _tone, -0.3);
	dsp ().set_macro_connection (ParamIds::macro_source_id (1), _reso, 0.6, WavePath ());

	// The last tab chosen for the tone does not count when it comes back.
	select (_tone);
	section ().macro_slider_selected (&macro_tab (0));
	select (_cutoff);
	select (_tone);
	EXPECT_EQ (section ().get_current_slider (), &mod_tab (5));
	EXPECT_EQ (section ().get_shown_page (), section ().find_mod_page (ParamIds::mod_source_id (5)));
	EXPECT_EQ (section ().use_amount_label ().getText (), "-30.00 %");
	EXPECT_DOUBLE_EQ (macro_tab (2).getValue (), 0.7);

	select (_reso);
	EXPECT_EQ (section ().get_current_slider (), &macro_tab (1));
	EXPECT_EQ (section ().get_shown_page (), section ().find_macro_page (ParamIds::macro_source_id (1)));
	EXPECT_EQ (section ().use_amount_label ().getText (), "60.00 %");

	// Follow on: the page and the current tab stay, the tabs show the new
	// destination's amounts.
	section ().use_follow_toggle ().setToggleState (true, juce::dontSendNotification);
	select (_tone);
	EXPECT_EQ (section ().get_destination_id (), _tone);
	EXPECT_EQ (section ().get_current_slider (), &macro_tab (1));
	EXPECT_EQ (section ().get_shown_page (), section ().find_macro_page (ParamIds::macro_source_id (1)));
	EXPECT_DOUBLE_EQ (mod_tab (5).getValue (), 0.35);
	EXPECT_DOUBLE_EQ (macro_tab (1).getValue (), 0.5);

	// Follow off, a control without connections: the first modulator.
	section ().use_follow_toggle ().setToggleState (false, juce::dontSendNotification);
	select (ParamIds::dsp_id (CindraveDesc::Param_BAND_WIDTH));
	EXPECT_EQ (section ().get_current_slider (), &mod_tab (0));
	EXPECT_EQ (section ().get_shown_page (), section ().find_mod_page (ParamIds::mod_source_id (0)));
	EXPECT_EQ (section ().use_amount_label ().getText (), "0.00 %");
	EXPECT_EQ (section ().find_remembered_source (ParamIds::dsp_id (CindraveDesc::Param_BAND_WIDTH)),
	           ParamIds::mod_source_id (0));

	// The same control again changes nothing.
	section ().modulation_slider_selected (&mod_tab (2));
	select (ParamIds::dsp_id (CindraveDesc::Param_BAND_WIDTH));
	EXPECT_EQ (section ().get_current_slider (), &mod_tab (2));
}

// The amount label takes a percentage; a text without a number, or one that
// is not a finite number, is ignored.
TEST_F (ModulationSectionTest, TheAmountLabelTakesPercent)
{
	select (_reso);
	section ().modulation_slider_selected (&mod_tab (2));
	type_amount ("-50");
	EXPECT_DOUBLE_EQ (mod_tab (2).getValue (), 0.25);
	EXPECT_DOUBLE_EQ (mod_amount (2, _reso), -0.5);
	EXPECT_EQ (section ().use_amount_label ().getText (), "-50.00 %");

	type_amount ("nan");
	EXPECT_DOUBLE_EQ (mod_amount (2, _reso), -0.5);
	EXPECT_EQ (section ().use_amount_label ().getText (), "-50.00 %");
	type_amount ("inf");
	EXPECT_DOUBLE_EQ (mod_amount (2, _reso), -0.5);

	type_amount ("250 %");
	EXPECT_DOUBLE_EQ (mod_amount (2, _reso), 1.0);
	EXPECT_EQ (section ().use_amount_label ().getText (), "100.00 %");

	// A typo never removes the connection; "0" does.
	for (const char *text_0 : { "abc", "", "%" })
	{
		type_amount (text_0);
		EXPECT_DOUBLE_EQ (mod_amount (2, _reso), 1.0) << text_0;
		EXPECT_EQ (section ().use_amount_label ().getText (), "100.00 %") << text_0;
	}
	type_amount ("0");
	EXPECT_DOUBLE_EQ (mod_tab (2).getValue (), 0.5);
	EXPECT_TRUE (std::isnan (mod_amount (2, _reso)));
	EXPECT_EQ (section ().use_amount_label ().getText (), "0.00 %");

	// A macro tab takes it alike.
	section ().macro_slider_selected (&macro_tab (3));
	type_amount ("25");
	EXPECT_DOUBLE_EQ (macro_amount (3, _reso), 0.25);
}

// The range label for a known set-up: modulator 1's sine at full depth,
// amount 50 %, the engine's value of the destination.
TEST_F (ModulationSectionTest, TheRangeLabelShowsTheSpanOfTheDestination)
{
	ModulationParamSection &page = *section ().find_mod_page (ParamIds::mod_source_id (0));
	const auto set_engine_value = [this] (int id, double val)
	{
		_dsp_uptr->use_value_map ().at (id)->set_val (val);
		frame ().notify_control_changed (id, val);
	};
	const int base = ParamIds::mod_source_id (0);
	set_engine_value (ParamIds::mod_entry_id (base, LfoModuleDesc::Param_WAVEFORM), LfoModuleDesc::Waveform_SINE);
	page.refresh_page ();
	frame ().notify_control_changed (ParamIds::_tempo, 120);
	const double lo = page.get_output_min ();
	const double hi = page.get_output_max ();
	const double depth = page.get_depth ();

	// The cutoff, as notes and as frequencies.
	select (_cutoff);
	section ().modulation_slider_selected (&mod_tab (0));
	mod_tab (0).setValue (0.75, juce::sendNotificationSync);
	set_engine_value (_cutoff, 440);
	frame ().set_note_display (true);
	const juce::String note_text = section ().make_range_text ();
	frame ().set_note_display (false);
	const juce::String freq_text = section ().make_range_text ();

	// A time, and the tempo-synced period of modulator 2.
	GuiSlider &free_period =
	    section ().find_mod_page (ParamIds::mod_source_id (1))->use_lfo_page ().use_period ().use_free_slider ();
	TempoSlider &synced_period =
	    section ().find_mod_page (ParamIds::mod_source_id (1))->use_lfo_page ().use_period ().use_tempo_slider ();
	frame ().select_slider (&free_period);
	section ().modulation_slider_selected (&mod_tab (0));
	mod_tab (0).setValue (0.75, juce::sendNotificationSync);
	set_engine_value (free_period.get_param_id (), 1.0);
	const juce::String time_text = section ().make_range_text ();

	const int delay_id = ParamIds::dsp_id (CindraveDesc::Param_BAND_DELAY);
	select (delay_id);
	section ().modulation_slider_selected (&mod_tab (0));
	mod_tab (0).setValue (0.75, juce::sendNotificationSync);
	set_engine_value (delay_id, 10.0);
	const juce::String ms_text = section ().make_range_text ();

	// The tempo-synced slider shares its id with the free one.
	select (_reso);
	frame ().select_slider (&synced_period);
	ASSERT_TRUE (section ().is_destination_tempo ());
	section ().modulation_slider_selected (&mod_tab (0));
	mod_tab (0).setValue (0.75, juce::sendNotificationSync);
	set_engine_value (synced_period.get_param_id (), 1.0);
	const juce::String beat_text = section ().make_range_text ();

	// The set-up: the page's output spans 0 ... 1 at full depth, so with
	// 50 % the destination moves over half of its travel upwards.
	ASSERT_EQ (depth, 1.0);
	ASSERT_EQ (lo, 0.0);
	ASSERT_EQ (hi, 1.0);
	// 440 Hz is A 5; half the cutoff's travel above it is 7474 Hz.
	EXPECT_EQ (note_text, "[A 5, A#9]");
	EXPECT_EQ (freq_text, "[  440 Hz,  7474 Hz]");
	// A time: from 1 s up by half its 100 s maximum, in the slider's ms.
	EXPECT_EQ (time_text, "[ 1000.0 ms, 51000.0 ms]");
	// The band delay is no time category: half its travel, clamped.
	EXPECT_EQ (ms_text, "[+10.0 ms, +50.0 ms]");
	// The same seconds at 120 BPM, in beats.
	EXPECT_EQ (beat_text, "[2 T, 102 T]");

	// The timer shows it only with a destination and a tab.
	section ().timerCallback ();
	EXPECT_EQ (section ().use_range_label ().getText (), beat_text);
}

// "Disconnect all modulations" and "Disconnect all macros" chosen from the
// selected control's own menu bring every tab back to the middle and turn
// the meters off.
TEST_F (ModulationSectionTest, DisconnectingAllRecentresTheTabs)
{
	select (_reso);
	mod_tab (0).setValue (0.8, juce::sendNotificationSync);
	mod_tab (4).setValue (0.2, juce::sendNotificationSync);
	macro_tab (1).setValue (0.9, juce::sendNotificationSync);
	macro_tab (3).setValue (0.3, juce::sendNotificationSync);
	ASSERT_TRUE (mod_meters_active (_reso));
	ASSERT_TRUE (macro_meters_active (_reso));

	GuiSlider &reso = dsp_slider (_reso);
	reso.handle_context_menu (GuiSlider::Menu_DISCONNECT_ALL_MODS, reso.build_context_menu (dsp ()));
	EXPECT_DOUBLE_EQ (mod_tab (0).getValue (), 0.5);
	EXPECT_DOUBLE_EQ (mod_tab (4).getValue (), 0.5);
	EXPECT_FALSE (mod_meters_active (_reso));
	EXPECT_DOUBLE_EQ (macro_tab (1).getValue (), 0.9);

	reso.handle_context_menu (GuiSlider::Menu_DISCONNECT_ALL_MACROS, reso.build_context_menu (dsp ()));
	EXPECT_DOUBLE_EQ (macro_tab (1).getValue (), 0.5);
	EXPECT_DOUBLE_EQ (macro_tab (3).getValue (), 0.5);
	EXPECT_FALSE (macro_meters_active (_reso));
	EXPECT_EQ (dsp ().count_modulation_connections_to (_reso), 0);
	EXPECT_EQ (dsp ().count_macro_connections_to (_reso), 0);
}

// A press on a tab that is not the current one only makes it current: the
// drag that follows does not move it, even when the tab was dragged before.
TEST_F (ModulationSectionTest, AFirstClickOnATabOnlySelectsIt)
{
	select (_reso);
	const auto mods = juce::ModifierKeys::leftButtonModifier;
	const auto click_and_drag = [mods] (GuiSlider &tab, float end_y)
	{
		const juce::Point<float> start (10, 40);
		const juce::Point<float> end (10, end_y);
		tab.mouseDown (make_mouse_event (tab, start, mods, start));
		tab.mouseDrag (make_mouse_event (tab, end, mods, start, 1, true));
		tab.mouseUp (make_mouse_event (tab, end, mods, start, 1, true));
		pump_messages ();
	};
	for (const auto &[first_ptr, second_ptr] : { std::pair<GuiSlider *, GuiSlider *> (&mod_tab (0), &mod_tab (2)),
	                                             std::pair<GuiSlider *, GuiSlider *> (&macro_tab (0), &macro_tab (2)),
	                                             std::pair<GuiSlider *, GuiSlider *> (&mod_tab (5), &macro_tab (1)) })
	{
		GuiSlider &first = *first_ptr;
		GuiSlider &second = *second_ptr;
		SCOPED_TRACE (first.getName () + ", " + second.getName ());
		// The first tab made current, then dragged up.
		if (section ().get_current_slider () != &first)
		{
			click_and_drag (first, 10);
		}
		click_and_drag (first, 10);
		ASSERT_EQ (section ().get_current_slider (), &first);
		const double first_val = first.getValue ();
		ASSERT_GT (first_val, 0.5);

		click_and_drag (second, 20);
		EXPECT_EQ (section ().get_current_slider (), &second);
		EXPECT_DOUBLE_EQ (second.getValue (), 0.5);
		click_and_drag (first, 20);
		EXPECT_EQ (section ().get_current_slider (), &first);
		EXPECT_DOUBLE_EQ (first.getValue (), first_val);
		EXPECT_DOUBLE_EQ (second.getValue (), 0.5);
	}
	EXPECT_EQ (dsp ().count_modulation_connections_to (_reso) + dsp ().count_macro_connections_to (_reso), 3);
}

namespace
{

struct MenuEntry
{
	int id;
	juce::String text;
	bool enabled;
	bool operator== (const MenuEntry &other) const
	{
		return id == other.id && text == other.text && enabled == other.enabled;
	}
};

void PrintTo (const MenuEntry &entry, std::ostream *os_ptr)
{
	*os_ptr << "{" << entry.id << ", \"" << entry.text << "\", " << entry.enabled << "}";
}

// Every item, depth first: a submenu as id 0 followed by its items; a
// separator as id -1.
std::vector<MenuEntry> list_entries (const juce::PopupMenu &menu)
{
	std::vector<MenuEntry> list;
	for (juce::PopupMenu::MenuItemIterator it (menu); it.next ();)
	{
		const juce::PopupMenu::Item &item = it.getItem ();
		if (item.isSeparator)
		{
			list.push_back ({ -1, "", true });
		}
		else if (item.subMenu != nullptr)
		{
			list.push_back ({ 0, item.text, item.isEnabled });
			const auto sub_list = list_entries (*item.subMenu);
			list.insert (list.end (), sub_list.begin (), sub_list.end ());
		}
		else
		{
			list.push_back ({ item.itemID, item.text, item.isEnabled });
		}
	}
	return list;
}

} // namespace

// The tab menus list the source's connections by destination name; "all"
// only from two on. Disconnecting recentres the tab and turns the meters
// off.
TEST_F (ModulationSectionTest, TheTabMenusListTheSourcesConnections)
{
	select (_reso);
	ModulationSlider &tab = mod_tab (1);
	using V = std::vector<MenuEntry>;
	EXPECT_EQ (list_entries (tab.build_menu ().menu), (V{ { 0, "Disconnect Modulation :", false } }));

	tab.setValue (0.9, juce::sendNotificationSync);
	EXPECT_EQ (list_entries (tab.build_menu ().menu),
	           (V{ { 0, "Disconnect Modulation :", true }, { 2, "Filter Resonance", true } }));

	dsp ().set_modulation_connection (ParamIds::mod_source_id (1), _tone, 0.2);
	auto content = tab.build_menu ();
	EXPECT_EQ (list_entries (content.menu), (V{ { 0, "Disconnect Modulation :", true },
	                                            { 2, "Filter Resonance", true },
	                                            { 3, "Tone", true },
	                                            { 1, "Disconnect all modulations", true } }));

	tab.handle_menu (2, content);
	EXPECT_DOUBLE_EQ (tab.getValue (), 0.5);
	EXPECT_TRUE (std::isnan (mod_amount (1, _reso)));
	EXPECT_FALSE (mod_meters_active (_reso));
	EXPECT_DOUBLE_EQ (mod_amount (1, _tone), 0.2);

	// The tone's connection went away with a patch load while the menu was
	// open: the choice changes nothing.
	content = tab.build_menu ();
	dsp ().clear_modulation_connections ();
	dsp ().set_modulation_connection (ParamIds::mod_source_id (1), _reso, 0.4);
	tab.handle_menu (2, content);
	tab.handle_menu (1, content);
	EXPECT_DOUBLE_EQ (mod_amount (1, _reso), 0.4);

	// The macro tabs: items 4 on, "all" as 3.
	MacroSlider &macro = macro_tab (0);
	EXPECT_EQ (list_entries (macro.build_menu ().menu), (V{ { 0, "Disconnect Macro :", false } }));
	macro.setValue (0.2, juce::sendNotificationSync);
	EXPECT_EQ (list_entries (macro.build_menu ().menu),
	           (V{ { 0, "Disconnect Macro :", true }, { 4, "Filter Resonance", true } }));
	dsp ().set_macro_connection (ParamIds::macro_source_id (0), _tone, 0.3, WavePath ());
	auto macro_content = macro.build_menu ();
	EXPECT_EQ (list_entries (macro_content.menu), (V{ { 0, "Disconnect Macro :", true },
	                                                  { 4, "Filter Resonance", true },
	                                                  { 5, "Tone", true },
	                                                  { 3, "Disconnect all macros", true } }));
	macro.handle_menu (3, macro_content);
	EXPECT_DOUBLE_EQ (macro.getValue (), 0.5);
	EXPECT_EQ (dsp ().get_macro_connections_from (ParamIds::macro_source_id (0)).size (), 0u);
	EXPECT_FALSE (macro_meters_active (_reso));
}

// Every waveform's name reads whole at the base size in the type selector
// of every modulator page, beside the amount label.
TEST_F (ModulationSectionTest, EveryTypeNameReadsWholeInItsSelector)
{
	const juce::Font font = ComboSelector::get_text_font ();
	for (int m = 0; m < ParamIds::_nbr_mod; ++m)
	{
		ModulationParamSection &page = *section ().find_mod_page (ParamIds::mod_source_id (m));
		ComboSelector &selector = page.use_type_selector ();
		ASSERT_EQ (selector.get_num_items (), 13);
		const float room = float (selector.get_text_area ().getWidth ());
		for (int index = 0; index < selector.get_num_items (); ++index)
		{
			const juce::String &name = selector.get_item_text (index);
			EXPECT_LE (font.getStringWidthFloat (name), room) << name << " on page " << m;
		}
		const juce::Rectangle<int> selector_area = section ().getLocalArea (&selector, selector.getLocalBounds ());
		EXPECT_FALSE (selector_area.intersects (section ().use_amount_label ().getBounds ())) << m;
	}
	// The macro pages' curve selectors stand in the same place.
	for (int k = 0; k < ParamIds::_nbr_macro; ++k)
	{
		ComboSelector &selector = section ().find_macro_page (ParamIds::macro_source_id (k))->use_curve_selector ();
		const float room = float (selector.get_text_area ().getWidth ());
		for (int index = 0; index < selector.get_num_items (); ++index)
		{
			EXPECT_LE (font.getStringWidthFloat (selector.get_item_text (index)), room)
			    << selector.get_item_text (index);
		}
	}

	// The follower page of the shown modulator, for a look by eye.
	ModulationParamSection &page = *section ().find_mod_page (ParamIds::mod_source_id (0));
	page.use_type_selector ().handle_menu_result (LfoModuleDesc::Waveform_ENV_FOLLOWER + 1);
	pump_messages ();
	write_png (frame ().createComponentSnapshot (section ().getBounds (), true, 2.0f),
	           "gui_modulation_follower_2x.png");
	page.use_type_selector ().handle_menu_result (LfoModuleDesc::Waveform_STEP_SEQ + 1);
	pump_messages ();
	write_png (frame ().createComponentSnapshot (section ().getBounds (), true, 2.0f), "gui_modulation_steps_2x.png");
}
