// The editor closing while its controls are still moving: whatever a control
// tells on the way out reaches no part that has gone. Meant for the
// AddressSanitizer build, where a call into a deleted part fails the run.

#include "GuiFixture.h"
#include "gui/GuiTestIds.h"
#include "host/TempRoots.h"

#include "gui/controls/GuiSlider.h"
#include "gui/frame/CindraveGui.h"
#include "gui/modulation/ModulationSection.h"
#include "gui/sections/DSPSection.h"
#include "gui/sections/GlobalSection.h"
#include "host/PluginEditor.h"
#include "host/PluginProcessor.h"

#include "engine/desc/ParamIds.h"

#include <unistd.h>

#include <atomic>
#include <memory>
#include <vector>

namespace
{

// Moves the filter section's knobs each time one of the watched sections is
// deleted, as the user and the host might while the editor goes: the drag
// ends, the pointer leaves and comes back, a menu choice removes
// connections, the host sets a value.
class MovingKnobs : public juce::ComponentListener
{
public:
	MovingKnobs (DspInterface &dsp, DSPSection &filter)
	: _dsp (dsp)
	, _filter (filter)
	, _cutoff (filter.use_cutoff ())
	{
	}

	void watch (juce::Component &comp) { comp.addComponentListener (this); }

	// A drag on the cutoff knob, not yet released.
	void drag ()
	{
		_cutoff.mouseEnter (make_event ({ 0, 0 }));
		_cutoff.mouseDown (make_event ({ 0, 0 }));
		_cutoff.mouseDrag (make_event ({ 0, -10 }, true));
	}

	void componentBeingDeleted (juce::Component &comp) override
	{
		comp.removeComponentListener (this);
		++_nbr_moves;
		connect ();
		const GuiSlider::MenuContent content = _cutoff.build_context_menu (_dsp);
		_cutoff.mouseUp (make_event ({ 0, -10 }, true));
		_cutoff.mouseExit (make_event ({ 0, 0 }));
		_cutoff.handle_context_menu (GuiSlider::Menu_DISCONNECT_ALL_MODS, content);
		_cutoff.handle_context_menu (GuiSlider::Menu_DISCONNECT_ALL_MACROS, content);
		_cutoff.mouseEnter (make_event ({ 0, 0 }));
		_filter.set_value (_reso, 0.1 * double (_nbr_moves), juce::dontSendNotification);
	}

	// Two of each, so the menu offers to remove them all.
	void connect ()
	{
		for (int k = 0; k < 2; ++k)
		{
			_dsp.set_modulation_connection (ParamIds::mod_source_id (k), _cutoff.get_param_id (), 0.5);
			_dsp.set_macro_connection (ParamIds::macro_source_id (k), _cutoff.get_param_id (), 0.5, WavePath ());
		}
	}

	int _nbr_moves = 0;

private:
	// Relative to the knob's centre.
	juce::MouseEvent make_event (juce::Point<float> offset, bool dragged_flag = false)
	{
		const juce::Point<float> centre = _cutoff.getLocalBounds ().getCentre ().toFloat ();
		return make_mouse_event (_cutoff, centre + offset, juce::ModifierKeys::leftButtonModifier, centre, 1,
		                         dragged_flag);
	}

	DspInterface &_dsp;
	DSPSection &_filter;
	GuiSlider &_cutoff;
};

class EditorTeardownTest : public ::testing::Test
{
protected:
	juce::SharedResourcePointer<GuiShared> _shared;
	TempRoots _roots;
	PluginProcessor _proc;
};

} // namespace

TEST_F (EditorTeardownTest, TheEditorClosesWhileItsKnobsMove)
{
	auto editor_uptr = std::make_unique<PluginEditor> (_proc);
	CindraveGui &frame = editor_uptr->use_gui ();
	MovingKnobs knobs (_proc, frame.use_dsp_section ());
	knobs.connect ();
	editor_uptr->refresh ();
	knobs.drag ();
	// Deleted after both overlays, then after the modulation section.
	knobs.watch (*frame.get_modulation_section ());
	knobs.watch (frame.use_global_section ());

	editor_uptr.reset ();
	pump_messages ();
	EXPECT_EQ (knobs._nbr_moves, 2);
	EXPECT_TRUE (_proc.use_modulation_connection_set ().empty ());
	EXPECT_TRUE (_proc.use_macro_connection_set ().empty ());
}

// The same on the screen, with the OpenGL context drawing the moving knobs
// when the editor closes: the render thread goes with the last context.
TEST_F (EditorTeardownTest, TheEditorClosesWhileItsContextDraws)
{
	if (! CindraveGui::is_opengl_kept_on_software ())
	{
		GTEST_SKIP () << "OpenGL on this machine's software renderer needs CINDRAVEL_OPENGL_ON_SOFTWARE=1";
	}
	TempRoots::put (_roots.settings (), "{\"animate_widgets\": true}");
	auto editor_uptr = std::make_unique<PluginEditor> (_proc);
	CindraveGui &frame = editor_uptr->use_gui ();
	juce::DocumentWindow window ("host", juce::Colours::black, 0);
	window.setUsingNativeTitleBar (true);
	window.setContentNonOwned (editor_uptr.get (), true);
	window.setTopLeftPosition (0, 0);
	window.setVisible (true);
	ASSERT_TRUE (pump_until ([&frame] () { return frame.get_nbr_frames () > 0; }, 20000));

	// Shared: the context may run it as late as its own end.
	const auto render_tid_sptr = std::make_shared<std::atomic<pid_t>> (0);
	frame.use_opengl_context ().executeOnGLThread (
	    [render_tid_sptr] (juce::OpenGLContext &) { render_tid_sptr->store (::gettid ()); }, false);
	ASSERT_TRUE (pump_until ([&render_tid_sptr] () { return render_tid_sptr->load () != 0; }, 20000));
	const juce::File render_task ("/proc/self/task/" + juce::String (render_tid_sptr->load ()));
	ASSERT_TRUE (render_task.isDirectory ());

	MovingKnobs knobs (_proc, frame.use_dsp_section ());
	knobs.connect ();
	editor_uptr->refresh ();
	knobs.drag ();
	knobs.watch (*frame.get_modulation_section ());
	const int nbr_frames = frame.get_nbr_frames ();
	ASSERT_TRUE (pump_until ([&] () { return frame.get_nbr_frames () > nbr_frames; }, 20000));

	editor_uptr.reset ();
	// Joined; the system may take a moment more to forget the thread.
	for (int i = 0; i < 1000 && render_task.isDirectory (); ++i)
	{
		juce::Thread::sleep (10);
	}
	EXPECT_FALSE (render_task.isDirectory ());
	pump_messages ();
	EXPECT_EQ (knobs._nbr_moves, 1);
}
