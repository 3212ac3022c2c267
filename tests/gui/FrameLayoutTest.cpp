// Where the frame, the two panels and the filter section put their
// children: every pixel at the design sizes, and the rule that scales them.

#include "GuiFixture.h"
#include "host/TempRoots.h"

#include "gui/browser/DeleteSection.h"
#include "gui/browser/PatchBrowser.h"
#include "gui/browser/PatchSelector.h"
#include "gui/browser/SaveSection.h"
#include "gui/controls/GuiButton.h"
#include "gui/controls/GuiSlider.h"
#include "gui/displays/Oscilloscope.h"
#include "gui/displays/VuMeter.h"
#include "gui/frame/CindraveGui.h"
#include "gui/macro/MacrosSection.h"
#include "gui/modulation/ModulationSection.h"
#include "gui/sections/DSPSection.h"
#include "gui/sections/GlobalParam.h"
#include "gui/sections/GlobalSection.h"
#include "host/PluginEditor.h"
#include "host/PluginProcessor.h"

#include <functional>
#include <string>
#include <vector>

namespace
{

using Rect = juce::Rectangle<int>;

// One child the frame must place: a label for failure messages, a lookup run on each newly built
// frame, and the expected bounds in the frame's 930 × 550 coordinates.
struct Place
{
	std::string what;
	std::function<juce::Component &(CindraveGui &)> find;
	Rect at;
};

} // namespace

// The columns of the design (336, 255, 336), at every size the window
// makes: the window scales the whole design, so the frame inside keeps its
// 930 × 550 and these places.
TEST (FrameLayout, TheFrameLaysOutItsThreeColumnsAtEveryWindowSize)
{
	// A single holder of the shared resources outlives all three editors built in the loop.
	juce::SharedResourcePointer<GuiShared> shared;
	TempRoots roots;
	PluginProcessor proc;
	// The browser and both dialogs span 336 + 594 = 930, out to the right edge, and lie over the
	// filter and right columns; the global panel ends at 591 + 336 = 927.
	const std::vector<Place> place_list = {
		{ "parameters panel",
		  [] (CindraveGui &f) -> juce::Component & { return f.use_global_param (); },
		  { 0, 0, 336, 247 } },
		{ "patch selector",
		  [] (CindraveGui &f) -> juce::Component & { return f.use_patch_selector (); },
		  { 50, 76, 242, 47 } },
		{ "settings",
		  [] (CindraveGui &f) -> juce::Component & { return f.use_settings_button (); },
		  { 54, 135, 19, 19 } },
		{ "help", [] (CindraveGui &f) -> juce::Component & { return f.use_help_button (); }, { 76, 135, 19, 19 } },
		{ "forum", [] (CindraveGui &f) -> juce::Component & { return f.use_forum_button (); }, { 273, 135, 19, 19 } },
		{ "macros section",
		  [] (CindraveGui &f) -> juce::Component & { return f.use_macros_section (); },
		  { 0, 247, 336, 302 } },
		{ "patch browser",
		  [] (CindraveGui &f) -> juce::Component & { return f.use_patch_browser (); },
		  { 336, 0, 594, 550 } },
		{ "save dialog",
		  [] (CindraveGui &f) -> juce::Component & { return f.use_save_section (); },
		  { 336, 0, 594, 550 } },
		{ "delete dialog",
		  [] (CindraveGui &f) -> juce::Component & { return f.use_delete_section (); },
		  { 336, 0, 594, 550 } },
		{ "filter section",
		  [] (CindraveGui &f) -> juce::Component & { return f.use_dsp_section (); },
		  { 336, 0, 255, 550 } },
		{ "global panel",
		  [] (CindraveGui &f) -> juce::Component & { return f.use_global_section (); },
		  { 591, 0, 336, 165 } },
		// As tall as the frame: it reaches below the bottom edge.
		{ "modulation section",
		  [] (CindraveGui &f) -> juce::Component & { return *f.get_modulation_section (); },
		  { 591, 165, 336, 550 } },
	};
	for (const float scale : { 1.0f, 1.5f, 0.5f })
	{
		// Written before each editor is built, so the new editor reads the scale from the settings
		// file; at 1.5 the text is {"window_size": 1.5}.
		TempRoots::put (roots.settings (), "{\"window_size\": " + juce::String (scale) + "}");
		PluginEditor editor (proc);
		// Only the editor's size follows the scale. The frame inside keeps the design size, which
		// is why one list of places holds at all three scales.
		ASSERT_EQ (editor.getLocalBounds (), PluginEditor::compute_size (scale)) << scale;
		CindraveGui &frame = editor.use_gui ();
		ASSERT_EQ (frame.getBounds (), Rect (0, 0, 930, 550)) << scale;
		for (const Place &place : place_list)
		{
			EXPECT_EQ (place.find (frame).getBounds (), place.at) << place.what << " at " << scale;
		}
	}
}

// The labels share one 17-pixel row: the name spans 24 to 24 + 195 = 219, where the value starts
// and runs to 299. The scope starts at 35 + 17 = 52 and spans the same 24 to 299.
TEST_F (GuiFixture, TheGlobalPanelPlacesItsLabelsAndScope)
{
	GlobalSection &panel = frame ().use_global_section ();
	ASSERT_EQ (panel.getBounds (), Rect (591, 0, 336, 165));
	EXPECT_EQ (panel.use_name_label ().getBounds (), Rect (24, 35, 195, 17));
	EXPECT_EQ (panel.use_value_label ().getBounds (), Rect (219, 35, 80, 17));
	EXPECT_EQ (panel.use_oscilloscope ().getBounds (), Rect (24, 52, 275, 103));
}

TEST_F (GuiFixture, TheParametersPanelPlacesItsBarsAndMeters)
{
	GlobalParam &panel = frame ().use_global_param ();
	ASSERT_EQ (panel.getBounds (), Rect (0, 0, 336, 247));
	// Each pair of meters sits one pixel apart (55 to 60, then 61 to 66). Every meter spans 159 to
	// 221 and every bar 151 to 227, all inside the panel's 247 rows.
	const std::vector<std::pair<juce::Component *, Rect>> place_list = {
		{ &panel.use_meter (GlobalParam::Meter_IN_0), { 55, 159, 5, 62 } },
		{ &panel.use_meter (GlobalParam::Meter_IN_1), { 61, 159, 5, 62 } },
		{ &panel.use_meter (GlobalParam::Meter_OUT_0), { 278, 159, 5, 62 } },
		{ &panel.use_meter (GlobalParam::Meter_OUT_1), { 284, 159, 5, 62 } },
		{ &panel.use_gain_in (), { 75, 151, 43, 76 } },
		{ &panel.use_sensitivity (), { 134, 151, 43, 76 } },
		{ &panel.use_density (), { 168, 151, 43, 76 } },
		{ &panel.use_gain_out (), { 223, 151, 43, 76 } },
	};
	for (const auto &place : place_list)
	{
		EXPECT_EQ (place.first->getBounds (), place.second) << place.first->getName ();
	}
	// The panel's own help button stays without a place.
	EXPECT_TRUE (panel.use_help_button ().getBounds ().isEmpty ());

	// The bars' names, two lines for the event generator's, stay inside.
	ASSERT_EQ (panel.get_nbr_labels (), 4);
	// Each label's bottom edge (its y plus its height) must stay at or above 247, the panel's
	// height, so the names do not reach into the macros section that starts there.
	for (int i = 0; i < panel.get_nbr_labels (); ++i)
	{
		EXPECT_LE (panel.get_label (i)->getBottom (), 247) << panel.get_label (i)->getText ();
	}
}

TEST_F (GuiFixture, TheFilterSectionPlacesItsKnobsAndSwitch)
{
	DSPSection &section = frame ().use_dsp_section ();
	ASSERT_EQ (section.getBounds (), Rect (336, 0, 255, 550));
	// Several knobs overlap. Reso spans 0 to 139 and disto 116 to 255, while tone (80 to 175
	// across, 199 to 294 down) reaches into both of their bottoms at 272. Routing, at 195 to 246
	// across and 131 to 172 down, lies inside the cutoff's 30 to 225 by 6 to 201.
	const std::vector<std::pair<juce::Component *, Rect>> place_list = {
		{ &section.use_cutoff (), { 30, 6, 195, 195 } },        { &section.use_reso (), { 0, 133, 139, 139 } },
		{ &section.use_disto (), { 116, 133, 139, 139 } },      { &section.use_tone (), { 80, 199, 95, 95 } },
		{ &section.use_band_count (), { 80, 440, 95, 95 } },    { &section.use_band_width (), { 0, 360, 139, 139 } },
		{ &section.use_band_delay (), { 116, 360, 139, 139 } }, { &section.use_routing (), { 195, 131, 51, 41 } },
	};
	for (const auto &place : place_list)
	{
		EXPECT_EQ (place.first->getBounds (), place.second);
	}
	// The tone knob and the switch stay above the large knobs around them.
	EXPECT_TRUE (section.use_tone ().isAlwaysOnTop ());
	EXPECT_TRUE (section.use_routing ().isAlwaysOnTop ());
}

namespace
{

// Paints only the frame's own paint into an image cleared to transparent; children are not drawn,
// so the image holds the plate alone.
juce::Image paint_plate (CindraveGui &frame, int w, int h)
{
	frame.setBounds (0, 0, w, h);
	juce::Image img (juce::Image::ARGB, w, h, true);
	juce::Graphics g (img);
	frame.paint (g);
	return img;
}

} // namespace

// The background plate covers the frame: its edges are the plate's, never
// the window's white.
TEST_F (GuiFixture, ThePlateCoversTheFrame)
{
	const juce::Image base = paint_plate (frame (), 930, 550);
	// Samples a grid every 13 pixels across and 11 down, starting 3 pixels in from the edges; any
	// pixel less than fully opaque is one the plate leaves open.
	for (int y = 3; y < 547; y += 11)
	{
		for (int x = 3; x < 927; x += 13)
		{
			EXPECT_EQ (base.getPixelAt (x, y).getAlpha (), 255);
		}
	}
	// Checks the outermost columns, 0 and 929, every 25 rows: a brightness under 0.5 rules out
	// white, whose brightness is 1.
	for (int y = 0; y < 550; y += 25)
	{
		EXPECT_LT (base.getPixelAt (0, y).getBrightness (), 0.5f) << y;
		EXPECT_LT (base.getPixelAt (929, y).getBrightness (), 0.5f) << y;
	}
}
