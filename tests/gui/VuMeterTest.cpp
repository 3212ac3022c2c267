#include "DisplayRig.h"
#include "GuiFixture.h"

#include "gui/displays/VuMeter.h"
#include "gui/resources/SharedColours.h"

#include "engine/PluginEngine.h"

#include <cmath>
#include <memory>

namespace
{

constexpr int meter_h = 62;
constexpr int meter_w = 5;

class VuMeterTest : public GuiFixture
{
protected:
	VuMeterTest ()
	: _rig (*_dsp_uptr)
	{
	}

	// A meter as the parameters panel builds it.
	std::unique_ptr<VuMeter> make_meter (int dir, int chn) const
	{
		return std::make_unique<VuMeter> (param_map (), dir, chn, 0, 9, 1, juce::Colour (SharedColours::_meter_level),
		                                  juce::Colour (SharedColours::_meter_level),
		                                  juce::Colour (SharedColours::_meter_peak),
		                                  juce::Colour (SharedColours::_meter_off), 0.9f);
	}

	// A meter in the editor, placed.
	std::unique_ptr<VuMeter> make_placed_meter (int dir, int chn) const
	{
		auto meter_uptr = make_meter (dir, chn);
		meter_uptr->set_gui_interface (_window_uptr.get ());
		meter_uptr->set_meter_bounds ({ 0, 0, meter_w, meter_h });
		return meter_uptr;
	}

	// The rows, counted from the bottom, that the lit part covers: every
	// pixel opaque (the unlit segments are translucent).
	static int count_lit_rows (const juce::Image &img)
	{
		int nbr = 0;
		for (int y = img.getHeight () - 1; y >= 0; --y)
		{
			if (img.getPixelAt (2, y).getAlpha () != 255)
			{
				break;
			}
			++nbr;
		}
		return nbr;
	}

	DisplayRig _rig;
};

} // namespace

TEST_F (VuMeterTest, IsNamedByDirectionAndChannel)
{
	EXPECT_EQ (make_meter (1, 0)->getName (), "VuMeter 10");
	EXPECT_EQ (make_meter (0, 1)->getName (), "VuMeter 01");
}

// A level of 0.8 that drops to 0 is held for four readings, then closes
// 29.3 % of its distance every reading until it is within 0.01, where it
// lands on 0 exactly: at the 17th reading.
TEST_F (VuMeterTest, APeakIsHeldForFourReadingsThenFallsToTheLevel)
{
	auto meter_uptr = make_placed_meter (0, 1);
	_rig.render_constant (DisplayRig::_block_len, 0.8f);
	const float peak = _dsp_uptr->use_engine ().get_level (PluginEngine::Dir_IN, 1);
	ASSERT_NEAR (peak, 0.8f, 1e-5f);

	std::vector<float> shown_list;
	meter_uptr->timerCallback ();
	shown_list.push_back (meter_uptr->get_shown_level ());
	_rig.render_constant (DisplayRig::_block_len, 0.0f);
	for (int k = 1; k < 17; ++k)
	{
		meter_uptr->timerCallback ();
		shown_list.push_back (meter_uptr->get_shown_level ());
	}

	for (int k = 0; k < 4; ++k)
	{
		EXPECT_FLOAT_EQ (shown_list[k], peak) << "reading " << k + 1;
	}
	EXPECT_NEAR (shown_list[4], 0.5656f, 1e-4f);
	EXPECT_NEAR (shown_list[5], 0.3999f, 1e-4f);
	for (int k = 4; k < 16; ++k)
	{
		EXPECT_NEAR (shown_list[k], peak * std::pow (0.707f, float (k - 3)), 1e-5f) << "reading " << k + 1;
		EXPECT_GT (shown_list[k], 0.01f);
	}
	EXPECT_EQ (shown_list[16], 0.0f);
}

// At 62 pixels and 9 segments: ten segments of 5 rows from tops 0 to 54,
// rows 59 to 61 uncovered, the two topmost (tops 0 and 6) in the peak
// colour, the others in the bar colour, gaps black.
TEST_F (VuMeterTest, TheLitColumnHasTenSegmentsOfFiveRows)
{
	auto meter_uptr = make_placed_meter (1, 0);
	const juce::Image &bar = meter_uptr->get_bar_image ();
	ASSERT_TRUE (bar.isValid ());
	ASSERT_EQ (bar.getHeight (), meter_h);
	for (int y = 0; y < meter_h; ++y)
	{
		const int seg = y / 6;
		juce::Colour expected = juce::Colours::black;
		if (y < 59 && y % 6 < 5)
		{
			expected = juce::Colour ((seg * 6 <= 7) ? SharedColours::_meter_peak : SharedColours::_meter_level);
		}
		for (int x = 0; x < meter_w; ++x)
		{
			EXPECT_EQ (bar.getPixelAt (x, y), expected) << "row " << y << " column " << x;
		}
	}
}

// Whole segments only: 0.5 lights 4 of 9, that is 27 rows; a level above 1
// lights the whole column.
TEST_F (VuMeterTest, TheLevelLightsWholeSegmentsFromTheBottom)
{
	struct Case
	{
		float input;
		int nbr_rows;
	};
	const Case case_arr[] = { { 0.5f, 27 }, { 1.5f, meter_h }, { 0.0f, 0 } };
	for (const auto &c : case_arr)
	{
		auto meter_uptr = make_placed_meter (0, 0);
		_rig.render_constant (DisplayRig::_block_len, c.input);
		meter_uptr->timerCallback ();
		EXPECT_LE (meter_uptr->get_shown_level (), 1.0f);

		const juce::Image shot = meter_uptr->createComponentSnapshot (meter_uptr->getLocalBounds (), true, 1.0f);
		EXPECT_EQ (count_lit_rows (shot), c.nbr_rows) << c.input;
		// The lit rows are the column's own rows, in place.
		for (int y = meter_h - c.nbr_rows; y < meter_h; ++y)
		{
			EXPECT_EQ (shot.getPixelAt (2, y), meter_uptr->get_bar_image ().getPixelAt (2, y)) << y;
		}
		// Above them, the unlit segments.
		if (c.nbr_rows < meter_h)
		{
			EXPECT_GT (shot.getPixelAt (2, 0).getAlpha (), 0);
			EXPECT_LT (shot.getPixelAt (2, 0).getAlpha (), 255);
		}
	}
}

// Without a place or without a bridge, a meter reads nothing and draws
// nothing.
TEST_F (VuMeterTest, AMeterWithoutPlaceOrBridgeReadsAndDrawsNothing)
{
	_rig.render_constant (DisplayRig::_block_len, 0.8f);

	auto unplaced_uptr = make_meter (0, 0);
	unplaced_uptr->set_gui_interface (_window_uptr.get ());
	auto unbridged_uptr = make_meter (0, 0);
	unbridged_uptr->set_meter_bounds ({ 0, 0, meter_w, meter_h });
	auto empty_uptr = make_meter (0, 0);
	empty_uptr->set_gui_interface (_window_uptr.get ());
	empty_uptr->set_meter_bounds ({ 0, 0, 0, 0 });

	for (VuMeter *meter_ptr : { unplaced_uptr.get (), unbridged_uptr.get (), empty_uptr.get () })
	{
		meter_ptr->timerCallback ();
		EXPECT_EQ (meter_ptr->get_shown_level (), 0.0f);
		juce::Image img (juce::Image::ARGB, meter_w, meter_h, true);
		{
			juce::Graphics g (img);
			meter_ptr->paint (g);
		}
		for (int y = 0; y < meter_h; ++y)
		{
			ASSERT_EQ (img.getPixelAt (2, y).getAlpha (), 0) << y;
		}
	}
}

// The meters run from their construction, and the animation switch does not
// reach them.
TEST_F (VuMeterTest, MetersRunWhateverTheAnimationSwitchSays)
{
	auto meter_uptr = make_placed_meter (1, 1);
	EXPECT_TRUE (meter_uptr->isTimerRunning ());
	EXPECT_EQ (meter_uptr->getTimerInterval (), VuMeter::_interval_ms);
	meter_uptr->set_animation_enabled (false);
	EXPECT_TRUE (meter_uptr->isTimerRunning ());
}
