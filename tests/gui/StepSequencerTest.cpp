#include "GuiFixture.h"

#include "gui/controls/GuiSlider.h"
#include "gui/frame/CindraveGui.h"
#include "gui/modulation/GraphicalStepSequencer.h"
#include "gui/modulation/StepSequencerSection.h"

#include "engine/desc/LfoModuleDesc.h"
#include "engine/desc/ParamIds.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace
{

constexpr int _seq_mod = 1;
const int _seq_base = ParamIds::mod_source_id (_seq_mod);
const int _count_id = ParamIds::mod_entry_id (_seq_base, LfoModuleDesc::Param_NBR_STEPS);

// Modulator 1's step editor in the editor, at its design size but one pixel
// taller, so that the grid (156 x 64) has an exact middle.
class StepSequencerTest : public GuiFixture
{
protected:
	static constexpr int _grid_w = 156;
	static constexpr int _grid_h = 64;

	StepSequencerTest ()
	: _section (param_map (), _seq_base)
	, _grid (_section.use_grid ())
	{
		frame ().add_part (_section, true);
		_section.setBounds (0, 0, 196, _grid_h);
	}

	~StepSequencerTest () override
	{
		_section.set_animation_enabled (false);
		frame ().removeChildComponent (&_section);
	}

	void set_count (int nbr) { _section.use_count_slider ().setValue (nbr, juce::sendNotificationSync); }

	void set_all_steps (double val)
	{
		for (int i = 0; i < _section.get_nbr_step_sliders (); ++i)
		{
			_section.use_step_slider (i).setValue (val, juce::sendNotificationSync);
		}
	}

	std::vector<double> steps () const
	{
		std::vector<double> val_list;
		for (int i = 0; i < _section.get_nbr_step_sliders (); ++i)
		{
			val_list.push_back (_section.use_step_slider (i).getValue ());
		}
		return val_list;
	}

	juce::MouseEvent event (juce::Point<float> pos) { return make_mouse_event (_grid, pos, {}, pos); }

	void click (juce::Point<float> pos)
	{
		_grid.mouseDown (event (pos));
		pump_messages ();
	}

	void drag (juce::Point<float> from, juce::Point<float> to)
	{
		_grid.mouseDown (event (from));
		_grid.mouseDrag (make_mouse_event (_grid, to, juce::ModifierKeys::leftButtonModifier, from, 1, true));
		pump_messages ();
	}

	juce::Image snapshot () { return _grid.createComponentSnapshot (_grid.getLocalBounds (), true, 1.0f); }

	StepSequencerSection _section;
	GraphicalStepSequencer &_grid;
};

// The value of a point at height y of the grid.
double value_at (double y)
{
	return std::clamp (1 - 2 * y / 64.0, -1.0, 1.0);
}

} // namespace

TEST_F (StepSequencerTest, TheEditorHoldsOneSliderPerReachableStep)
{
	EXPECT_EQ (_section.get_nbr_step_sliders (), LfoModuleDesc::Param_NBR_STEPS_MAX);
	for (int i = 0; i < _section.get_nbr_step_sliders (); ++i)
	{
		EXPECT_EQ (_section.use_step_slider (i).get_param_id (),
		           ParamIds::mod_entry_id (_seq_base, LfoModuleDesc::Param_STEP_BEG + i));
		EXPECT_TRUE (_section.use_step_slider (i).getBounds ().isEmpty ());
	}
	GuiSlider &count = _section.use_count_slider ();
	EXPECT_EQ (count.get_param_id (), _count_id);
	EXPECT_EQ (count.getMaximum (), LfoModuleDesc::Param_NBR_STEPS_MAX);
	EXPECT_EQ (count.getInterval (), 1);
	EXPECT_EQ (count.getBounds (), juce::Rectangle<int> (0, 0, 30, 30));
	EXPECT_EQ (_grid.getBounds (), juce::Rectangle<int> (40, 0, _grid_w, _grid_h));
}

// A click sets the step under it from its height: +1 at the top edge, 0 in
// the middle, -1 at the bottom edge; the step goes to the engine.
TEST_F (StepSequencerTest, AClickSetsTheStepFromItsHeight)
{
	set_count (8);
	const int step_id = ParamIds::mod_entry_id (_seq_base, LfoModuleDesc::Param_STEP_BEG + 2);
	for (const auto &c : { std::pair<float, double>{ 0.0f, 1.0 },
	                       { 32.0f, 0.0 },
	                       { 64.0f, -1.0 },
	                       { 16.0f, 0.5 },
	                       { 90.0f, -1.0 },
	                       { -9.0f, 1.0 } })
	{
		SCOPED_TRACE (c.first);
		click ({ 45.0f, c.first });
		EXPECT_DOUBLE_EQ (_section.use_step_slider (2).getValue (), c.second);
		EXPECT_DOUBLE_EQ (engine_value (step_id), c.second);
	}
}

// A fast drag sets every step that the straight line between the two mouse
// positions crosses, each from the line's height where it enters the step.
TEST_F (StepSequencerTest, AFastDragSetsEveryStepAlongTheLine)
{
	set_count (8);
	const double step_w = _grid_w / 8.0;
	const juce::Point<float> left (5.0f, 0.0f);
	const juce::Point<float> right (150.0f, 64.0f);
	const auto line_y = [&] (double x)
	{ return left.y + (right.y - left.y) * (x - left.x) / double (right.x - left.x); };

	// From left to right: the walk starts at the new position, step 7.
	set_all_steps (0.25);
	drag (left, right);
	std::vector<double> val_list = steps ();
	EXPECT_DOUBLE_EQ (val_list[7], -1.0);
	for (int i = 0; i < 7; ++i)
	{
		EXPECT_NEAR (val_list[std::size_t (i)], value_at (line_y ((i + 1) * step_w)), 1e-9) << i;
	}

	// From right to left: the walk starts at step 0.
	set_all_steps (0.25);
	drag (right, left);
	val_list = steps ();
	EXPECT_DOUBLE_EQ (val_list[0], 1.0);
	for (int i = 1; i < 8; ++i)
	{
		EXPECT_NEAR (val_list[std::size_t (i)], value_at (line_y (i * step_w)), 1e-9) << i;
	}
	for (int i = 8; i < _section.get_nbr_step_sliders (); ++i)
	{
		EXPECT_EQ (val_list[std::size_t (i)], 0.25) << i;
	}
}

TEST_F (StepSequencerTest, AVerticalDragSetsItsStepWithoutASlope)
{
	set_count (8);
	set_all_steps (0.25);
	drag ({ 45.0f, 10.0f }, { 45.0f, 50.0f });
	const std::vector<double> val_list = steps ();
	for (std::size_t i = 0; i < val_list.size (); ++i)
	{
		ASSERT_TRUE (std::isfinite (val_list[i])) << i;
		EXPECT_EQ (val_list[i], (i == 2) ? value_at (50) : 0.25) << i;
	}
}

// Past the grid's edges no step changes, also none beyond the step count.
TEST_F (StepSequencerTest, NothingChangesPastTheGridsEdges)
{
	set_count (4);
	set_all_steps (0.25);
	drag ({ 150.0f, 32.0f }, { 400.0f, 0.0f });
	std::vector<double> val_list = steps ();
	// Step 3 from where the line leaves the grid.
	EXPECT_NEAR (val_list[3], value_at (32 + (0.0 - 32) * (_grid_w - 150.0) / 250.0), 1e-9);
	for (std::size_t i = 0; i < val_list.size (); ++i)
	{
		if (i != 3)
		{
			EXPECT_EQ (val_list[i], 0.25) << i;
		}
	}

	set_all_steps (0.25);
	drag ({ 10.0f, 32.0f }, { -100.0f, 64.0f });
	val_list = steps ();
	for (std::size_t i = 1; i < val_list.size (); ++i)
	{
		EXPECT_EQ (val_list[i], 0.25) << i;
	}
}

// Four steps make columns of a quarter of the width each: for the mouse,
// and for the column drawn under it.
TEST_F (StepSequencerTest, FourStepsMakeQuarterWidthColumns)
{
	set_count (4);
	ASSERT_EQ (_grid.get_step_count (), 4);
	EXPECT_EQ (_grid.find_step (-1), -1);
	EXPECT_EQ (_grid.find_step (38), 0);
	EXPECT_EQ (_grid.find_step (39), 1);
	EXPECT_EQ (_grid.find_step (117), 3);
	EXPECT_EQ (_grid.find_step (155), 3);
	EXPECT_EQ (_grid.find_step (156), 4);

	set_all_steps (0);
	_grid.mouseMove (event ({ 50.0f, 5.0f }));
	EXPECT_EQ (_grid.get_hover_step (), 1);
	const juce::Image img = snapshot ();
	const juce::Colour plain = img.getPixelAt (20, 5);
	for (const int x : { 40, 60, 76 })
	{
		EXPECT_NE (img.getPixelAt (x, 5), plain) << x;
	}
	for (const int x : { 20, 36, 81, 100, 140 })
	{
		EXPECT_EQ (img.getPixelAt (x, 5), plain) << x;
	}
	_grid.mouseExit (event ({ 200.0f, 5.0f }));
	EXPECT_EQ (_grid.get_hover_step (), -1);
}

// The output range of the step sequence counts every step, also those that
// a lowered count leaves out; it starts from a minimum of 1 and a maximum
// of 0.
TEST_F (StepSequencerTest, TheRangeCountsEveryStep)
{
	set_count (4);
	set_all_steps (0.3);
	for (int i = 0; i < 4; ++i)
	{
		_section.use_step_slider (i).setValue (0.2 + 0.1 * i, juce::sendNotificationSync);
	}
	_section.use_step_slider (20).setValue (-0.7, juce::sendNotificationSync);
	EXPECT_DOUBLE_EQ (_section.get_min_step_value (), -0.7);
	EXPECT_DOUBLE_EQ (_section.get_max_step_value (), 0.5);

	set_count (2);
	EXPECT_DOUBLE_EQ (_section.use_step_slider (3).getValue (), 0.5);
	EXPECT_DOUBLE_EQ (_section.get_max_step_value (), 0.5);

	set_all_steps (-0.5);
	EXPECT_DOUBLE_EQ (_section.get_min_step_value (), -0.5);
	EXPECT_DOUBLE_EQ (_section.get_max_step_value (), 0);
	set_all_steps (0.6);
	EXPECT_DOUBLE_EQ (_section.get_min_step_value (), 0.6);
	EXPECT_DOUBLE_EQ (_section.get_max_step_value (), 0.6);
}

// The bars are rendered once at the first paint and again only when a
// step, the count or the size changes, not at every paint.
TEST_F (StepSequencerTest, TheBarsAreRenderedOnlyWhenTheyChange)
{
	set_count (8);
	set_all_steps (0.5);
	EXPECT_EQ (_grid.get_nbr_renders (), 0);

	const juce::Image first = snapshot ();
	EXPECT_EQ (_grid.get_nbr_renders (), 1);
	snapshot ();
	_grid.mouseMove (event ({ 50.0f, 5.0f }));
	snapshot ();
	EXPECT_EQ (_grid.get_nbr_renders (), 1);

	_section.use_step_slider (1).setValue (-0.5, juce::sendNotificationSync);
	EXPECT_EQ (_grid.get_nbr_renders (), 2);
	const juce::Image second = snapshot ();
	EXPECT_EQ (_grid.get_nbr_renders (), 2);
	// Step 1's bar now hangs below the centre line.
	EXPECT_NE (first.getPixelAt (30, 40), second.getPixelAt (30, 40));

	set_count (4);
	EXPECT_EQ (_grid.get_nbr_renders (), 3);
	_section.setBounds (0, 0, 392, 2 * _grid_h);
	EXPECT_EQ (_grid.get_nbr_renders (), 3);
	snapshot ();
	EXPECT_EQ (_grid.get_nbr_renders (), 4);
	snapshot ();
	EXPECT_EQ (_grid.get_nbr_renders (), 4);
}

// Without steps or a count the grid draws nothing; without an engine
// bridge its playhead has no source and stays away.
TEST_F (StepSequencerTest, ABareGridDrawsNothingAndHasNoPlayhead)
{
	GraphicalStepSequencer bare (param_map (), _seq_base);
	bare.setSize (100, 40);
	const juce::Image img = bare.createComponentSnapshot (bare.getLocalBounds (), true, 1.0f);
	EXPECT_EQ (bare.get_nbr_renders (), 0);
	EXPECT_EQ (img.getPixelAt (50, 20).getAlpha (), 0);

	bare.set_playhead_running (true);
	EXPECT_TRUE (bare.is_playhead_running ());
	EXPECT_EQ (bare.get_playhead_source (), nullptr);
	bare.timerCallback ();
	EXPECT_EQ (bare.get_playhead_step (), -1);
	bare.set_playhead_running (false);
	EXPECT_FALSE (bare.is_playhead_running ());
}

// A change of the count from the engine reaches the grid.
TEST_F (StepSequencerTest, TheCountFollowsTheEngine)
{
	_section.use_count_slider ().setValue (6, juce::dontSendNotification);
	frame ().notify_control_changed (_count_id, 6);
	EXPECT_EQ (_grid.get_step_count (), 6);
}
