// The editor window over a whole plug-in instance: its size from the
// settings, the animation rules, and the notices of other threads.

#include "GuiFixture.h"
#include "gui/GuiTestIds.h"
#include "host/TempRoots.h"

#include "gui/browser/PatchSelector.h"
#include "gui/controls/GuiSlider.h"
#include "gui/frame/CindraveGui.h"
#include "gui/sections/DSPSection.h"
#include "gui/sections/GlobalSection.h"
#include "host/PluginEditor.h"
#include "host/PluginProcessor.h"

#include "engine/desc/CindraveDesc.h"
#include "engine/desc/ParamIds.h"
#include "engine/graph/Value.h"

#include <cmath>
#include <limits>
#include <thread>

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
		auto &frame = dynamic_cast<PluginEditor &> (*editor_uptr).use_gui ();
		EXPECT_EQ (frame.getBounds (), juce::Rectangle<int> (0, 0, w, h)) << json;
	}
	EXPECT_TRUE (_proc.hasEditor ());
}

// The animations start as the settings say, then follow the active state at
// refreshes where it changed.
TEST_F (PluginEditorTest, TheAnimationsFollowTheSettingAndTheActiveState)
{
	struct Step
	{
		bool active_flag;
		bool expected_flag;
	};
	for (const bool animate_flag : { false, true })
	{
		write_settings (animate_flag ? "{\"animate_widgets\": true}" : "{\"animate_widgets\": false}");
		for (const bool active_at_start : { false, true })
		{
			TestEditor editor (_proc);
			CindraveGui &frame = editor.use_gui ();
			EXPECT_EQ (frame.is_animation_enabled (), animate_flag);

			editor._active_flag = active_at_start;
			const std::vector<Step> step_list = {
				{ true, animate_flag }, { true, animate_flag }, { false, false },
				{ false, false },       { true, animate_flag },
			};
			for (const Step &step : step_list)
			{
				editor._active_flag = step.active_flag;
				editor.refresh ();
				EXPECT_EQ (frame.is_animation_enabled (), step.expected_flag)
				    << "animate " << animate_flag << ", active " << step.active_flag;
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
