#include "DisplayRig.h"
#include "GuiFixture.h"

#include "gui/displays/AdsrViewer.h"
#include "gui/displays/EnvFollowerViewer.h"
#include "gui/displays/WaveViewer.h"

#include "engine/desc/LfoModuleDesc.h"
#include "engine/desc/ParamIds.h"
#include "engine/graph/Output.h"
#include "engine/param/ParamDescInterface.h"

#include <cmath>
#include <memory>

namespace
{

constexpr int mod_index = 2;
constexpr int base_id = ParamIds::mod_source_id (mod_index);

int mod_param (int k)
{
	return ParamIds::mod_id (mod_index, k);
}

class ModulatorViewerTest : public GuiFixture
{
protected:
	template <class V>
	std::unique_ptr<V> make_viewer (int w, int h) const
	{
		auto viewer_uptr = std::make_unique<V> (param_map (), base_id, 128);
		viewer_uptr->setSize (w, h);
		return viewer_uptr;
	}

	// The page's default LFO settings, with a phase offset and a waveform.
	static void draw_wave (WaveViewer &viewer, int waveform, double phase_offset)
	{
		viewer.update_curve (waveform, 1, phase_offset, 0.5, 0, false, false, 0, 0, 0, 0);
	}

	const Output &engine_output (int id) const { return *_dsp_uptr->find_monitor_output (id); }
};

bool all_finite (const std::vector<juce::Point<float>> &point_list)
{
	for (const auto &pt : point_list)
	{
		if (! std::isfinite (pt.x) || ! std::isfinite (pt.y))
		{
			return false;
		}
	}
	return true;
}

} // namespace

TEST_F (ModulatorViewerTest, ViewersAreNamedAfterTheModulatorsFirstParameter)
{
	const juce::String name = juce::String::fromUTF8 (param_map ().at (base_id).desc_ptr->get_name (124).c_str ());
	ASSERT_TRUE (name.isNotEmpty ());
	EXPECT_EQ (make_viewer<AdsrViewer> (10, 10)->getName (), "Adsr" + name);
	EXPECT_EQ (make_viewer<EnvFollowerViewer> (10, 10)->getName (), "Adsr" + name);
	EXPECT_EQ (make_viewer<WaveViewer> (10, 10)->getName (), name);
}

// Four times of 1 in a viewer 326 pixels wide: corners at a quarter, half
// and three quarters of the width, the release ending a pixel short of the
// right edge, the plateau at the sustain level, the tail outside.
TEST_F (ModulatorViewerTest, AdsrCornersShareTheWidthByTime)
{
	auto viewer_uptr = make_viewer<AdsrViewer> (326, 126);
	viewer_uptr->update_curve (1, 1, 1, 1, 0.5f, 1);
	const std::vector<juce::Point<float>> expected = {
		{ 0, 126 },   { 0, 126 },   { 81.5f, 0 }, { 163, 63 }, { 244.5f, 63 },
		{ 325, 126 }, { 326, 126 }, { 376, 126 }, { 376, 63 },
	};
	EXPECT_EQ (list_points (viewer_uptr->get_curve ()), expected);
	EXPECT_EQ (viewer_uptr->get_output_min (), 0);
	EXPECT_EQ (viewer_uptr->get_output_max (), 1);
}

// Times of 0 draw every corner at the left edge; a follower's gain above 1
// draws its plateau at the top, not above it.
TEST_F (ModulatorViewerTest, EnvelopeCurvesStayFiniteAndInside)
{
	auto adsr_uptr = make_viewer<AdsrViewer> (157, 60);
	EXPECT_EQ (adsr_uptr->get_output_max (), 0);
	adsr_uptr->update_curve (1, 0, 0, 0, 0.5f, 0);
	const auto adsr_points = list_points (adsr_uptr->get_curve ());
	ASSERT_EQ (adsr_points.size (), 9u);
	EXPECT_TRUE (all_finite (adsr_points));
	for (int i = 2; i <= 4; ++i)
	{
		EXPECT_EQ (adsr_points[i].x, 0) << i;
	}
	EXPECT_EQ (adsr_points[4].y, 30);
	EXPECT_EQ (adsr_points[5], juce::Point<float> (156, 60));

	auto follower_uptr = make_viewer<EnvFollowerViewer> (157, 60);
	follower_uptr->update_curve (1, 0, 0, 0);
	EXPECT_TRUE (all_finite (list_points (follower_uptr->get_curve ())));

	follower_uptr->update_curve (4, 1, 1, 1);
	const auto follower_points = list_points (follower_uptr->get_curve ());
	ASSERT_EQ (follower_points.size (), 6u);
	EXPECT_EQ (follower_points[2].y, 0);
	EXPECT_EQ (follower_points[3].y, 0);
	EXPECT_NEAR (follower_points[2].x, 157.0 / 3, 1e-3);
	EXPECT_NEAR (follower_points[3].x, 2 * 157.0 / 3, 1e-3);
	EXPECT_EQ (follower_points[4], juce::Point<float> (157, 60));
}

// Every one of the thirteen waveform values draws one period of 128 points,
// the shapes between the top (+1) and the bottom (-1) (filtered noise may
// overshoot); 11 and 12 are not LFO shapes and leave the shape drawn before.
TEST_F (ModulatorViewerTest, WaveViewerDrawsEveryWaveform)
{
	auto viewer_uptr = make_viewer<WaveViewer> (163, 63);
	for (int waveform = 0; waveform < LfoModuleDesc::Waveform_NBR_ELT; ++waveform)
	{
		draw_wave (*viewer_uptr, waveform, 0);
		const auto point_list = list_points (viewer_uptr->get_curve ());
		ASSERT_EQ (point_list.size (), 130u) << waveform;
		EXPECT_TRUE (all_finite (point_list)) << waveform;
		EXPECT_EQ (point_list.front (), juce::Point<float> (-50, 31.5f));
		EXPECT_EQ (point_list.back (), juce::Point<float> (213, 31.5f));
		const bool noise_flag =
		    (waveform == LfoModuleDesc::Waveform_NOISE_FLT1 || waveform == LfoModuleDesc::Waveform_NOISE_FLT2);
		for (int i = 1; i <= 128; ++i)
		{
			EXPECT_NEAR (point_list[i].x, (i - 1) * 163.0 / 128, 1e-3) << waveform;
			if (! noise_flag)
			{
				EXPECT_GE (point_list[i].y, -0.01f) << waveform << " point " << i;
				EXPECT_LE (point_list[i].y, 63.01f) << waveform << " point " << i;
			}
		}
		EXPECT_LE (viewer_uptr->get_output_min (), viewer_uptr->get_output_max ()) << waveform;
		if (! noise_flag)
		{
			EXPECT_GE (viewer_uptr->get_output_min (), 0) << waveform;
			EXPECT_LE (viewer_uptr->get_output_max (), 1) << waveform;
		}
	}

	// A sine from phase 0 rises from the middle to the top at a quarter.
	draw_wave (*viewer_uptr, LfoModuleDesc::Waveform_SINE, 0);
	const auto sine = list_points (viewer_uptr->get_curve ());
	EXPECT_NEAR (sine[32].y, 0, 0.5);
	EXPECT_NEAR (sine[96].y, 63, 0.5);
	EXPECT_NEAR (viewer_uptr->get_output_min (), 0, 1e-3);
	EXPECT_NEAR (viewer_uptr->get_output_max (), 1, 1e-3);
}

// set_running (true) finds the outputs once; a second call looks nothing up
// (a bridge set in between is not consulted); false forgets the phase
// output, and true looks both up again.
TEST_F (ModulatorViewerTest, RunningLooksTheOutputsUpOnceUntilStopped)
{
	auto viewer_uptr = make_viewer<WaveViewer> (163, 63);
	viewer_uptr->set_running (true);
	EXPECT_FALSE (viewer_uptr->is_running ());
	EXPECT_FALSE (viewer_uptr->isTimerRunning ());

	RecordingDsp other_dsp;
	TestWindow other_window (other_dsp);

	viewer_uptr->set_gui_interface (_window_uptr.get ());
	viewer_uptr->set_running (true);
	EXPECT_TRUE (viewer_uptr->isTimerRunning ());
	EXPECT_EQ (viewer_uptr->getTimerInterval (), 1000 / ModulatorViewer::_rate_hz);
	const ViewerReader &reader = viewer_uptr->use_reader ();
	EXPECT_EQ (reader.get_value_output (), &engine_output (ParamIds::mod_value_monitor_id (base_id)));
	EXPECT_EQ (reader.get_phase_output (), &engine_output (ParamIds::mod_phase_monitor_id (base_id)));

	viewer_uptr->set_gui_interface (&other_window);
	viewer_uptr->set_running (true);
	EXPECT_EQ (reader.get_phase_output (), &engine_output (ParamIds::mod_phase_monitor_id (base_id)));

	viewer_uptr->set_running (false);
	EXPECT_FALSE (viewer_uptr->isTimerRunning ());
	EXPECT_EQ (reader.get_phase_output (), nullptr);
	EXPECT_EQ (reader.get_value_output (), &engine_output (ParamIds::mod_value_monitor_id (base_id)));

	viewer_uptr->set_running (true);
	EXPECT_TRUE (viewer_uptr->isTimerRunning ());
	EXPECT_EQ (reader.get_phase_output (), other_dsp.find_monitor_output (ParamIds::mod_phase_monitor_id (base_id)));
	EXPECT_EQ (reader.get_value_output (), other_dsp.find_monitor_output (ParamIds::mod_value_monitor_id (base_id)));
	viewer_uptr->set_running (false);
	viewer_uptr->set_gui_interface (nullptr);
}

// The marker is the modulator's live phase less the viewer's phase offset,
// wrapped into 0 ... 1.
TEST_F (ModulatorViewerTest, WaveMarkerIsTheLivePhaseLessTheOffset)
{
	struct Case
	{
		double phase;
		double offset;
		float marker;
	};
	const Case case_arr[] = { { 0.1, 0.25, 0.85f }, { 0.25, 0.25, 0.0f }, { 0.6, 0.25, 0.35f } };

	DisplayRig rig (*_dsp_uptr);
	// A period of 100 s: the phase stays where it is set.
	_dsp_uptr->set_param_from_gui (mod_param (LfoModuleDesc::Param_PERIOD_S), 100);
	auto viewer_uptr = make_viewer<WaveViewer> (163, 63);
	viewer_uptr->set_gui_interface (_window_uptr.get ());
	viewer_uptr->set_running (true);
	for (const auto &c : case_arr)
	{
		draw_wave (*viewer_uptr, LfoModuleDesc::Waveform_SINE, c.offset);
		_dsp_uptr->set_param_from_gui (mod_param (LfoModuleDesc::Param_PHASE_OFS), c.phase);
		rig.render_constant (1, 0);
		ASSERT_NEAR (engine_output (ParamIds::mod_phase_monitor_id (base_id)).read (), c.phase, 1e-5);
		viewer_uptr->timerCallback ();
		EXPECT_NEAR (viewer_uptr->use_reader ().get_marker (), c.marker, 1e-5) << c.phase;
	}
	viewer_uptr->set_running (false);
}

// Each reading repaints the strips at the marker's old and new places, and
// nothing when the phase did not move.
TEST_F (ModulatorViewerTest, OnlyAMovedMarkerRepaintsAndOnlyItsStrips)
{
	DisplayRig rig (*_dsp_uptr);
	auto viewer_uptr = make_viewer<WaveViewer> (163, 63);
	viewer_uptr->setVisible (true);
	viewer_uptr->set_gui_interface (_window_uptr.get ());
	draw_wave (*viewer_uptr, LfoModuleDesc::Waveform_SINE, 0);
	viewer_uptr->set_running (true);
	rig.render_constant (DisplayRig::_tick_len, 0);
	viewer_uptr->timerCallback ();

	RepaintSpy &spy = RepaintSpy::attach (*viewer_uptr);
	const float old_marker = viewer_uptr->use_reader ().get_marker ();
	rig.render_constant (DisplayRig::_tick_len, 0);
	viewer_uptr->timerCallback ();
	const float new_marker = viewer_uptr->use_reader ().get_marker ();
	EXPECT_NE (new_marker, old_marker);
	const std::vector<juce::Rectangle<int>> expected = {
		{ int (163 * old_marker - 4), 0, 8, 63 },
		{ int (163 * new_marker - 4), 0, 8, 63 },
	};
	EXPECT_EQ (spy._area_list, expected);
	EXPECT_EQ (spy._nbr_full, 0);

	spy._area_list.clear ();
	viewer_uptr->timerCallback ();
	EXPECT_TRUE (spy._area_list.empty ());
	EXPECT_EQ (spy._nbr_full, 0);

	// Stopping repaints the whole viewer: the marker goes.
	viewer_uptr->set_running (false);
	EXPECT_EQ (spy._nbr_full, 1);
}

// The dot shows the envelope's live level on the viewer's own scale: at the
// sustain level of an ADSR it sits on the curve's plateau.
TEST_F (ModulatorViewerTest, AdsrDotSitsAtTheSustainLevelOfTheCurve)
{
	DisplayRig rig (*_dsp_uptr);
	_dsp_uptr->set_param_from_gui (mod_param (LfoModuleDesc::Param_WAVEFORM), LfoModuleDesc::Waveform_ADSR);
	rig.render_constant (4 * DisplayRig::_block_len, 0);
	// An onset, then past the attack and the decay into the sustain.
	rig.render_constant (int (0.3 * DisplayRig::_sample_freq), 0.5f);
	ASSERT_NEAR (engine_output (base_id).read (), 0.75, 1e-3);

	auto viewer_uptr = make_viewer<AdsrViewer> (157, 60);
	viewer_uptr->set_gui_interface (_window_uptr.get ());
	viewer_uptr->update_curve (1, 0.01f, 0.1f, 1, 0.5f, 0.25f);
	viewer_uptr->set_running (true);
	viewer_uptr->timerCallback ();
	const float dot_y = 60 * viewer_uptr->use_reader ().get_dot_ratio ();
	const auto point_list = list_points (viewer_uptr->get_curve ());
	EXPECT_NEAR (dot_y, point_list[3].y, 0.1);
	EXPECT_NEAR (dot_y, 30, 0.1);
	viewer_uptr->set_running (false);
}
