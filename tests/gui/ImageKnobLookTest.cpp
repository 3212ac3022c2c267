/*
 * Tests how each look draws a rotary slider: where the half-size pointer stands and how the base
 * scales with the knob, when the glow round the cap appears and which colour it takes, which ring
 * frame the cutoff knob shows and where its white pointer sits, and that a plain framework slider
 * is left blank. Some cases draw through a look directly into an image; the glow cases use a
 * placed knob, synthesized mouse events and window snapshots, and compare each state with the knob
 * at rest. Each placed knob's look is reset to null before the knob goes.
 */
#include "LookFixture.h"
#include "RingReader.h"
#include "gui/GuiTestIds.h"

#include "gui/controls/GuiSlider.h"
#include "gui/frame/CindraveGui.h"
#include "gui/resources/GuiShared.h"
#include "gui/resources/ResourceIds.h"
#include "gui/resources/ResourceTable.h"

#include "engine/desc/CindraveDesc.h"
#include "engine/desc/ParamIds.h"

#include <string>

namespace
{

// Nearly opaque and bright: the pointer's mark, not the darker base.
bool is_mark (juce::Colour c)
{
	return c.getAlpha () > 200 && c.getBrightness () > 0.6f;
}

// The top row of the pointer's bright mark near column x, or -1.
int mark_top (const juce::Image &img, int x)
{
	// Scans rows from the top, checking a five-pixel band around x so a mark a little off the
	// column is still found.
	for (int y = 0; y < img.getHeight (); ++y)
	{
		for (int dx = -2; dx <= 2; ++dx)
		{
			if (is_mark (img.getPixelAt (x + dx, y)))
			{
				return y;
			}
		}
	}
	return -1;
}

// Both sliders are on the cutoff parameter; the second is only there to take the selection away.
class ImageKnobLookTest : public LookFixture
{
protected:
	ImageKnobLookTest ()
	: _knob (param_map (), _cutoff)
	, _other (param_map (), _cutoff)
	{
		_knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
	}

	// Another control becomes the selected one.
	void deselect () { frame ().select_slider (&_other); }

	GuiSlider _knob;
	GuiSlider _other;
};

// One knob size for one look: its accessor, the indices of its pointer and base pictures, and the
// knob's side in pixels.
struct KnobCase
{
	const char *name;
	juce::LookAndFeel *(*look) ();
	int pointer_index;
	int base_index;
	int knob_size;
};

// Plain functions so the case table can hold each accessor as a function pointer.
juce::LookAndFeel *default_look ()
{
	return get_default_look_and_feel ();
}
juce::LookAndFeel *black_look ()
{
	return get_black_look_and_feel ();
}
juce::LookAndFeel *black_large_look ()
{
	return get_black_large_look_and_feel ();
}
juce::LookAndFeel *large_look ()
{
	return get_large_look_and_feel ();
}

} // namespace

// The pointer picture is drawn at half its size whatever the knob's size,
// centred on the knob; the base follows the knob.
TEST_F (ImageKnobLookTest, PointerIsHalfItsPictureWhateverTheKnobSize)
{
	const KnobCase cases[] = {
		{ "BlackLarge 139", black_large_look, ResourceIds::_black_large_knob_pointer,
		  ResourceIds::_black_large_knob_base, 139 },
		{ "BlackLarge 200", black_large_look, ResourceIds::_black_large_knob_pointer,
		  ResourceIds::_black_large_knob_base, 200 },
		{ "Black 95", black_look, ResourceIds::_black_knob_pointer, ResourceIds::_black_knob_base, 95 },
		{ "Black 130", black_look, ResourceIds::_black_knob_pointer, ResourceIds::_black_knob_base, 130 },
		{ "Default 95", default_look, ResourceIds::_default_knob_pointer, ResourceIds::_default_knob_base, 95 },
		{ "Large 139", large_look, ResourceIds::_large_knob_pointer, ResourceIds::_large_knob_base, 139 },
	};
	const int margin = 100;
	for (const auto &c : cases)
	{
		SCOPED_TRACE (c.name);
		const auto pointer = ResourceTable::get_picture (c.pointer_index);
		const auto base = ResourceTable::get_picture (c.base_index);
		// The pointer as it should appear: half size, with its mark top row and a pivot a quarter
		// of the base picture's height from its top.
		const auto half = pointer.rescaled (pointer.getWidth () / 2, pointer.getHeight () / 2);
		const int pivot_y = (base.getHeight () / 2) / 2;
		const int half_top = mark_top (half, half.getWidth () / 2);
		// The half picture must have its mark below its top row, or the check below would prove
		// nothing.
		ASSERT_GT (half_top, 0);

		// Halfway along the travel the pointer stands straight up.
		const auto img = render_knob (*c.look (), _knob, c.knob_size, c.knob_size, 0.5f, margin);
		// For the 139 knob with a 100 margin, cx = cy = 100 + 139 / 2 = 169; the mark should then
		// stand pivot_y above the centre plus its own offset.
		const int cx = margin + c.knob_size / 2;
		const int cy = margin + c.knob_size / 2;
		EXPECT_NEAR (mark_top (img, cx), cy - pivot_y + half_top, 1);

		// The base scaled to the knob: where it is larger than the pointer,
		// its outline is the drawing's outline.
		if (c.knob_size * 2 > base.getWidth ())
		{
			const auto base_box = opaque_bounds (base);
			const double scale = double (c.knob_size) / base.getWidth ();
			const auto box = opaque_bounds (img);
			EXPECT_NEAR (box.getX () - margin, base_box.getX () * scale, 2.0);
			EXPECT_NEAR (box.getRight () - margin, base_box.getRight () * scale, 2.0);
			EXPECT_NEAR (box.getBottom () - margin, base_box.getBottom () * scale, 2.0);
		}
	}
}

namespace
{

// Pixels that the knob at rest leaves transparent and a state covers: the
// glow round the cap.
struct Glow
{
	// Count of glow pixels and the sums of their red and blue, so the colour is judged over the
	// whole glow.
	int count = 0;
	double red = 0;
	double blue = 0;
};

Glow measure_glow (const juce::Image &rest, const juce::Image &img)
{
	Glow glow;
	for (int y = 0; y < img.getHeight (); ++y)
	{
		for (int x = 0; x < img.getWidth (); ++x)
		{
			const auto c = img.getPixelAt (x, y);
			// Transparent at rest (alpha below 10) and clearly covered now (above 40); the knob's
			// own drawing never counts.
			if (rest.getPixelAt (x, y).getAlpha () < 10 && c.getAlpha () > 40)
			{
				++glow.count;
				glow.red += c.getRed ();
				glow.blue += c.getBlue ();
			}
		}
	}
	return glow;
}

} // namespace

// Lit while the pointer is over the knob, while a button is down on it and
// while it is the editor's selected control; the variant flag picks the
// teal picture instead of the amber one.
TEST_F (ImageKnobLookTest, HighlightShowsOnlyWhenHoveredPressedOrSelected)
{
	struct LookCase
	{
		const char *name;
		juce::LookAndFeel *look;
		int size;
	};
	const LookCase cases[] = {
		{ "Default", get_default_look_and_feel (), 95 },
		{ "BlackLarge", get_black_large_look_and_feel (), 139 },
		{ "HugeDSP", get_huge_dsp_look_and_feel (), 195 },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE (c.name);
		GuiSlider knob (param_map (), _cutoff);
		knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
		knob.setLookAndFeel (c.look);
		place (knob, { 300, 100, c.size, c.size });
		const juce::Point<int> centre (c.size / 2, c.size / 2);
		// At least as many glow pixels as the knob's side, e.g. 95 for the default knob.
		const int min_glow = c.size;

		const auto rest = snapshot (knob);
		// The knob must be drawn at rest, wider than a third of its size, for the comparison to
		// mean anything.
		ASSERT_GT (opaque_bounds (rest).getWidth (), c.size / 3);

		hover (knob, centre);
		ASSERT_TRUE (knob.isMouseOver ());
		const auto hovered = measure_glow (rest, snapshot (knob));
		EXPECT_GT (hovered.count, min_glow);
		// More red than blue: the amber glow.
		EXPECT_GT (hovered.red, hovered.blue);

		move_away ();
		EXPECT_EQ (measure_glow (rest, snapshot (knob)).count, 0);

		press (knob, centre);
		ASSERT_TRUE (knob.isMouseButtonDown ());
		EXPECT_GT (measure_glow (rest, snapshot (knob)).count, min_glow);
		// Release, then leave, so neither the button nor the pointer keeps the glow.
		release (knob, centre);
		move_away ();
		EXPECT_EQ (measure_glow (rest, snapshot (knob)).count, 0);

		frame ().select_slider (&knob);
		ASSERT_TRUE (knob.is_selected ());
		EXPECT_GT (measure_glow (rest, snapshot (knob)).count, min_glow);
		deselect ();
		EXPECT_EQ (measure_glow (rest, snapshot (knob)).count, 0);

		// The local knob must not keep the look once it is gone.
		knob.setLookAndFeel (nullptr);
	}
}

TEST_F (ImageKnobLookTest, TheVariantFlagPicksTheTealHighlight)
{
	for (auto *look : { static_cast<juce::LookAndFeel *> (get_default_look_and_feel ()),
	                    static_cast<juce::LookAndFeel *> (get_black_look_and_feel ()),
	                    static_cast<juce::LookAndFeel *> (get_large_look_and_feel ()) })
	{
		_knob.setLookAndFeel (look);
		place (_knob, { 300, 100, 139, 139 });
		const auto rest = snapshot (_knob);
		frame ().select_slider (&_knob);
		const auto amber = measure_glow (rest, snapshot (_knob));
		_knob.set_highlight_variant (true);
		const auto teal = measure_glow (rest, snapshot (_knob));
		// Reset and deselected before the next look, whose rest snapshot must show no glow.
		_knob.set_highlight_variant (false);
		deselect ();

		EXPECT_GT (amber.count, 120);
		// Each colour must beat the other channel by half as much again.
		EXPECT_GT (amber.red, 1.5 * amber.blue);
		EXPECT_GT (teal.count, 120);
		EXPECT_GT (teal.blue, 1.5 * teal.red);
	}
	_knob.setLookAndFeel (nullptr);
}

// Where the ring's ridges stand tells the frame that was drawn.
TEST_F (ImageKnobLookTest, CutoffRingShowsItsFrameForThePosition)
{
	auto &look = *get_huge_dsp_look_and_feel ();
	const struct
	{
		float pos;
		int frame;
	} cases[] = { { 0.0f, 22 }, { 0.02f, 12 }, { 1.0f, 0 }, { 1.0f / 46.0f, 11 } };
	for (const auto &c : cases)
	{
		SCOPED_TRACE (c.pos);
		const auto img = render_knob (look, _knob, 195, 195, c.pos, 0);
		EXPECT_EQ (read_ring_frame (img, 0, 0, 195, cutoff_ring ()), c.frame);
	}
}

TEST_F (ImageKnobLookTest, CutoffPointerIsAWhiteTriangleInsideTheRing)
{
	auto &look = *get_huge_dsp_look_and_feel ();
	// Straight up halfway; its tip min (195 / 4, 195 / 4) - 15 = 33 pixels
	// above the centre (97.5, 97.5).
	const auto img = render_knob (look, _knob, 195, 195, 0.5f, 0);
	// 29 pixels up is inside the tip 33 pixels up and must be white; 36 up is past the tip, and 29
	// down is where no pointer reaches.
	EXPECT_TRUE (is_near (img.getPixelAt (97, 97 - 29), juce::Colours::white, 8));
	EXPECT_FALSE (is_near (img.getPixelAt (97, 97 - 36), juce::Colours::white, 60));
	EXPECT_FALSE (is_near (img.getPixelAt (97, 97 + 29), juce::Colours::white, 60));
}

// Only the editor's own slider carries what the knobs read.
TEST_F (ImageKnobLookTest, APlainFrameworkSliderIsNotDrawn)
{
	// No text box, so only the look's drawing could mark the image.
	juce::Slider plain (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
	for (auto *look : { static_cast<juce::LookAndFeel *> (get_default_look_and_feel ()),
	                    static_cast<juce::LookAndFeel *> (get_black_look_and_feel ()),
	                    static_cast<juce::LookAndFeel *> (get_black_large_look_and_feel ()),
	                    static_cast<juce::LookAndFeel *> (get_large_look_and_feel ()),
	                    static_cast<juce::LookAndFeel *> (get_huge_dsp_look_and_feel ()),
	                    static_cast<juce::LookAndFeel *> (get_macro_look_and_feel ()) })
	{
		const auto img = render_knob (*look, plain, 100, 100, 0.3f, 0);
		// Not a single pixel with any alpha, under each of the six looks.
		EXPECT_TRUE (opaque_bounds (img, 1).isEmpty ());
	}
}
