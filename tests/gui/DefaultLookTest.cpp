/*
 * Checks the default look and its variants pixel by pixel. First comes a table of colour ids that
 * every look must report. Then bars, a text button, the toggle and the scroll thumb are drawn
 * through the LookFixture helpers place, snapshot, hover and move_away, and measured with
 * count_pixels, count_differences and is_near. Each drawing test puts the default look on its
 * component and sets it back to nullptr at the end, so the component stops referring to the look
 * before it goes.
 */
#include "LookFixture.h"

#include "gui/controls/GuiSlider.h"
#include "gui/frame/CindraveGui.h"
#include "gui/resources/GuiShared.h"
#include "gui/resources/SharedColours.h"

#include "engine/desc/CindraveDesc.h"
#include "engine/desc/ParamIds.h"

#include <cstdint>

namespace
{

using DefaultLookTest = LookFixture;

bool is_grey_band (juce::Colour c)
{
	// Allows a tolerance of 6 around 0xff888888.
	return is_near (c, juce::Colour (0xff888888), 6);
}

} // namespace

TEST_F (DefaultLookTest, ColoursAreTheTable)
{
	// Each colour id with the ARGB value that all four looks must return.
	const struct
	{
		int id;
		std::uint32_t argb;
	} table[] = {
		{ juce::TreeView::backgroundColourId, 0x00000000 },
		{ juce::TreeView::linesColourId, 0xffffffff },
		{ juce::TextButton::buttonColourId, 0xff000000 },
		{ juce::TextButton::buttonOnColourId, 0xff000000 },
		{ juce::TextButton::textColourOffId, 0xffcccccc },
		{ juce::TextButton::textColourOnId, 0xffcccccc },
		{ juce::ToggleButton::textColourId, 0xffe6e6e6 },
		{ juce::ToggleButton::tickColourId, 0xffe6e6e6 },
		{ juce::ToggleButton::tickDisabledColourId, 0xffa4a4a4 },
		{ juce::ComboBox::backgroundColourId, 0xff000000 },
		{ juce::ComboBox::textColourId, 0xffe6e6e6 },
		{ juce::ComboBox::buttonColourId, 0xffe6e6e6 },
		{ juce::ComboBox::arrowColourId, 0xffe6e6e6 },
		{ juce::ScrollBar::thumbColourId, 0xff5b5b5b },
	};
	// The variants build their base part in full.
	for (juce::LookAndFeel *look : { static_cast<juce::LookAndFeel *> (get_default_look_and_feel ()),
	                                 static_cast<juce::LookAndFeel *> (get_black_look_and_feel ()),
	                                 static_cast<juce::LookAndFeel *> (get_black_large_look_and_feel ()),
	                                 static_cast<juce::LookAndFeel *> (get_large_look_and_feel ()) })
	{
		for (const auto &entry : table)
		{
			// The id, streamed in hex, names the failing entry.
			EXPECT_EQ (look->findColour (entry.id).getARGB (), entry.argb) << std::hex << entry.id;
		}
	}
}

// The bar's band runs from its origin to the position; a bipolar (variant)
// bar starts in the middle, so at the middle it has none.
TEST_F (DefaultLookTest, ABipolarBarAtItsMiddleHasNoGreyBand)
{
	// An id without a description travels linearly over the range set here.
	GuiSlider bar (param_map (), ParamIds::macro_range_id (0));
	// A range of 0 to 1 over 121 pixels puts the value 0.5 near x 60. Snapshot pixels are local to
	// the bar, so y 8 is the middle row of its 16.
	bar.setSliderStyle (juce::Slider::LinearBar);
	bar.setRange (0.0, 1.0);
	bar.setLookAndFeel (get_default_look_and_feel ());
	place (bar, { 20, 20, 121, 16 });

	bar.set_highlight_variant (true);
	bar.setValue (0.5, juce::dontSendNotification);
	// At the middle a bipolar band has zero length, so no pixel may be grey.
	EXPECT_EQ (count_pixels (snapshot (bar), is_grey_band), 0);

	// A quarter of the way up, the band runs from the middle to there.
	bar.setValue (0.75, juce::dontSendNotification);
	const auto bipolar = snapshot (bar);
	// At 0.75 the position sits about three quarters across, near x 90. So x 70 and x 85 fall
	// inside the band, and x 40, left of the middle, does not.
	EXPECT_TRUE (is_grey_band (bipolar.getPixelAt (70, 8)));
	EXPECT_TRUE (is_grey_band (bipolar.getPixelAt (85, 8)));
	EXPECT_FALSE (is_grey_band (bipolar.getPixelAt (40, 8)));

	// Without the flag the band starts at the left.
	bar.set_highlight_variant (false);
	bar.setValue (0.5, juce::dontSendNotification);
	const auto plain = snapshot (bar);
	// A plain bar at 0.5 has its band from the left edge to about x 60, so x 10 and x 50 are grey
	// and x 80 is not.
	EXPECT_TRUE (is_grey_band (plain.getPixelAt (10, 8)));
	EXPECT_TRUE (is_grey_band (plain.getPixelAt (50, 8)));
	EXPECT_FALSE (is_grey_band (plain.getPixelAt (80, 8)));
	// The white line marks the position.
	EXPECT_TRUE (is_near (plain.getPixelAt (60, 8), juce::Colours::white, 8));
	bar.setLookAndFeel (nullptr);
}

TEST_F (DefaultLookTest, AVerticalBarGlowsOnlyUnderThePointer)
{
	GuiSlider bar (param_map (), ParamIds::dsp_id (CindraveDesc::Param_GAIN_IN));
	bar.setSliderStyle (juce::Slider::LinearBarVertical);
	bar.setLookAndFeel (get_default_look_and_feel ());
	place (bar, { 20, 20, 50, 90 });
	const auto rest = snapshot (bar);
	// At rest, the bar's opaque pixels cover more than 60 of its 90 rows.
	EXPECT_GT (opaque_bounds (rest).getHeight (), 60);

	frame ().select_slider (&bar);
	// Selecting the bar changes nothing drawn; only the pointer lights it.
	EXPECT_EQ (count_differences (rest, snapshot (bar)), 0);

	hover (bar, { 25, 45 });
	// Hovering at (25, 45), the centre of the 50 × 90 bar, must change more than 50 pixels. Moving
	// away must restore the resting picture exactly.
	EXPECT_GT (count_differences (rest, snapshot (bar)), 50);
	move_away ();
	EXPECT_EQ (count_differences (rest, snapshot (bar)), 0);
	bar.setLookAndFeel (nullptr);
}

// Idle: only the outline; hovered: a faint veil; on: filled, dark text.
TEST_F (DefaultLookTest, ATextButtonIsOutlinedAndFilledOnlyWhenLitOrOn)
{
	juce::TextButton button;
	button.setLookAndFeel (get_default_look_and_feel ());
	place (button, { 20, 200, 80, 24 });
	const auto idle = snapshot (button);
	// The stroke straddles the edge: its colour at partial cover.
	const juce::Colour outline (SharedColours::_text_button_outline);
	// These are the midpoint of the top edge and the midpoint of the left edge of the 80 × 24
	// button.
	EXPECT_TRUE (is_near (idle.getPixelAt (40, 0).withAlpha (1.0f), outline, 2));
	EXPECT_TRUE (is_near (idle.getPixelAt (0, 12).withAlpha (1.0f), outline, 2));
	const int inside = count_pixels (idle, [] (juce::Colour c) { return c.getAlpha () > 0; });
	// While idle, the inner rectangle inset by 3 on each side (74 × 18) must be fully transparent.
	// So every visible pixel, more than 150 of them, belongs to the outline.
	EXPECT_EQ (
	    count_pixels (idle.getClippedImage ({ 3, 3, 74, 18 }), [] (juce::Colour c) { return c.getAlpha () > 0; }), 0);
	EXPECT_GT (inside, 150);

	hover (button, { 40, 12 });
	// The veil has the same RGB as the on fill below, at alpha 0x11, matched within 8.
	EXPECT_TRUE (is_near (snapshot (button).getPixelAt (40, 12), juce::Colour (0x11838383), 8));
	move_away ();

	// A name gives the button text to draw, so the dark-pixel count has something to find.
	button.setName ("Ab");
	button.setToggleState (true, juce::dontSendNotification);
	const auto on = snapshot (button);
	// The on fill is opaque and reaches the edge pixel at (40, 0).
	EXPECT_EQ (on.getPixelAt (5, 5).getARGB (), 0xff838383u);
	EXPECT_EQ (on.getPixelAt (40, 0).getARGB (), 0xff838383u);
	// The name, dark on the fill.
	EXPECT_GT (count_pixels (on, [] (juce::Colour c) { return c.getBrightness () < 0.3f; }), 20);
	button.setLookAndFeel (nullptr);
}

TEST_F (DefaultLookTest, TheToggleIsAPowerSymbolLitWhiteWhenOn)
{
	juce::ToggleButton toggle;
	toggle.setLookAndFeel (get_default_look_and_feel ());
	place (toggle, { 20, 240, 40, 40 });
	const auto is_white = [] (juce::Colour c) { return is_near (c, juce::Colours::white, 4); };
	const auto is_grey = [] (juce::Colour c) { return is_near (c, juce::Colour (0xff808080), 4); };

	const auto off = snapshot (toggle);
	EXPECT_EQ (count_pixels (off, is_white), 0);
	EXPECT_GT (count_pixels (off, is_grey), 40);
	// The bar from the top down to the centre, the arc's gap round it.
	EXPECT_TRUE (is_grey (off.getPixelAt (20, 10)));
	EXPECT_TRUE (is_grey (off.getPixelAt (20, 33)));

	toggle.setToggleState (true, juce::dontSendNotification);
	const auto on = snapshot (toggle);
	EXPECT_GT (count_pixels (on, is_white), 40);
	// Turning the toggle on swaps every grey pixel for white.
	EXPECT_EQ (count_pixels (on, is_grey), 0);
	toggle.setLookAndFeel (nullptr);
}

TEST_F (DefaultLookTest, TheScrollThumbIsAThinOutlineBrighterUnderThePointer)
{
	auto &look = *get_default_look_and_feel ();
	EXPECT_EQ (look.getDefaultScrollbarWidth (), 15);
	juce::ScrollBar bar (true);
	bar.setLookAndFeel (&look);
	const auto draw = [&] (bool over_flag)
	{
		juce::Image img (juce::Image::ARGB, 15, 100, true);
		juce::Graphics g (img);
		// The bar is vertical, with the thumb starting at y 20 and 40 long, so it spans rows 20 to
		// 60 of the 15 × 100 image.
		look.drawScrollbar (g, bar, 0, 0, 15, 100, true, 20, 40, over_flag, false);
		return img;
	};
	const auto idle = draw (false);
	// The outline shows at x 1, near the thumb's top (y 21) and near its bottom (y 58). The inside
	// at (7, 30), the edge column x 0 and the track above the thumb at y 10 stay transparent.
	EXPECT_EQ (idle.getPixelAt (1, 30).getARGB (), 0xff5b5b5bu);
	EXPECT_EQ (idle.getPixelAt (7, 21).getARGB (), 0xff5b5b5bu);
	EXPECT_EQ (idle.getPixelAt (7, 58).getARGB (), 0xff5b5b5bu);
	EXPECT_EQ (idle.getPixelAt (7, 30).getAlpha (), 0);
	EXPECT_EQ (idle.getPixelAt (0, 30).getAlpha (), 0);
	EXPECT_EQ (idle.getPixelAt (7, 10).getAlpha (), 0);
	// Under the pointer, the outline becomes the idle colour brightened by 0.25.
	EXPECT_EQ (draw (true).getPixelAt (1, 30), juce::Colour (0xff5b5b5b).brighter (0.25f));
	bar.setLookAndFeel (nullptr);
}
