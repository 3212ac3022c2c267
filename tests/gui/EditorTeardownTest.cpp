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
