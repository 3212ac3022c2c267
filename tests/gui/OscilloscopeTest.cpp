#include "DisplayRig.h"
#include "GuiFixture.h"
#include "gui/GuiTestIds.h"

#include "gui/displays/Oscilloscope.h"
#include "gui/resources/ResourceIds.h"
#include "gui/resources/ResourceTable.h"

#include "engine/desc/CindraveDesc.h"
#include "engine/desc/LfoModuleDesc.h"
#include "engine/desc/ParamIds.h"
#include "engine/graph/Value.h"
#include "engine/param/ParamDescInterface.h"

#include <cmath>

namespace
{

constexpr int attack_s_id = ParamIds::mod_id (0, LfoModuleDesc::Param_ADSR_ATK_S);         // a time in seconds
constexpr int attack_beats_id = ParamIds::mod_id (0, LfoModuleDesc::Param_ADSR_ATK_BEATS); // a time in beats

class OscilloscopeTest : public GuiFixture
{
protected:
	OscilloscopeTest ()
	: _scope (param_map (), _dsp_uptr->use_value_map ())
	{
		_scope.setSize (275, 103);
	}

	cr::Value &value (int id) const { return *_dsp_uptr->use_value_map ().at (id); }
	const ParamDescInterface &desc (int id) const { return *param_map ().at (id).desc_ptr; }

	// Sets the base value (native), the modulation and the macro sums as the
	// engine leaves them after a sub-block.
	void set_engine (int id, double base, double mod, double macro) const
	{
		value (id).set_val (base);
		value (id).set_mod (mod);
		value (id).set_macro (macro);
	}

	void tick (int nbr = 1)
	{
		for (int k = 0; k < nbr; ++k)
		{
			_scope.timerCallback ();
		}
	}

	float newest () const { return _scope.use_history ().get_oldest (Oscilloscope::_history_len - 1); }

	Oscilloscope _scope;
};

struct SampleCase
{
	const char *what;
	int id;
	double base_nrm; // where the base value sits in its range, 0 ... 1
	double mod;
	double macro;
	double expected; // < 0: the time rule, computed from the description
};

} // namespace

// A sample is 1 minus the effective normalised position, clamped: times move
// by the modulation times their maximum before they are normalised, every
// other parameter by the modulation in normalised units.
TEST_F (OscilloscopeTest, SamplesAreTheInvertedEffectivePosition)
{
	const SampleCase case_arr[] = {
		{ "minimum", _cutoff, 0, 0, 0, 1 },
		{ "maximum", _cutoff, 1, 0, 0, 0 },
		{ "mod and macro add", _cutoff, 0, 0.25, 0.25, 0.5 },
		{ "above the range", _cutoff, 1, 0.3, 0, 0 },
		{ "below the range", _cutoff, 0, 0, -0.4, 1 },
		{ "time, modulation in native units", attack_s_id, 0, 0.1, 0, -1 },
		{ "beats, modulation in native units", attack_beats_id, 0, 0.1, 0.2, -1 },
		{ "time past its maximum", attack_s_id, 0.5, 0.9, 0, 0 },
		{ "time below its minimum", attack_s_id, 1, -2, 0, 1 },
	};
	for (const auto &c : case_arr)
	{
		const ParamDescInterface &d = desc (c.id);
		set_engine (c.id, d.conv_nrm_to_nat (c.base_nrm), c.mod, c.macro);
		_scope.set_param (c.id);
		tick ();

		double expected = c.expected;
		if (expected < 0)
		{
			const double t = d.conv_nrm_to_nat (c.base_nrm) + d.get_nat_max () * c.mod;
			expected = 1 - (d.conv_nat_to_nrm (t) + c.macro);
			// The time rule must tell itself apart from the plain one here.
			EXPECT_GT (std::abs (expected - (1 - (c.base_nrm + c.mod + c.macro))), 0.01) << c.what;
		}
		EXPECT_NEAR (newest (), expected, 1e-6) << c.what;
		set_engine (c.id, d.conv_nrm_to_nat (0), 0, 0);
	}
}

// Once the history is full of one value, the whole trace lies 2 pixels
// inside the bottom (minimum) or the top (maximum, or a time modulated past
// its maximum).
TEST_F (OscilloscopeTest, TraceSettlesTwoPixelsInsideTheEdges)
{
	struct Case
	{
		int id;
		double base_nrm;
		double mod;
		float y;
	};
	const float h = float (_scope.getHeight ());
	const Case case_arr[] = {
		{ _cutoff, 0, 0, h - 2 },
		{ _cutoff, 1, 0, 2 },
		{ attack_s_id, 0.5, 3, 2 },
	};
	for (const auto &c : case_arr)
	{
		set_engine (c.id, desc (c.id).conv_nrm_to_nat (c.base_nrm), c.mod, 0);
		_scope.set_param (c.id);
		tick (Oscilloscope::_history_len);
		const auto point_list = list_points (_scope.get_trace ());
		ASSERT_EQ (point_list.size (), 513u);
		for (std::size_t i = 1; i < point_list.size (); ++i)
		{
			ASSERT_FLOAT_EQ (point_list[i].y, c.y) << c.id << " point " << i;
		}
	}
}

TEST_F (OscilloscopeTest, TraceRuns513PointsFromPastTheLeftToPastTheRightEdge)
{
	_scope.setSize (200, 80);
	_scope.set_param (_cutoff);
	tick ();
	const auto point_list = list_points (_scope.get_trace ());
	ASSERT_EQ (point_list.size (), 513u);
	EXPECT_FLOAT_EQ (point_list.front ().x, -2);
	EXPECT_FLOAT_EQ (point_list.front ().y, 40);
	EXPECT_FLOAT_EQ (point_list[1].x, -2);
	EXPECT_NEAR (point_list.back ().x, 201.6, 0.01);
	for (std::size_t i = 2; i < point_list.size (); ++i)
	{
		EXPECT_GT (point_list[i].x, point_list[i - 1].x);
	}
}

TEST_F (OscilloscopeTest, BeforeSetParamOnlyTheBackgroundIsDrawn)
{
	set_engine (_cutoff, desc (_cutoff).conv_nrm_to_nat (1), 0, 0);
	tick (3);
	EXPECT_TRUE (_scope.get_trace ().isEmpty ());
	EXPECT_EQ (_scope.get_param (), -1);

	const juce::Image shot = _scope.createComponentSnapshot (_scope.getLocalBounds (), true, 1.0f);
	juce::Image background (juce::Image::ARGB, _scope.getWidth (), _scope.getHeight (), true);
	{
		juce::Graphics g (background);
		g.drawImageWithin (ResourceTable::get_picture (ResourceIds::_oscilloscope_background), 0, 0, _scope.getWidth (),
		                   _scope.getHeight (), juce::RectanglePlacement::centred);
	}
	int nbr_diff = 0;
	for (int y = 0; y < shot.getHeight (); ++y)
	{
		for (int x = 0; x < shot.getWidth (); ++x)
		{
			nbr_diff += (shot.getPixelAt (x, y) != background.getPixelAt (x, y)) ? 1 : 0;
		}
	}
	EXPECT_EQ (nbr_diff, 0);
	// The background is really there: its frame is not transparent.
	EXPECT_GT (shot.getPixelAt (_scope.getWidth () / 2, _scope.getHeight () / 2).getAlpha (), 0);
}

// The same id is not looked up again, and -1 keeps the current one. A map
// of the test's own shows which value the scope holds.
TEST_F (OscilloscopeTest, SetParamLooksAnIdUpOnlyWhenItChanges)
{
	Oscilloscope::ValueMap map;
	cr::Value low (desc (_cutoff).conv_nrm_to_nat (0));
	cr::Value high (desc (_cutoff).conv_nrm_to_nat (1));
	map[_cutoff] = &low;
	Oscilloscope scope (param_map (), map);
	scope.setSize (100, 50);

	scope.set_param (_cutoff);
	map[_cutoff] = &high;
	scope.set_param (_cutoff);
	scope.set_param (-1);
	scope.timerCallback ();
	EXPECT_EQ (scope.get_param (), _cutoff);
	EXPECT_FLOAT_EQ (scope.use_history ().get_oldest (Oscilloscope::_history_len - 1), 1.0f);

	// A plotted id without a value pushes nothing, but the trace is drawn.
	scope.set_param (attack_s_id);
	scope.timerCallback ();
	EXPECT_FLOAT_EQ (scope.use_history ().get_oldest (Oscilloscope::_history_len - 1), 1.0f);
	EXPECT_FLOAT_EQ (scope.use_history ().get_oldest (Oscilloscope::_history_len - 2), 0.0f);
	EXPECT_EQ (list_points (scope.get_trace ()).size (), 513u);
}

// Stopped, the scope keeps its history and trace; started again, it pushes
// on from where it was.
TEST_F (OscilloscopeTest, StoppingKeepsTheHistoryAndRestartingResumesFromIt)
{
	_scope.set_param (_cutoff);
	_scope.set_running (true);
	EXPECT_TRUE (_scope.isTimerRunning ());
	set_engine (_cutoff, desc (_cutoff).conv_nrm_to_nat (0.25), 0, 0);
	tick (2);
	set_engine (_cutoff, desc (_cutoff).conv_nrm_to_nat (1), 0, 0);

	_scope.set_running (false);
	EXPECT_FALSE (_scope.isTimerRunning ());
	const auto stopped_trace = list_points (_scope.get_trace ());
	EXPECT_NEAR (newest (), 0.75f, 1e-6);

	_scope.set_running (true);
	EXPECT_TRUE (_scope.isTimerRunning ());
	tick ();
	const auto &history = _scope.use_history ();
	EXPECT_FLOAT_EQ (history.get_oldest (Oscilloscope::_history_len - 1), 0.0f);
	EXPECT_NEAR (history.get_oldest (Oscilloscope::_history_len - 2), 0.75f, 1e-6);
	EXPECT_NEAR (history.get_oldest (Oscilloscope::_history_len - 3), 0.75f, 1e-6);
	EXPECT_FLOAT_EQ (history.get_oldest (Oscilloscope::_history_len - 4), 0.0f);
	// The kept trace moved one point to the left.
	const auto trace = list_points (_scope.get_trace ());
	EXPECT_FLOAT_EQ (trace[trace.size () - 2].y, stopped_trace.back ().y);
	_scope.set_running (false);
}

// A modulator on the cutoff moves the trace as the engine renders.
TEST_F (OscilloscopeTest, TraceFollowsTheModulationTheEngineApplies)
{
	DisplayRig rig (*_dsp_uptr);
	const int src = ParamIds::mod_source_id (0);
	_dsp_uptr->set_param_from_gui (ParamIds::mod_id (0, LfoModuleDesc::Param_PERIOD_S), 1.0);
	_dsp_uptr->set_modulation_connection (src, _cutoff, 0.3);
	set_engine (_cutoff, desc (_cutoff).conv_nrm_to_nat (0.5), 0, 0);
	_scope.set_param (_cutoff);

	float lo = 1;
	float hi = 0;
	for (int k = 0; k < 60; ++k)
	{
		rig.render_constant (DisplayRig::_tick_len, 0.0f);
		tick ();
		lo = std::min (lo, newest ());
		hi = std::max (hi, newest ());
	}
	// Two periods of a sine of 0.3 around the middle.
	EXPECT_NEAR (lo, 0.2f, 0.02f);
	EXPECT_NEAR (hi, 0.8f, 0.02f);
}
