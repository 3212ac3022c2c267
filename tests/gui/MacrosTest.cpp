/*
 * Drives the macro parts of the editor through a test window and checks what they send to the DSP
 * interface and read back from it: knob names kept in the patch metadata, the knob's context menu,
 * the curve drawn by the viewer, clicks and menu choices that change the curve, and connection
 * amounts across a patch load and a rebuilt editor. The fixture reaches sections through the
 * frame. show_macro1 selects a destination slider and then macro 1's tab, so the page for that
 * pair is shown, which the curve tests need before they touch the page. In these tests a tab value
 * v stands for the connection amount 2v - 1: 0.8 gives 0.6, 0.9 gives 0.8 and 0.3 gives -0.4.
 */
#include "GuiFixture.h"
#include "gui/GuiTestIds.h"

#include "gui/controls/ComboSelector.h"
#include "gui/frame/CindraveGui.h"
#include "gui/macro/CurveViewer.h"
#include "gui/macro/MacroKnob.h"
#include "gui/macro/MacroParamSection.h"
#include "gui/macro/MacroSection.h"
#include "gui/macro/MacroSlider.h"
#include "gui/macro/MacrosSection.h"
#include "gui/modulation/ModulationSection.h"
#include "gui/modulation/ModulationSlider.h"
#include "gui/sections/DSPSection.h"

#include "engine/desc/CindraveDesc.h"
#include "engine/desc/ParamIds.h"
#include "engine/graph/Value.h"

#include <cmath>
#include <vector>

namespace
{

// Macro 1's source id, used for its tab, its page and its connections alike.
const int _macro1 = ParamIds::macro_source_id (0);

class MacrosTest : public GuiFixture
{
protected:
	MacrosSection &macros () const { return frame ().use_macros_section (); }
	ModulationSection &section () const { return *frame ().get_modulation_section (); }
	DspInterface &dsp () const { return *_dsp_uptr; }
	// The first slider listed under id in the DSP section.
	GuiSlider &dsp_slider (int id) const { return *frame ().use_dsp_section ().get_sliders ().at (id).front (); }
	void select (int id) { frame ().select_slider (&dsp_slider (id)); }

	// Macro 1's page shown for the destination.
	MacroParamSection &show_macro1 (int dst_id)
	{
		// The destination must be selected before the tab, since the page shown belongs to that
		// pair.
		select (dst_id);
		section ().macro_slider_selected (section ().find_macro_tab (_macro1));
		return *section ().find_macro_page (_macro1);
	}

	// The path's points (moves and lines only), scaled to 0 ... 1 on both axes with y upwards.
	static std::vector<juce::Point<float>> list_vertices (const CurveViewer &viewer)
	{
		// Each iterator element contributes its end point, divided by the viewer's size and
		// flipped so that 0 is the bottom; in a 200 x 100 viewer, (50, 25) becomes (0.25, 0.75).
		std::vector<juce::Point<float>> list;
		const float w = float (viewer.getWidth ());
		const float h = float (viewer.getHeight ());
		for (juce::Path::Iterator it (viewer.get_path ()); it.next ();)
		{
			list.push_back ({ it.x1 / w, 1 - it.y1 / h });
		}
		return list;
	}

	// Clears the DSP's pointer to the window before destroying it, handles pending messages, then
	// builds a new window on the same DSP and points the DSP at it, so the DSP state carries over
	// while the GUI is built afresh.
	void reopen ()
	{
		_dsp_uptr->_gui_ptr = nullptr;
		_window_uptr.reset ();
		pump_messages ();
		_window_uptr = std::make_unique<TestWindow> (*_dsp_uptr);
		_dsp_uptr->_gui_ptr = _window_uptr.get ();
	}
};

} // namespace

// The names under the knobs: "Macro N" without one; a rename is stored in
// the patch metadata, travels with the patch and shows after a load; an
// empty one is ignored; always four labels.
TEST_F (MacrosTest, TheKnobNamesLiveInThePatch)
{
	ASSERT_EQ (macros ().get_nbr_name_labels (), 4);
	for (int k = 0; k < 4; ++k)
	{
		EXPECT_EQ (macros ().use_name_label (k).getText (), "Macro " + juce::String (k + 1));
		EXPECT_EQ (macros ().use_name_label (k).getName (), "Macro " + juce::String (k + 1));
	}

	// sendNotificationSync makes the label's listeners run before the metadata is read.
	macros ().use_name_label (1).setText ("Sweep", juce::sendNotificationSync);
	EXPECT_EQ (dsp ().get_patch_info ("Macro 2"), "Sweep");
	// An empty rename leaves both the stored name and the label's text as they were.
	macros ().use_name_label (1).setText ("", juce::sendNotificationSync);
	EXPECT_EQ (dsp ().get_patch_info ("Macro 2"), "Sweep");
	EXPECT_EQ (macros ().use_name_label (1).getText (), "Sweep");

	// The patch is built while the name is "Sweep"; clearing the metadata then shows the default
	// name, and loading the patch brings "Sweep" back.
	const juce::var doc = dsp ().build_patch ("me", "");
	dsp ().set_patch_info ("Macro 2", "");
	frame ().refresh_sections ();
	macros ().refresh_from_dsp ();
	EXPECT_EQ (macros ().use_name_label (1).getText (), "Macro 2");
	dsp ().load_patch (doc);
	pump_messages ();
	macros ().refresh_from_dsp ();
	EXPECT_EQ (macros ().use_name_label (1).getText (), "Sweep");

	// Widths at the 930 to 550 ratio and back, for example 1395 gives 825; each relayout must keep
	// exactly four labels among the section's children and keep the rename.
	for (const int w : { 930, 1395, 700, 930 })
	{
		_window_uptr->setSize (w, w * 550 / 930);
		frame ().setBounds (_window_uptr->getLocalBounds ());
		EXPECT_EQ (macros ().get_nbr_name_labels (), 4);
		int nbr_label_children = 0;
		for (auto *comp_ptr : macros ().getChildren ())
		{
			nbr_label_children += (dynamic_cast<juce::Label *> (comp_ptr) != nullptr) ? 1 : 0;
		}
		EXPECT_EQ (nbr_label_children, 4);
	}
	EXPECT_EQ (macros ().use_name_label (1).getText (), "Sweep");
}

// The knob's menu: learn, clear only with an assignment, the macro's
// connections, "all" from two on.
TEST_F (MacrosTest, TheKnobMenuOffersLearnAndTheConnections)
{
	MacroKnob &knob = macros ().use_knob (0);
	// Flattens the menu, submenus included, into "id:text" entries joined by "|", with "(off)"
	// after disabled items; an entry with id 0 and no text shows as "0:".
	auto texts = [] (const juce::PopupMenu &menu)
	{
		juce::StringArray list;
		for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next ();)
		{
			const auto &item = it.getItem ();
			list.add (juce::String (item.itemID) + ":" + item.text + (item.isEnabled ? "" : "(off)"));
		}
		return list.joinIntoString ("|");
	};
	// With no connection: the learn item, an empty entry and the disconnect heading disabled, and
	// no "all" item.
	EXPECT_EQ (texts (knob.build_menu ().menu), "1:Learn MIDI Assignment|0:|0:Disconnect Macro :(off)");
	dsp ().set_macro_connection (_macro1, _reso, 0.5, WavePath ());
	// One connection to resonance adds item 4 and enables the heading.
	EXPECT_EQ (texts (knob.build_menu ().menu), "1:Learn MIDI Assignment|0:|0:Disconnect Macro :|4:Filter Resonance");
	dsp ().set_macro_connection (_macro1, _tone, 0.5, WavePath ());
	auto content = knob.build_menu ();
	// A second connection adds item 5 for tone and item 3 to disconnect all macros.
	EXPECT_EQ (texts (content.menu),
	           "1:Learn MIDI Assignment|0:|0:Disconnect Macro :|4:Filter Resonance|5:Tone|3:Disconnect all macros");

	select (_tone);
	// Choosing item 5 with tone selected removes only the tone connection; the tab then shows 0.5,
	// which stands for amount 0 on the selected tone.
	knob.handle_menu (5, content);
	EXPECT_EQ (dsp ().find_macro_connection (_macro1, _tone), nullptr);
	EXPECT_NE (dsp ().find_macro_connection (_macro1, _reso), nullptr);
	EXPECT_DOUBLE_EQ (section ().find_macro_tab (_macro1)->getValue (), 0.5);
}

// The drawn curve for a range inside the travel, an empty range and an
// inverted one.
TEST_F (MacrosTest, TheCurveViewerDrawsFloorCurveAndCeiling)
{
	MacroParamSection &page = show_macro1 (_reso);
	CurveViewer &viewer = page.use_curve_viewer ();
	ASSERT_TRUE (viewer.isShowing () || viewer.isVisible ());
	// Expects 65 points: the start at (0, 0), then 64 equal steps across x. Each y is 0 below lo,
	// 1 from hi on, and shape of the position inside the range in between; the 1e-9 margins put a
	// step that lands on lo or hi on the upper side.
	const auto check = [&] (double lo, double hi, int type)
	{
		SCOPED_TRACE (juce::String (lo) + " " + juce::String (hi) + " " + juce::String (type));
		viewer.set_curve (WavePath{ type, lo, hi });
		viewer.rebuild_path ();
		const auto list = list_vertices (viewer);
		ASSERT_EQ (list.size (), 65u);
		EXPECT_FLOAT_EQ (list.front ().x, 0);
		EXPECT_FLOAT_EQ (list.front ().y, 0);
		for (std::size_t i = 1; i < list.size (); ++i)
		{
			const double x = double (i) / 64;
			double y = 1;
			if (x < lo - 1e-9)
			{
				y = 0;
			}
			else if (x < hi - 1e-9)
			{
				y = CurveViewer::shape (type, (x - lo) / (hi - lo));
			}
			EXPECT_NEAR (list[i].x, x, 1e-5) << i;
			EXPECT_NEAR (list[i].y, y, 1e-5) << i;
		}
	};
	check (0.25, 0.75, 0);
	check (0.25, 0.75, 2);
	check (0.25, 0.75, 4);
	// lo equals hi, so y jumps from 0 to 1 at x = 0.5 and shape is never called with the empty
	// width.
	check (0.5, 0.5, 1);
	// With lo 0.75 above hi 0.25, every x below 0.75 gives 0 and every x from 0.75 on gives 1, so
	// the inverted range draws a step at lo.
	check (0.75, 0.25, 3);
	// Cubic at the middle of its range: an eighth of the height.
	viewer.set_curve (WavePath{ 2, 0.25, 0.75 });
	viewer.rebuild_path ();
	EXPECT_NEAR (list_vertices (viewer)[32].y, 0.125, 1e-5);
}

// Clicks step the type forwards and backwards, round the ends, without
// touching the curve parameter; each sends the connection.
TEST_F (MacrosTest, ClicksOnTheViewerCycleTheCurve)
{
	MacroParamSection &page = show_macro1 (_reso);
	section ().find_macro_tab (_macro1)->setValue (0.8, juce::sendNotificationSync);
	CurveViewer &viewer = page.use_curve_viewer ();
	const int curve_id = ParamIds::macro_curve_id (0);
	// Kept to show at the end that clicks leave the curve parameter as it was.
	const double curve_param = engine_value (curve_id);
	// Calls mouseDown directly with the left or right button at (10, 10) and returns the
	// selector's index afterwards.
	const auto click = [&] (bool right_flag)
	{
		const juce::ModifierKeys mods (right_flag ? juce::ModifierKeys::rightButtonModifier
		                                          : juce::ModifierKeys::leftButtonModifier);
		viewer.mouseDown (make_mouse_event (viewer, { 10, 10 }, mods, { 10, 10 }));
		return page.use_curve_selector ().get_selected ();
	};
	std::vector<int> seen;
	for (int i = 0; i < 5; ++i)
	{
		seen.push_back (click (false));
		// Each click must already have reached the connection, not only the selector.
		EXPECT_EQ (dsp ().find_macro_connection (_macro1, _reso)->curve.curve, seen.back ());
	}
	// Left clicks from type 0 step up to 4 and wrap to 0, so there are five types.
	EXPECT_EQ (seen, (std::vector<int>{ 1, 2, 3, 4, 0 }));
	seen.clear ();
	for (int i = 0; i < 5; ++i)
	{
		seen.push_back (click (true));
	}
	// Right clicks step down and wrap from 0 to 4.
	EXPECT_EQ (seen, (std::vector<int>{ 4, 3, 2, 1, 0 }));
	EXPECT_EQ (engine_value (curve_id), curve_param);
	// Tab 0.8 set before the clicks gives amount 0.6, and clicking leaves it there.
	EXPECT_DOUBLE_EQ (dsp ().find_macro_connection (_macro1, _reso)->amount, 0.6);
}

// "Cubic" in the selector sends the whole connection; a page without a
// destination sends nothing.
TEST_F (MacrosTest, ChoosingACurveSendsTheWholeConnection)
{
	MacroParamSection &page = show_macro1 (_reso);
	section ().find_macro_tab (_macro1)->setValue (0.9, juce::sendNotificationSync);
	GuiSlider &range = page.use_range_slider ();
	range.setMinAndMaxValues (0.2, 0.7, juce::sendNotificationSync);
	// Menu result 3 is the cubic entry, which the connection stores as type 2.
	page.use_curve_selector ().handle_menu_result (3);
	pump_messages ();
	const MacroConnection *cnx_ptr = dsp ().find_macro_connection (_macro1, _reso);
	ASSERT_NE (cnx_ptr, nullptr);
	EXPECT_EQ (cnx_ptr->curve.curve, 2);
	EXPECT_DOUBLE_EQ (cnx_ptr->curve.val_min, 0.2);
	EXPECT_DOUBLE_EQ (cnx_ptr->curve.val_max, 0.7);
	// Tab 0.9 gives amount 0.8, sent together with the type and the range.
	EXPECT_DOUBLE_EQ (cnx_ptr->amount, 0.8);

	// A page that never had a destination.
	dsp ().clear_macro_connections ();
	MacroSlider &tab = *section ().find_macro_tab (_macro1);
	// A separate page built on macro 1's tab after every connection is cleared; choosing a curve,
	// setting the range and calling curve_changed must not create one.
	MacroParamSection lone (param_map (), frame ().use_macro_overlay (), tab);
	frame ().addChildComponent (lone);
	lone.use_curve_selector ().handle_menu_result (3);
	lone.use_range_slider ().setMinAndMaxValues (0.1, 0.3, juce::sendNotificationSync);
	lone.curve_changed ();
	pump_messages ();
	EXPECT_TRUE (dsp ().get_macro_connections_from (_macro1).empty ());
	// The local page is removed before it goes out of scope.
	frame ().removeChildComponent (&lone);
}

// A patch where macro 1 drives two destinations with different curves,
// loaded while one of them is shown: both curves stay as saved.
TEST_F (MacrosTest, ALoadKeepsEveryConnectionsCurve)
{
	// Two connections from macro 1 with different types and ranges are saved and then cleared, so
	// only the load can bring them back.
	dsp ().set_macro_connection (_macro1, _reso, 0.5, WavePath{ 2, 0.1, 0.9 });
	dsp ().set_macro_connection (_macro1, _tone, -0.5, WavePath{ 4, 0.3, 0.6 });
	const juce::var doc = dsp ().build_patch ("me", "");
	dsp ().clear_macro_connections ();

	// The load happens with resonance's page shown; the checks below require each connection to
	// keep its saved curve.
	show_macro1 (_reso);
	dsp ().load_patch (doc);
	pump_messages ();
	frame ().refresh_sections ();
	pump_messages ();

	const MacroConnection *reso_ptr = dsp ().find_macro_connection (_macro1, _reso);
	const MacroConnection *tone_ptr = dsp ().find_macro_connection (_macro1, _tone);
	ASSERT_NE (reso_ptr, nullptr);
	ASSERT_NE (tone_ptr, nullptr);
	EXPECT_EQ (reso_ptr->curve.curve, 2);
	EXPECT_DOUBLE_EQ (reso_ptr->curve.val_min, 0.1);
	EXPECT_EQ (tone_ptr->curve.curve, 4);
	EXPECT_DOUBLE_EQ (tone_ptr->curve.val_max, 0.6);
	// The page shows the curve of the selected destination, resonance.
	EXPECT_EQ (section ().find_macro_page (_macro1)->get_curve ().curve, 2);

	select (_tone);
	// Selecting tone switches the page to tone's curve without writing into resonance's
	// connection.
	EXPECT_EQ (section ().find_macro_page (_macro1)->get_curve ().curve, 4);
	EXPECT_EQ (dsp ().find_macro_connection (_macro1, _reso)->curve.curve, 2);
}

// Edited while the audio thread drains nothing (the host bypasses the
// plug-in), the connection keeps its amount through closing and reopening
// the editor, and a saved patch holds it.
TEST_F (MacrosTest, AConnectionMadeWhileBypassedKeepsItsAmount)
{
	select (_reso);
	// Tab 0.3 stands for amount -0.4 and tab 0.85 for 0.7.
	section ().find_mod_tab (ParamIds::mod_source_id (2))->setValue (0.3, juce::sendNotificationSync);
	section ().find_macro_tab (_macro1)->setValue (0.85, juce::sendNotificationSync);
	// The window is rebuilt on the same DSP; the checks that follow read the DSP first, then the
	// new tabs.
	reopen ();
	frame ().refresh_sections ();

	const ModulationConnection *mod_ptr = dsp ().find_modulation_connection (ParamIds::mod_source_id (2), _reso);
	ASSERT_NE (mod_ptr, nullptr);
	EXPECT_DOUBLE_EQ (mod_ptr->amount, -0.4);
	ASSERT_NE (dsp ().find_macro_connection (_macro1, _reso), nullptr);
	EXPECT_DOUBLE_EQ (dsp ().find_macro_connection (_macro1, _reso)->amount, 0.7);

	select (_reso);
	EXPECT_DOUBLE_EQ (section ().find_mod_tab (ParamIds::mod_source_id (2))->getValue (), 0.3);
	EXPECT_DOUBLE_EQ (section ().find_macro_tab (_macro1)->getValue (), 0.85);

	// A save, clear and load round trip must bring back both amounts.
	const juce::var doc = dsp ().build_patch ("me", "");
	dsp ().clear_modulation_connections ();
	dsp ().clear_macro_connections ();
	dsp ().load_patch (doc);
	pump_messages ();
	ASSERT_NE (dsp ().find_modulation_connection (ParamIds::mod_source_id (2), _reso), nullptr);
	EXPECT_DOUBLE_EQ (dsp ().find_modulation_connection (ParamIds::mod_source_id (2), _reso)->amount, -0.4);
	ASSERT_NE (dsp ().find_macro_connection (_macro1, _reso), nullptr);
	EXPECT_DOUBLE_EQ (dsp ().find_macro_connection (_macro1, _reso)->amount, 0.7);
}
