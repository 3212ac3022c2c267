// The editor window over a whole plug-in instance: its size from the
// settings, the animation rules, and the notices of other threads.

#include "GuiFixture.h"
#include "ScreenGrab.h"
#include "gui/GuiTestIds.h"
#include "host/TempRoots.h"

#include "gui/MenuOptions.h"
#include "gui/browser/PatchBrowser.h"
#include "gui/browser/PatchSelector.h"
#include "gui/controls/GuiSlider.h"
#include "gui/displays/Oscilloscope.h"
#include "gui/displays/VuMeter.h"
#include "gui/frame/CindraveGui.h"
#include "gui/macro/MacrosSection.h"
#include "gui/modulation/ModulationOverlay.h"
#include "gui/modulation/ModulationSection.h"
#include "gui/sections/DSPSection.h"
#include "gui/sections/GlobalParam.h"
#include "gui/sections/GlobalSection.h"
#include "host/PluginEditor.h"
#include "host/PluginProcessor.h"

#include "engine/desc/CindraveDesc.h"
#include "engine/desc/ParamIds.h"
#include "engine/graph/Value.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <thread>
#include <vector>

namespace
{

// The window's active state, as the test says.
class TestEditor : public PluginEditor
{
public:
	using PluginEditor::PluginEditor;
	bool is_active () const override { return _active_flag; }
	bool _active_flag = false;
};

class PluginEditorTest : public ::testing::Test
{
protected:
	void write_settings (const juce::String &json) { TempRoots::put (_roots.settings (), json); }

	juce::SharedResourcePointer<GuiShared> _shared;
	TempRoots _roots;
	PluginProcessor _proc;
};

void pump_for (int ms)
{
	pump_until ([] () { return false; }, ms);
}

// Runs messages until the frame is drawn no more for half a second, for at
// most 20 s: what was asked is drawn (late on a loaded machine), and
// nothing more is asked.
bool falls_still (const CindraveGui &frame)
{
	for (int i = 0; i < 40; ++i)
	{
		const int nbr_paints = frame.get_nbr_paints ();
		const int nbr_frames = frame.get_nbr_frames ();
		pump_for (500);
		if (frame.get_nbr_paints () == nbr_paints && frame.get_nbr_frames () == nbr_frames)
		{
			return true;
		}
	}
	return false;
}

// What runs in the frame: the timers that follow the animation switch and
// one that runs whatever it says.
struct Running
{
	bool global_flag;
	bool scope_flag;
	bool overlay_flag;
	bool level_meter_flag;
};

Running find_running (CindraveGui &frame)
{
	return { frame.use_global_section ().is_watching (),
		     frame.use_global_section ().use_oscilloscope ().isTimerRunning (),
		     frame.use_modulation_overlay ().isTimerRunning (),
		     frame.use_global_param ().use_meter (GlobalParam::Meter_IN_0).isTimerRunning () };
}

void expect_running (CindraveGui &frame, bool flag, const char *when_0)
{
	const Running running = find_running (frame);
	EXPECT_EQ (running.global_flag, flag) << when_0;
	EXPECT_EQ (running.scope_flag, flag) << when_0;
	EXPECT_EQ (running.overlay_flag, flag) << when_0;
	EXPECT_EQ (running.level_meter_flag, flag) << when_0;
}

// The editor in a window of the host's on the screen, at its corner.
class HostWindow : public juce::DocumentWindow
{
public:
	explicit HostWindow (juce::Component &editor)
	: juce::DocumentWindow ("host", juce::Colours::black, 0)
	{
		setUsingNativeTitleBar (true);
		setContentNonOwned (&editor, true);
		setTopLeftPosition (0, 0);
		setVisible (true);
	}
	~HostWindow () override { clearContentComponent (); }
};

// Waits until the editor's first drawing says how it draws: whether the
// context tells its renderer or a software one known before kept it from
// being made. Under the test switch the context draws, as on a graphics
// card; without it, the framework's renderer draws on a software one.
bool expect_drawing_path (CindraveGui &frame)
{
	const bool told_flag = pump_until (
	    [&frame] ()
	    {
		    return (frame.get_renderer_name ().isNotEmpty () && frame.get_nbr_frames () > 0) ||
		           (CindraveGui::is_software_renderer_known () && ! frame.use_opengl_context ().isAttached ());
	    },
	    20000);
	EXPECT_TRUE (told_flag);
	const bool gl_flag = frame.use_opengl_context ().isAttached ();
	if (CindraveGui::is_opengl_kept_on_software ())
	{
		EXPECT_TRUE (gl_flag);
		EXPECT_GT (frame.get_nbr_frames (), 0);
	}
	else if (CindraveGui::is_software_renderer_known ())
	{
		EXPECT_FALSE (gl_flag);
	}
	return told_flag;
}

} // namespace

TEST (PluginEditorSize, TheWindowIs930By550TimesTheScale)
{
	const float inf = std::numeric_limits<float>::infinity ();
	const std::vector<std::pair<float, juce::Rectangle<int>>> case_list = {
		{ 1.0f, { 930, 550 } },   { 1.5f, { 1395, 825 } }, { 0.5f, { 465, 275 } },
		{ 0.002f, { 1, 1 } },     // 1.86 × 1.1: still a pixel
		{ 0.001f, { 930, 550 } }, // below one pixel high
		{ 0.0f, { 930, 550 } },   { -1.5f, { 930, 550 } }, { std::nanf (""), { 930, 550 } },
		{ inf, { 930, 550 } },    { 1e9f, { 930, 550 } },
	};
	for (const auto &[scale, size] : case_list)
	{
		const juce::Rectangle<int> got = PluginEditor::compute_size (scale);
		EXPECT_EQ (got.getWidth (), size.getWidth ()) << scale;
		EXPECT_EQ (got.getHeight (), size.getHeight ()) << scale;
	}
}

TEST_F (PluginEditorTest, TheWindowTakesItsSizeFromTheSettings)
{
	for (const auto &[json, w, h] :
	     std::vector<std::tuple<juce::String, int, int>>{ { "", 930, 550 },
	                                                      { "{\"window_size\": 1.5}", 1395, 825 },
	                                                      { "{\"window_size\": 0.0001}", 930, 550 },
	                                                      { "{\"window_size\": \"large\"}", 930, 550 },
	                                                      { "[1.5]", 930, 550 } })
	{
		_roots.settings ().deleteFile ();
		if (json.isNotEmpty ())
		{
			write_settings (json);
		}
		std::unique_ptr<juce::AudioProcessorEditor> editor_uptr (_proc.createEditor ());
		ASSERT_NE (dynamic_cast<PluginEditor *> (editor_uptr.get ()), nullptr);
		EXPECT_EQ (editor_uptr->getWidth (), w) << json;
		EXPECT_EQ (editor_uptr->getHeight (), h) << json;
		// The frame keeps its design and covers the window, scaled.
		auto &frame = dynamic_cast<PluginEditor &> (*editor_uptr).use_gui ();
		EXPECT_EQ (frame.getBounds (), juce::Rectangle<int> (0, 0, 930, 550)) << json;
		EXPECT_EQ (frame.getBoundsInParent (), juce::Rectangle<int> (0, 0, w, h)) << json;
	}
	EXPECT_TRUE (_proc.hasEditor ());
}

// The animations start as the settings say when the window shows, whether
// or not it has the keyboard focus, and the active state it shows with is
// recorded: later refreshes follow the active state only where it changed
// since. A window shown again starts as one that opens.
TEST_F (PluginEditorTest, TheAnimationsFollowTheSettingAndTheActiveState)
{
	enum class Event
	{
		SHOW,
		HIDE,
		REFRESH
	};
	struct Step
	{
		Event event;
		bool active_flag;
		bool expected_flag; // with "animate_widgets" true
	};
	// The active state the window shows with, and what follows.
	const std::vector<std::pair<bool, std::vector<Step>>> case_list = {
		{ false,
		  {
		      { Event::SHOW, false, true },
		      { Event::REFRESH, false, true }, // unchanged since the show
		      { Event::REFRESH, true, true },
		      { Event::REFRESH, false, false },
		      { Event::REFRESH, false, false },
		      { Event::REFRESH, true, true },
		  } },
		{ true,
		  {
		      { Event::SHOW, true, true },
		      { Event::REFRESH, false, false }, // changed since the show
		      { Event::REFRESH, true, true },
		      { Event::REFRESH, false, false },
		      { Event::HIDE, false, false },
		      { Event::REFRESH, false, false },
		      { Event::SHOW, false, true }, // shown again: as it opens
		      { Event::REFRESH, false, true },
		  } },
	};
	for (const bool animate_flag : { false, true })
	{
		write_settings (animate_flag ? "{\"animate_widgets\": true}" : "{\"animate_widgets\": false}");
		for (const auto &[active_at_show, step_list] : case_list)
		{
			TestEditor editor (_proc);
			CindraveGui &frame = editor.use_gui ();
			EXPECT_EQ (frame.is_animation_enabled (), animate_flag);
			// Built, not yet shown: nothing runs.
			EXPECT_FALSE (frame.is_animating ());
			bool shown_flag = false;
			int step_index = 0;
			for (const Step &step : step_list)
			{
				editor._active_flag = step.active_flag;
				switch (step.event)
				{
				case Event::SHOW:
					shown_flag = true;
					editor.window_shown_changed (true);
					break;
				case Event::HIDE:
					shown_flag = false;
					editor.window_shown_changed (false);
					break;
				case Event::REFRESH:
					editor.refresh ();
					break;
				}
				const bool expected_flag = animate_flag && step.expected_flag;
				EXPECT_EQ (frame.is_animation_enabled (), expected_flag)
				    << "animate " << animate_flag << ", shown with active " << active_at_show << ", step "
				    << step_index;
				EXPECT_EQ (frame.is_animating (), expected_flag && shown_flag)
				    << "animate " << animate_flag << ", shown with active " << active_at_show << ", step "
				    << step_index;
				++step_index;
			}
		}
	}
}

TEST_F (PluginEditorTest, TheProcessorFindsItsEditorOnTheMessageThreadOnly)
{
	EXPECT_EQ (_proc.get_gui_interface (), nullptr);
	{
		TestEditor editor (_proc);
		EXPECT_EQ (_proc.get_gui_interface (), &editor);
		GuiInterface *other_ptr = &editor;
		std::thread ([&] () { other_ptr = _proc.get_gui_interface (); }).join ();
		EXPECT_EQ (other_ptr, nullptr);
		EXPECT_TRUE (_proc.is_editor_open ());
	}
	EXPECT_EQ (_proc.get_gui_interface (), nullptr);
	EXPECT_FALSE (_proc.is_editor_open ());
}

// What the audio thread makes the editor hear of waits in the mailbox until
// the editor's tick, on the message thread.
TEST_F (PluginEditorTest, AudioThreadNoticesReachTheEditorAtItsTick)
{
	TestEditor editor (_proc);
	CindraveGui &frame = editor.use_gui ();
	GuiSlider &cutoff = frame.use_dsp_section ().use_cutoff ();
	const double cutoff_before = cutoff.getValue ();

	_proc.mark_audio_thread ();
	_proc.set_host_tempo (90);
	_proc.host_value_changed_basic (_cutoff, 1500);
	_proc.set_param_via_host (_cutoff, 1700);
	// (No messages run here: the editor's timer would deliver.)
	EXPECT_EQ (frame.use_global_section ().get_tempo (), 120);
	EXPECT_EQ (cutoff.getValue (), cutoff_before);

	editor.deliver_pending ();
	EXPECT_EQ (frame.use_global_section ().get_tempo (), 90);
	EXPECT_NEAR (cutoff.getValue (), 1700, 0.5);
	EXPECT_TRUE (frame.use_patch_selector ().is_patch_modified ());

	// A second tick finds nothing new.
	cutoff.setValue (cutoff_before, juce::dontSendNotification);
	editor.deliver_pending ();
	EXPECT_EQ (cutoff.getValue (), cutoff_before);
}

// A refresh asked off the message thread (a state restore, a program
// change) waits for the tick too.
TEST_F (PluginEditorTest, RefreshesFromOtherThreadsWaitForTheTick)
{
	TestEditor editor (_proc);
	GuiSlider &cutoff = editor.use_gui ().use_dsp_section ().use_cutoff ();
	_proc.use_value_map ().at (_cutoff)->set_val (777);
	std::thread ([this] () { _proc.refresh_editor (); }).join ();
	EXPECT_NE (cutoff.getValue (), 777);
	editor.deliver_pending ();
	EXPECT_EQ (cutoff.getValue (), 777);
}

// What was left for an editor that closed is never delivered.
TEST_F (PluginEditorTest, NoticesLeftForAClosedEditorAreDropped)
{
	_proc.mark_audio_thread ();
	{
		TestEditor editor (_proc);
		_proc.set_host_tempo (90);
		_proc.use_editor_mailbox ().post_refresh ();
	}
	// No editor: nothing is kept.
	_proc.set_host_tempo (100);
	TestEditor editor (_proc);
	CindraveGui &frame = editor.use_gui ();
	frame.use_patch_selector ().set_patch_modified (false);
	editor.deliver_pending ();
	EXPECT_EQ (frame.use_global_section ().get_tempo (), 120);
}

// A window that cannot be seen costs nothing: the frame is not drawn,
// no section timer runs and the mailbox waits; all of it resumes when the
// window shows again. The window is hidden twice: by the framework, and
// by a host that hides its own window around ours without telling.
TEST_F (PluginEditorTest, AHiddenWindowStopsRenderingAndTimers)
{
	write_settings ("{\"animate_widgets\": true}");
	PluginEditor editor (_proc);
	CindraveGui &frame = editor.use_gui ();
	expect_running (frame, false, "built, not shown");

	juce::DocumentWindow host_window ("host", juce::Colours::black, 0);
	host_window.setUsingNativeTitleBar (true);
	host_window.setContentNonOwned (&editor, true);
	host_window.setTopLeftPosition (0, 0);
	host_window.setVisible (true);
	ASSERT_TRUE (pump_until ([&editor] () { return editor.is_window_shown (); }, 10000));
	expect_running (frame, true, "shown");
	// The frame is drawn on request: a repaint asks for it.
	frame.repaint ();
	ASSERT_TRUE (pump_until ([&frame] () { return frame.get_nbr_paints () > 0; }, 20000));
	ASSERT_TRUE (expect_drawing_path (frame));
	// Whether the context draws, counting its frames.
	const bool gl_flag = frame.use_opengl_context ().isAttached ();

	const auto expect_still = [&] (double new_cutoff, const char *when_0)
	{
		expect_running (frame, false, when_0);
		// A drawing asked before the hide may still come.
		EXPECT_TRUE (falls_still (frame)) << when_0;
		const int nbr_paints = frame.get_nbr_paints ();
		const int nbr_frames = frame.get_nbr_frames ();
		GuiSlider &cutoff = frame.use_dsp_section ().use_cutoff ();
		const double cutoff_before = cutoff.getValue ();
		// From the audio thread, the cutoff moves: the mailbox keeps it.
		_proc.mark_audio_thread ();
		_proc.host_value_changed_basic (_cutoff, new_cutoff);
		pump_for (500);
		EXPECT_EQ (frame.get_nbr_paints (), nbr_paints) << when_0;
		EXPECT_EQ (frame.get_nbr_frames (), nbr_frames) << when_0;
		EXPECT_EQ (cutoff.getValue (), cutoff_before) << when_0;
		expect_running (frame, false, when_0);
	};
	const auto expect_resumed = [&] (double new_cutoff, const char *when_0)
	{
		ASSERT_TRUE (pump_until ([&editor] () { return editor.is_window_shown (); }, 10000)) << when_0;
		expect_running (frame, true, when_0);
		const int nbr_paints = frame.get_nbr_paints ();
		const int nbr_frames = frame.get_nbr_frames ();
		ASSERT_TRUE (pump_until ([&] () { return frame.get_nbr_paints () > nbr_paints; }, 20000)) << when_0;
		if (gl_flag)
		{
			EXPECT_TRUE (pump_until ([&] () { return frame.get_nbr_frames () > nbr_frames; }, 20000)) << when_0;
		}
		// What waited in the mailbox arrives at the next tick.
		EXPECT_TRUE (
		    pump_until ([&frame, new_cutoff] ()
		                { return std::abs (frame.use_dsp_section ().use_cutoff ().getValue () - new_cutoff) < 0.5; },
		                10000))
		    << when_0;
	};

	// The framework hides the window: the editor hears of it at once.
	host_window.setVisible (false);
	EXPECT_FALSE (editor.is_window_shown ());
	expect_still (1234, "hidden by the framework");
	host_window.setVisible (true);
	expect_resumed (1234, "shown again by the framework");

	// A host that embeds our window in its own and hides that one: only the
	// window system knows. The first window is hidden before the editor
	// leaves it: the framework unhooks a context only from the window that
	// holds it when it goes, and would leave this one, which lives on, the
	// repaint hook of a context gone.
	host_window.setVisible (false);
	host_window.clearContentComponent ();
	juce::DocumentWindow embedder ("embedder", juce::Colours::black, 0);
	embedder.setUsingNativeTitleBar (true);
	embedder.setBounds (0, 0, editor.getWidth (), editor.getHeight ());
	embedder.setVisible (true);
	const juce::ScopeGuard unembed{ [&editor] () { editor.removeFromDesktop (); } };
	editor.setTopLeftPosition (0, 0);
	editor.addToDesktop (0, embedder.getWindowHandle ());
	editor.setVisible (true);
	ASSERT_TRUE (pump_until ([&editor] () { return editor.is_window_shown (); }, 10000));
	embedder.setVisible (false);
	EXPECT_TRUE (editor.isShowing ());
	ASSERT_TRUE (pump_until ([&editor] () { return ! editor.is_window_shown (); }, 10000));
	// The framework does not know: the context stays, with nothing to draw.
	EXPECT_EQ (frame.use_opengl_context ().isAttached (), gl_flag);
	expect_still (2345, "hidden by the host");
	embedder.setVisible (true);
	expect_resumed (2345, "shown again by the host");
}

// On the OpenGL path (a graphics card, or the test switch) the context
// draws only when something asks: a control that moves, never a still
// editor.
TEST_F (PluginEditorTest, TheContextDrawsOnRequestOnly)
{
	if (! CindraveGui::is_opengl_kept_on_software ())
	{
		GTEST_SKIP () << "OpenGL on this machine's software renderer needs CINDRAVEL_OPENGL_ON_SOFTWARE=1";
	}
	write_settings ("{\"animate_widgets\": false}");
	PluginEditor editor (_proc);
	CindraveGui &frame = editor.use_gui ();
	HostWindow window (editor);
	ASSERT_TRUE (expect_drawing_path (frame));
	// Whatever the show asked for is drawn, then nothing more.
	ASSERT_TRUE (falls_still (frame));

	GuiSlider &cutoff = frame.use_dsp_section ().use_cutoff ();
	for (const double val : { 300.0, 4000.0 })
	{
		const int nbr_frames = frame.get_nbr_frames ();
		const int nbr_paints = frame.get_nbr_paints ();
		cutoff.setValue (val, juce::dontSendNotification);
		EXPECT_TRUE (pump_until (
		    [&] () { return frame.get_nbr_frames () > nbr_frames && frame.get_nbr_paints () > nbr_paints; }, 20000))
		    << val;
		EXPECT_TRUE (falls_still (frame)) << val;
	}
}

namespace
{

juce::Image snapshot_editor (PluginProcessor &proc)
{
	std::unique_ptr<juce::AudioProcessorEditor> editor_uptr (proc.createEditor ());
	return editor_uptr->createComponentSnapshot (editor_uptr->getLocalBounds (), true, 1.0f);
}

// How far two pictures of one size are apart, pixel by pixel every step
// pixels (the margin of one left out): the mean of the largest channel
// difference, and the share of pixels further apart than 64.
struct PictureDiff
{
	double mean = 255;
	double far_share = 1;
};

PictureDiff compare_pictures (const juce::Image &a, const juce::Image &b, int step)
{
	long sum_diff = 0;
	int nbr_far = 0;
	int nbr_samples = 0;
	for (int y = 1; y < a.getHeight () - 1; y += step)
	{
		for (int x = 1; x < a.getWidth () - 1; x += step)
		{
			const juce::Colour ca = a.getPixelAt (x, y);
			const juce::Colour cb = b.getPixelAt (x, y);
			const int diff = std::max ({ std::abs (int (ca.getRed ()) - int (cb.getRed ())),
			                             std::abs (int (ca.getGreen ()) - int (cb.getGreen ())),
			                             std::abs (int (ca.getBlue ()) - int (cb.getBlue ())) });
			sum_diff += diff;
			nbr_far += (diff > 64) ? 1 : 0;
			++nbr_samples;
		}
	}
	if (nbr_samples == 0)
	{
		return {};
	}
	return { double (sum_diff) / nbr_samples, double (nbr_far) / nbr_samples };
}

juce::Image grab_component (const juce::Component &comp)
{
	const juce::Rectangle<int> area = comp.getScreenBounds ();
	const std::vector<std::uint32_t> pixel_arr =
	    grab_screen (area.getX (), area.getY (), area.getWidth (), area.getHeight ());
	if (pixel_arr.size () != std::size_t (area.getWidth ()) * std::size_t (area.getHeight ()))
	{
		return {};
	}
	juce::Image img (juce::Image::RGB, area.getWidth (), area.getHeight (), false);
	for (int y = 0; y < area.getHeight (); ++y)
	{
		for (int x = 0; x < area.getWidth (); ++x)
		{
			img.setPixelAt (x, y, juce::Colour (pixel_arr[std::size_t (y * area.getWidth () + x)]));
		}
	}
	return img;
}

} // namespace

// At "window_size" 1.5 the window shows the editor of 930 × 550, 1.5 times
// larger both ways: every section and control where it is at 1×, scaled,
// and the same picture.
TEST_F (PluginEditorTest, TheWindowScalesTheWholeDesign)
{
	write_settings ("{\"window_size\": 1.5, \"animate_widgets\": false}");
	{
		PluginEditor editor (_proc);
		ASSERT_EQ (editor.getLocalBounds (), juce::Rectangle<int> (0, 0, 1395, 825));
		CindraveGui &frame = editor.use_gui ();
		for (juce::Component *comp_ptr : std::vector<juce::Component *>{
		         &frame.use_global_param (), &frame.use_patch_selector (), &frame.use_macros_section (),
		         &frame.use_dsp_section (), &frame.use_dsp_section ().use_cutoff (),
		         &frame.use_dsp_section ().use_tone (), &frame.use_global_section (),
		         &frame.use_global_section ().use_oscilloscope (), frame.get_modulation_section (),
		         &frame.use_settings_button (), &frame.use_patch_browser () })
		{
			const juce::Rectangle<int> design = frame.getLocalArea (comp_ptr, comp_ptr->getLocalBounds ());
			const juce::Rectangle<int> shown = editor.getLocalArea (comp_ptr, comp_ptr->getLocalBounds ());
			const juce::Rectangle<float> want = design.toFloat () * 1.5f;
			EXPECT_NEAR (shown.getX (), want.getX (), 1) << comp_ptr->getName ();
			EXPECT_NEAR (shown.getY (), want.getY (), 1) << comp_ptr->getName ();
			EXPECT_NEAR (shown.getRight (), want.getRight (), 1) << comp_ptr->getName ();
			EXPECT_NEAR (shown.getBottom (), want.getBottom (), 1) << comp_ptr->getName ();
		}
		// A press lands where the control is drawn.
		editor.setVisible (true);
		GuiSlider &cutoff = frame.use_dsp_section ().use_cutoff ();
		const juce::Point<int> centre = editor.getLocalPoint (&cutoff, cutoff.getLocalBounds ().getCentre ());
		EXPECT_EQ (editor.getComponentAt (centre), &cutoff);
		// Its menu is drawn at the window's scale.
		EXPECT_FLOAT_EQ (juce::Component::getApproximateScaleFactorForComponent (
		                     MenuOptions::at_pointer (cutoff).getTargetComponent ()),
		                 1.5f);
	}

	write_settings ("{\"window_size\": 1.0, \"animate_widgets\": false}");
	const juce::Image small = snapshot_editor (_proc);
	write_settings ("{\"window_size\": 1.5, \"animate_widgets\": false}");
	const juce::Image large = snapshot_editor (_proc);
	ASSERT_EQ (small.getBounds (), juce::Rectangle<int> (0, 0, 930, 550));
	ASSERT_EQ (large.getBounds (), juce::Rectangle<int> (0, 0, 1395, 825));
	const juce::Image back = large.rescaled (930, 550, juce::Graphics::highResamplingQuality);
	const PictureDiff diff = compare_pictures (small, back, 3);
	// Only the edges of fine marks and text differ after the round trip.
	EXPECT_LT (diff.mean, 4.0);
	EXPECT_LT (diff.far_share, 0.01);
}

// On the OpenGL path, the window on the screen shows what the framework's
// renderer draws, at 1 and at 1.5: the whole design, scaled.
TEST_F (PluginEditorTest, TheContextDrawsTheWholeWindowAtEveryScale)
{
	if (! CindraveGui::is_opengl_kept_on_software ())
	{
		GTEST_SKIP () << "OpenGL on this machine's software renderer needs CINDRAVEL_OPENGL_ON_SOFTWARE=1";
	}
	// Nothing under the pointer.
	juce::Desktop::setMousePosition ({ 1919, 1079 });
	for (const float scale : { 1.0f, 1.5f })
	{
		write_settings ("{\"window_size\": " + juce::String (scale) + ", \"animate_widgets\": false}");
		const juce::Image want = snapshot_editor (_proc);
		PluginEditor editor (_proc);
		HostWindow window (editor);
		ASSERT_TRUE (expect_drawing_path (editor.use_gui ())) << scale;
		ASSERT_EQ (editor.getScreenBounds ().getWidth (), want.getWidth ()) << scale;
		// The first frames may reach the screen late on a loaded machine.
		PictureDiff diff;
		pump_until (
		    [&] ()
		    {
			    const juce::Image shown = grab_component (editor);
			    if (shown.getBounds () == want.getBounds ())
			    {
				    diff = compare_pictures (want, shown, 2);
			    }
			    return diff.mean < 4.0 && diff.far_share < 0.01;
		    },
		    20000);
		EXPECT_LT (diff.mean, 4.0) << scale;
		EXPECT_LT (diff.far_share, 0.01) << scale;
	}
}

TEST (PluginEditorRenderer, SoftwareRenderersAreToldByName)
{
	for (const auto &[name_0, software_flag] :
	     std::vector<std::pair<const char *, bool>>{ { "llvmpipe (LLVM 15.0.6, 256 bits)", true },
	                                                 { "softpipe", true },
	                                                 { "Software Rasterizer", true },
	                                                 { "GDI Generic", true },
	                                                 { "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false },
	                                                 { "NVIDIA GeForce RTX 3060/PCIe/SSE2", false },
	                                                 { "AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49)", false },
	                                                 { "", false } })
	{
		EXPECT_EQ (CindraveGui::is_software_renderer (name_0), software_flag) << name_0;
	}
}
