/*
 * Checks how the side panel's looks draw, one control or drawing call at a time: colours of the
 * text look, toggles and tick boxes, centred labels, modulation knobs and tab bars, slider buttons
 * and text boxes, and the macro knob and range slider. Each test builds a control, gives it a
 * look, places and snapshots it through the fixture, then compares pixels or opaque bounds against
 * fixed colours or the pictures from ResourceTable. Pictures drawn at half size are compared with
 * their own bounds halved. Every test that attaches a look to a control sets it back to nullptr at
 * its end.
 */
#include "LookFixture.h"
#include "RingReader.h"

#include "gui/controls/GuiSlider.h"
#include "gui/frame/CindraveGui.h"
#include "gui/macro/MacroSlider.h"
#include "gui/modulation/ModulationSlider.h"
#include "gui/resources/GuiShared.h"
#include "gui/resources/ResourceIds.h"
#include "gui/resources/ResourceTable.h"
#include "gui/resources/SharedColours.h"

#include "engine/desc/CindraveDesc.h"
#include "engine/desc/LfoModuleDesc.h"
#include "engine/desc/ParamIds.h"

#include <cstdint>

namespace
{

using SidePanelLooksTest = LookFixture;

// The id used by the knob and slider tests below; the same id serves whatever the look draws.
const int gain_id = ParamIds::mod_id (0, LfoModuleDesc::Param_LFO_GAIN);

} // namespace

TEST_F (SidePanelLooksTest, TextLookColoursAreTheTable)
{
	const struct
	{
		int id;
		std::uint32_t argb;
	} table[] = {
		{ juce::ComboBox::backgroundColourId, 0xff212121 },
		{ juce::ComboBox::arrowColourId, 0xff888888 },
		{ juce::ComboBox::outlineColourId, 0xff888888 },
		{ juce::ComboBox::textColourId, 0xffbbbbbb },
		{ juce::Label::textColourId, 0xffaaaaaa },
		{ juce::ListBox::backgroundColourId, 0xff212121 },
		{ juce::ListBox::textColourId, 0xffaaaaaa },
		// The rest is the base look's.
		{ juce::ScrollBar::thumbColourId, 0xff5b5b5b },
		{ juce::TextButton::textColourOffId, 0xffcccccc },
	};
	for (const auto &entry : table)
	{
		// The id is printed in hex on failure so the failing entry can be told apart.
		EXPECT_EQ (get_text_look_and_feel ()->findColour (entry.id).getARGB (), entry.argb) << std::hex << entry.id;
	}
}

// On: amber fill, with a light veil under the pointer and a dark one while
// pressed.
TEST_F (SidePanelLooksTest, TextToggleIsAmberWhenOnWithAVeilWhenLitOrPressed)
{
	juce::ToggleButton toggle;
	toggle.setLookAndFeel (get_text_look_and_feel ());
	place (toggle, { 20, 20, 60, 20 });
	// The toggle is 60 x 20, so (4, 10) is at mid-height near the left edge.
	const juce::Point<int> spot (4, 10); // clear of the outline and the text

	EXPECT_EQ (snapshot (toggle).getPixelAt (spot.x, spot.y).getARGB (), 0xff313131u);
	toggle.setToggleState (true, juce::dontSendNotification);
	const auto on = snapshot (toggle);
	EXPECT_EQ (on.getPixelAt (spot.x, spot.y).getARGB (), 0xffffc400u);
	// Column 0 lies on the outline that the spot avoids, so the outline keeps its own colour when
	// on.
	EXPECT_EQ (on.getPixelAt (0, 10).getARGB (), 0xff565656u);

	const juce::Colour amber (0xffffc400);
	// (30, 10) is the toggle's centre; the expected colour is amber under a white veil at alpha
	// 0x11.
	hover (toggle, { 30, 10 });
	EXPECT_TRUE (
	    is_near (snapshot (toggle).getPixelAt (spot.x, spot.y), amber.overlaidWith (juce::Colour (0x11ffffff))));
	press (toggle, { 30, 10 });
	// Read before release so the dark veil of the pressed state is what gets sampled.
	const auto pressed = snapshot (toggle).getPixelAt (spot.x, spot.y);
	release (toggle, { 30, 10 });
	move_away ();
	EXPECT_TRUE (is_near (pressed, amber.overlaidWith (juce::Colour (0x11000000))));
	// Detached before the toggle goes out of scope.
	toggle.setLookAndFeel (nullptr);
}

TEST_F (SidePanelLooksTest, TextTickBoxIsAnOutlineFilledWhenTicked)
{
	auto &look = *get_text_look_and_feel ();
	juce::ToggleButton box;
	const auto draw = [&] (bool ticked_flag)
	{
		juce::Image img (juce::Image::ARGB, 20, 20, true);
		juce::Graphics g (img);
		// Drawn straight into a 20 x 20 image with ticked as given, enabled, neither highlighted
		// nor down, so no component paint is involved.
		look.drawTickBox (g, box, 0.0f, 0.0f, 20.0f, 20.0f, ticked_flag, true, false, false);
		return img;
	};
	const auto empty = draw (false);
	// (1, 10) is on the outline; alpha is forced to 1 so an anti-aliased edge compares on colour
	// alone.
	EXPECT_TRUE (is_near (empty.getPixelAt (1, 10).withAlpha (1.0f), juce::Colour (0xffbbbbbb)));
	EXPECT_EQ (empty.getPixelAt (10, 10).getAlpha (), 0);
	EXPECT_EQ (draw (true).getPixelAt (10, 10).getARGB (), 0xffffd740u);
}

// The text and modulation looks centre a label's text whatever its
// justification, and let it spill out of a label too short for it.
TEST_F (SidePanelLooksTest, ALeftJustifiedLabelIsStillCentred)
{
	// The casts give the initializer list one element type.
	for (juce::LookAndFeel *look : { static_cast<juce::LookAndFeel *> (get_text_look_and_feel ()),
	                                 static_cast<juce::LookAndFeel *> (get_modulation_look_and_feel ()) })
	{
		juce::Label label ({}, "Rate");
		label.setJustificationType (juce::Justification::centredLeft);
		label.setColour (juce::Label::textColourId, juce::Colours::white);
		// A transparent outline keeps the outline out of the measured bounds, leaving the text
		// alone.
		label.setColour (juce::Label::outlineColourId, juce::Colours::transparentBlack);
		label.setLookAndFeel (look);
		place (label, { 20, 60, 200, 30 });
		const auto text = opaque_bounds (snapshot (label), 96);
		ASSERT_FALSE (text.isEmpty ());
		// The label is 200 x 30, so a centred text sits about (100, 15).
		EXPECT_NEAR (text.getCentreX (), 100, 2);
		EXPECT_NEAR (text.getCentreY (), 15, 3);

		// Twice the label's height: drawn past both edges, still centred.
		label.setFont (juce::Font (40.0f));
		label.setBounds (20, 60, 200, 16);
		juce::Image wide (juce::Image::ARGB, 200, 16 * 5, true);
		{
			juce::Graphics g (wide);
			// The image is 80 high and the origin moves down 32, so the 16-high label covers rows
			// 32 to 48; text above 32 and below 48 has spilled past both edges.
			g.setOrigin (0, 32);
			label.paintEntireComponent (g, false);
		}
		const auto tall = opaque_bounds (wide, 96);
		EXPECT_LT (tall.getY (), 32);
		EXPECT_GT (tall.getBottom (), 48);
		EXPECT_NEAR (tall.getCentreX (), 100, 3);
		label.setLookAndFeel (nullptr);
	}
}

// A 58 x 57 knob shows each 116 x 114 picture at half size, filling it;
// the hover ring only while the pointer is over it.
TEST_F (SidePanelLooksTest, AModulationKnobShowsItsPicturesAtHalfSize)
{
	GuiSlider knob (param_map (), gain_id);
	knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
	knob.setLookAndFeel (get_modulation_look_and_feel ());
	// 58 x 57 is half of the 116 x 114 pictures checked below.
	place (knob, { 20, 20, 58, 57 });

	const auto base = ResourceTable::get_picture (ResourceIds::_mod_knob_base);
	const auto hover_ring = ResourceTable::get_picture (ResourceIds::_mod_knob_hover);
	ASSERT_EQ (base.getBounds (), juce::Rectangle<int> (116, 114));
	// Halves a picture's rectangle: a box at x 10, 96 wide becomes x 5, 48 wide.
	const auto expected = [] (juce::Rectangle<int> r) { return r.toDouble () * 0.5; };

	const auto rest = snapshot (knob);
	const auto rest_box = opaque_bounds (rest);
	const auto base_box = expected (opaque_bounds (base));
	EXPECT_NEAR (rest_box.getX (), base_box.getX (), 1.0);
	EXPECT_NEAR (rest_box.getY (), base_box.getY (), 1.0);
	EXPECT_NEAR (rest_box.getRight (), base_box.getRight (), 1.0);
	EXPECT_NEAR (rest_box.getBottom (), base_box.getBottom (), 1.0);

	// (29, 28) is about the knob's centre.
	hover (knob, { 29, 28 });
	const auto lit = snapshot (knob);
	// The same threshold 24 is used for the snapshot and the ring picture, so both boxes are
	// measured alike.
	const auto lit_box = opaque_bounds (lit, 24);
	const auto ring_box = expected (opaque_bounds (hover_ring, 24));
	EXPECT_GT (count_differences (rest, lit), 100);
	EXPECT_NEAR (lit_box.getX (), std::min (ring_box.getX (), base_box.getX ()), 1.0);
	// While lit, the box spans the outer edges of ring and base together.
	EXPECT_NEAR (lit_box.getRight (), std::max (ring_box.getRight (), base_box.getRight ()), 1.0);
	move_away ();
	// No pixel differs from the resting snapshot once the pointer leaves, so the ring shows only
	// while hovered.
	EXPECT_EQ (count_differences (rest, snapshot (knob)), 0);
	knob.setLookAndFeel (nullptr);
}

TEST_F (SidePanelLooksTest, TheLargeModulationKnobCentresItsPicturesOnTheKnob)
{
	GuiSlider knob (param_map (), gain_id);
	knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
	auto &look = *get_large_modulation_look_and_feel ();
	const auto base = ResourceTable::get_picture (ResourceIds::_large_mod_knob_base);
	const auto base_box = opaque_bounds (base).toDouble () * 0.5;
	// Drawn at (10, 20) in a larger area: the 67 x 67 pictures centred there.
	juce::Image img (juce::Image::ARGB, 120, 120, true);
	{
		juce::Graphics g (img);
		const auto arc = knob.getRotaryParameters ();
		// The area at (10, 20), 80 x 80, has its centre at (50, 60).
		look.drawRotarySlider (g, 10, 20, 80, 80, 0.5f, arc.startAngleRadians, arc.endAngleRadians, knob);
	}
	const auto box = opaque_bounds (img);
	// 67 / 2 is 33 in integer division, so the picture's left edge is at 17, plus the halved
	// picture's opaque offset.
	EXPECT_NEAR (box.getX (), 50 - 67 / 2 + base_box.getX (), 1.0);
	EXPECT_NEAR (box.getY (), 60 - 67 / 2 + base_box.getY (), 1.0);
	EXPECT_NEAR (box.getWidth (), base_box.getWidth (), 1.0);
}

namespace
{

// The tab sliders as the modulation section makes them: vertical bars over
// 0 to 1, the amount 2 v - 1 drawn from the centre line.
template <typename Tab>
void set_up_tab (Tab &tab, juce::Colour colour)
{
	tab.setSliderStyle (juce::Slider::LinearBarVertical);
	// A 0 to 1 range puts value 0.5 at amount 0, 1.0 at amount 1 and 0.25 at amount -0.5.
	tab.setRange (0.0, 1.0);
	tab.setColour (juce::Slider::textBoxHighlightColourId, colour);
	tab.setLookAndFeel (get_modulation_look_and_feel ());
}

} // namespace

TEST_F (SidePanelLooksTest, TheAmountBarGrowsFromTheCentreAndCompoundsItsColour)
{
	MacroSlider tab (param_map (), ParamIds::macro_val_id (1));
	const auto colour = juce::Colour (SharedColours::_macro_colour_arr[1]).withAlpha (0.5f);
	set_up_tab (tab, colour);
	place (tab, { 20, 20, 30, 102 });
	// Alpha above 100 separates the bar from the faint centre line.
	const auto is_bar = [] (juce::Colour c) { return c.getAlpha () > 100; };

	// Amount 0: the centre line alone, at 100 / 2 (the bar's area is the
	// slider less a 1-pixel border).
	tab.setValue (0.5, juce::dontSendNotification);
	const auto zero = snapshot (tab);
	EXPECT_EQ (count_pixels (zero, is_bar), 0);
	// (15, 50) is on the centre line at amount 0.
	EXPECT_GT (zero.getPixelAt (15, 50).getAlpha (), 40);

	// Amount 1: from the centre to the top, 0.5 alpha shown as 0.75.
	tab.setValue (1.0, juce::dontSendNotification);
	const auto top = snapshot (tab);
	const auto bar = opaque_bounds (top, 100);
	EXPECT_EQ (bar.getY (), 0);
	// Amount 1 fills half the 100-pixel area, from 0 to 50.
	EXPECT_EQ (bar.getBottom (), 50);
	EXPECT_EQ (bar.getX (), 4);
	EXPECT_EQ (bar.getRight (), 24);
	const auto c = top.getPixelAt (15, 25);
	// 0.75 × 255 is about 191, the coverage two layers of 0.5 alpha make (1 − 0.5 × 0.5).
	EXPECT_NEAR (c.getAlpha (), 191, 2);
	EXPECT_TRUE (is_near (c.withAlpha (1.0f), colour.withAlpha (1.0f), 3));

	// Amount -1/2: down from the centre.
	tab.setValue (0.25, juce::dontSendNotification);
	const auto down = opaque_bounds (snapshot (tab), 100);
	// Amount -0.5 covers a quarter of 100 below the centre: 50 to 75.
	EXPECT_EQ (down.getY (), 50);
	EXPECT_EQ (down.getBottom (), 75);
	tab.setLookAndFeel (nullptr);
}

TEST_F (SidePanelLooksTest, OnlyTabSlidersGetAnAmountBar)
{
	ModulationSlider mod_tab (param_map (), ParamIds::mod_source_id (2));
	set_up_tab (mod_tab, juce::Colour (SharedColours::_amber_text));
	GuiSlider other (param_map (), ParamIds::macro_range_id (0));
	set_up_tab (other, juce::Colour (SharedColours::_amber_text));
	place (mod_tab, { 20, 20, 30, 102 });
	place (other, { 60, 20, 30, 102 });
	mod_tab.setValue (0.9, juce::dontSendNotification);
	other.setValue (0.9, juce::dontSendNotification);
	// The tab slider at 0.9 shows over 500 fully opaque pixels.
	EXPECT_GT (count_pixels (snapshot (mod_tab), [] (juce::Colour c) { return c.getAlpha () == 255; }), 500);
	// A plain GuiSlider with the same setup draws nothing at all.
	EXPECT_TRUE (opaque_bounds (snapshot (other), 1).isEmpty ());
	mod_tab.setLookAndFeel (nullptr);
	other.setLookAndFeel (nullptr);
}

TEST_F (SidePanelLooksTest, ModulationSliderPartsArePlusMinusPicturesAndAnAmberText)
{
	auto &look = *get_modulation_look_and_feel ();
	GuiSlider count (param_map (), gain_id);
	count.setSliderStyle (juce::Slider::IncDecButtons);

	std::unique_ptr<juce::Button> plus (look.createSliderButton (count, true));
	auto *image_button = dynamic_cast<juce::ImageButton *> (plus.get ());
	ASSERT_NE (image_button, nullptr);
	// The plus button carries no name.
	EXPECT_TRUE (image_button->getName ().isEmpty ());
	const auto plus_img = ResourceTable::get_picture (ResourceIds::_mod_plus);
	// The same picture is used normal, over and down, so hover and press change nothing.
	EXPECT_EQ (image_button->getNormalImage (), plus_img);
	EXPECT_EQ (image_button->getOverImage (), plus_img);
	EXPECT_EQ (image_button->getDownImage (), plus_img);
	std::unique_ptr<juce::Button> minus (look.createSliderButton (count, false));
	EXPECT_EQ (dynamic_cast<juce::ImageButton &> (*minus).getNormalImage (),
	           ResourceTable::get_picture (ResourceIds::_mod_minus));

	std::unique_ptr<juce::Label> text (look.createSliderTextBox (count));
	EXPECT_EQ (text->getJustificationType (), juce::Justification::centred);
	EXPECT_FALSE (text->getWantsKeyboardFocus ());
	// Amber text on a transparent background with no outline.
	EXPECT_EQ (text->findColour (juce::Label::textColourId).getARGB (), SharedColours::_amber_text);
	EXPECT_EQ (text->findColour (juce::Label::backgroundColourId).getARGB (), 0x00000000u);
	EXPECT_EQ (text->findColour (juce::Label::outlineColourId).getARGB (), 0x00000000u);

	// Toggles and linear-slider backgrounds are not drawn.
	juce::ToggleButton toggle ("on");
	toggle.setToggleState (true, juce::dontSendNotification);
	toggle.setLookAndFeel (&look);
	place (toggle, { 20, 20, 40, 20 });
	// With the modulation look a ticked toggle leaves nothing opaque.
	EXPECT_TRUE (opaque_bounds (snapshot (toggle), 1).isEmpty ());
	toggle.setLookAndFeel (nullptr);
}

namespace
{

class MacroLookTest : public LookFixture
{
protected:
	// Renders a 195 x 195 knob on the given id at pos, over an arc of about 4.72 radians from
	// 3.958.
	juce::Image render_macro (int id, float pos)
	{
		GuiSlider knob (param_map (), id);
		knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
		knob.setRotaryParameters (3.9584069f, 8.6770792f, true);
		return render_knob (*get_macro_look_and_feel (), knob, 195, 195, pos, 0);
	}
};

} // namespace

// Where the ring's ridges stand tells the frame that was drawn.
TEST_F (MacroLookTest, TheRingShowsItsFrameForThePosition)
{
	const struct
	{
		double pos;
		int frame;
	} cases[] = { { 0.0, 28 }, { 1.0 / 24.0, 14 }, { 1.0 / 12.0 - 1e-6, 0 }, { 1.0 / 12.0, 28 }, { 1.0, 0 } };
	for (const auto &c : cases)
	{
		// Tags each failure with its position.
		SCOPED_TRACE (c.pos);
		const auto img = render_macro (ParamIds::macro_val_id (0), float (c.pos));
		EXPECT_EQ (read_ring_frame (img, 0, 0, 195, macro_ring ()), c.frame);
	}
}

// Macro 3 (id 613) wears its own cap and an ochre pointer.
TEST_F (MacroLookTest, EachMacroWearsItsCapAndColour)
{
	// Index 2 is the third macro.
	const int k = 2;
	const auto img = render_macro (ParamIds::macro_val_id (k), 0.5f);

	// Spots in the lower half (clear of the pointer) where only the caps
	// differ: the overlay leaves them clear and the ring does not reach
	// them.
	const auto overlay = ResourceTable::get_picture (ResourceIds::_macro_knob_overlay);
	const auto own = ResourceTable::get_picture (ResourceIds::_macro_knob_arr[size_t (k)]);
	const auto other = ResourceTable::get_picture (ResourceIds::_macro_knob_arr[0]);
	int checked = 0;
	// Stepping by 3 through the lower half, up to 20 spots are taken where the overlay is clear,
	// the own cap is opaque and the two caps differ by more than 20.
	for (int y = 100; y < 155 && checked < 20; y += 3)
	{
		for (int x = 40; x < 155 && checked < 20; x += 3)
		{
			if (overlay.getPixelAt (x, y).getAlpha () == 0 && own.getPixelAt (x, y).getAlpha () == 255 &&
			    ! is_near (own.getPixelAt (x, y), other.getPixelAt (x, y), 20))
			{
				EXPECT_EQ (img.getPixelAt (x, y), own.getPixelAt (x, y)) << x << ", " << y;
				++checked;
			}
		}
	}
	// Exactly 20 spots must be found, so the check cannot pass on too few of them.
	EXPECT_EQ (checked, 20);

	// The pointer: a triangle 26 to 33 pixels out at the knob's angle.
	const double angle = 3.9584069 + 0.5 * (8.6770792 - 3.9584069);
	const int px = int (97.5 + 28.0 * std::sin (angle));
	// Up is angle 0 and y grows downward, hence minus cos: px = int(97.5 + 0.97) = 98 and py =
	// int(97.5 − 27.98) = 69, 28 pixels out inside the 26 to 33 triangle.
	const int py = int (97.5 - 28.0 * std::cos (angle));
	EXPECT_TRUE (is_near (img.getPixelAt (px, py), juce::Colour (SharedColours::_macro_colour_arr[size_t (k)]), 4));
}

TEST_F (MacroLookTest, AForeignIdDrawsNothing)
{
	// Curve and range ids, the ids one below and three above the value ids, and a dsp id: none of
	// these is drawn as a macro knob.
	for (const int id : { ParamIds::macro_curve_id (0), ParamIds::macro_range_id (1), ParamIds::macro_val_id (0) - 1,
	                      ParamIds::macro_val_id (3) + 3, ParamIds::dsp_id (CindraveDesc::Param_CUTOFF) })
	{
		EXPECT_TRUE (opaque_bounds (render_macro (id, 0.5f), 1).isEmpty ()) << id;
	}
}

// The pages' curve range: a track in the track colour between the two
// thumbs, the macro's two thumb pictures at a quarter of their size.
TEST_F (MacroLookTest, TheRangeSliderDrawsTrackAndThumbsOfItsMacro)
{
	const int k = 1;
	GuiSlider range (param_map (), ParamIds::macro_range_id (k));
	range.setSliderStyle (juce::Slider::TwoValueHorizontal);
	range.setRange (0.0, 1.0);
	// On 242 pixels the thumbs stand near 60 and 181, so x 121 is on the track while 20 and 220
	// lie outside it.
	range.setMinAndMaxValues (0.25, 0.75, juce::dontSendNotification);
	const juce::Colour macro (SharedColours::_macro_colour_arr[size_t (k)]);
	range.setColour (juce::Slider::trackColourId, macro);
	range.setColour (juce::Slider::thumbColourId, macro);
	range.setLookAndFeel (get_macro_look_and_feel ());
	place (range, { 20, 20, 242, 25 });

	const auto img = snapshot (range);
	EXPECT_GT (img.getPixelAt (121, 12).getAlpha (), 100);
	EXPECT_TRUE (is_near (img.getPixelAt (121, 12).withAlpha (1.0f), macro, 3));
	EXPECT_EQ (img.getPixelAt (20, 12).getAlpha (), 0);
	EXPECT_EQ (img.getPixelAt (220, 12).getAlpha (), 0);
	// Each thumb: 6 x 5 pixels, below the track, centred on its position.
	const auto left = opaque_bounds (img.getClippedImage ({ 0, 13, 121, 12 }), 1);
	EXPECT_LE (left.getWidth (), 6);
	EXPECT_LE (left.getHeight (), 5);
	EXPECT_GT (left.getWidth (), 2);

	GuiSlider foreign (param_map (), ParamIds::macro_val_id (k));
	foreign.setSliderStyle (juce::Slider::TwoValueHorizontal);
	foreign.setLookAndFeel (get_macro_look_and_feel ());
	place (foreign, { 20, 60, 242, 25 });
	// The same two-value style on a value id draws nothing.
	EXPECT_TRUE (opaque_bounds (snapshot (foreign), 1).isEmpty ());
	foreign.setLookAndFeel (nullptr);
	range.setLookAndFeel (nullptr);
}
