// The editor as a host opens it: shown in a window, closed, opened again,
// while the audio thread processes with automation and program changes.
// Needs an X display (the test command runs this suite under xvfb-run).

#include "EditorShot.h"
#include "NativeWindow.h"
#include "PluginUnderTest.h"
#include "StateHelpers.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

using namespace TestHost;

namespace
{

bool has_display ()
{
#if JUCE_LINUX
	return juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty ();
#else
	return true;
#endif
}

// The host's audio thread: blocks with host automation set on that thread,
// now and then a MIDI program change and a controller.
class AudioRun
{
public:
	explicit AudioRun (juce::AudioPluginInstance &plugin)
	: _plugin (plugin)
	{
		_thread = std::thread ([this] () { run (); });
	}
	~AudioRun ()
	{
		_stop_flag = true;
		_thread.join ();
	}
	int get_nbr_blocks () const noexcept { return _nbr_blocks.load (); }

private:
	void run ()
	{
		auto buf = make_noise (2, 256);
		const int cutoff_index = find_param_index (4);
		const int reso_index = find_param_index (10);
		const int lfo_index = find_param_index (17);
		const auto &param_list = _plugin.getParameters ();
		for (int blk = 0; ! _stop_flag; ++blk)
		{
			const float x = float (blk % 100) / 100.0f;
			param_list[cutoff_index]->setValue (x);
			param_list[reso_index]->setValue (1.0f - x);
			param_list[lfo_index]->setValue (x);
			juce::MidiBuffer midi;
			if (blk % 40 == 0)
			{
				midi.addEvent (juce::MidiMessage::programChange (1, (blk / 40) % 3), 0);
			}
			midi.addEvent (juce::MidiMessage::controllerEvent (1, 7, blk % 128), 10);
			process (_plugin, buf, midi);
			_nbr_blocks.fetch_add (1);
			std::this_thread::sleep_for (std::chrono::milliseconds (2));
		}
	}

	juce::AudioPluginInstance &_plugin;
	std::atomic<bool> _stop_flag{ false };
	std::atomic<int> _nbr_blocks{ 0 };
	std::thread _thread;
};

// A top-level window holding a plug-in editor, as a host shows it.
class EditorWindow : public juce::DocumentWindow
{
public:
	explicit EditorWindow (juce::AudioProcessorEditor *editor_ptr)
	: juce::DocumentWindow ("Cindravel", juce::Colours::black, 0)
	{
		setUsingNativeTitleBar (true);
		setContentOwned (editor_ptr, true);
		setVisible (true);
	}
};

} // namespace

TEST (PluginEditor, OpensShowsAndClosesWhileTheAudioRuns)
{
	if (! has_display ())
	{
		GTEST_SKIP () << "no display";
	}
	const juce::String base = [] ()
	{
		FreshHome home;
		auto plugin_uptr = load_plugin ();
		return (plugin_uptr != nullptr) ? get_state_text (*plugin_uptr) : juce::String ();
	}();
	ASSERT_TRUE (base.isNotEmpty ());

	FreshHome home;
	for (int k = 0; k < 3; ++k)
	{
		home.add_shared_patch ("f", "p" + juce::String (k), with_values (base, { { 4, 300.0 + 100 * k } }));
	}
	// Tests run with the animations off.
	home.get_settings_file ().getParentDirectory ().createDirectory ();
	home.get_settings_file ().replaceWithText ("{\"animate_widgets\": false}");

	auto plugin_uptr = load_plugin (48000, 256);
	ASSERT_NE (plugin_uptr, nullptr);
	ASSERT_TRUE (plugin_uptr->hasEditor ());

	AudioRun audio (*plugin_uptr);
	constexpr int nbr_openings = 20;
	for (int i = 0; i < nbr_openings; ++i)
	{
		juce::AudioProcessorEditor *editor_ptr = plugin_uptr->createEditorIfNeeded ();
		ASSERT_NE (editor_ptr, nullptr) << i;
		{
			EditorWindow window (editor_ptr);
			juce::MessageManager::getInstance ()->runDispatchLoopUntil (150);
			EXPECT_EQ (editor_ptr->getWidth (), 930) << i;
			EXPECT_EQ (editor_ptr->getHeight (), 550) << i;
		}
		juce::MessageManager::getInstance ()->runDispatchLoopUntil (20);
	}
	EXPECT_GT (audio.get_nbr_blocks (), nbr_openings);
}

// What the window shows is the editor's pictures: neither the white the
// window paints under the frame nor the black of an OpenGL context that
// could not be made.
TEST (PluginEditor, ThePicturesReachTheScreen)
{
#if ! JUCE_LINUX
	GTEST_SKIP () << "pixels are checked on Linux only";
#endif
	if (! has_display ())
	{
		GTEST_SKIP () << "no display";
	}
	const juce::File png = juce::File::createTempFile (".png");
	juce::String error;
	ASSERT_TRUE (save_editor_screenshot (1.0f, png, error)) << error;
	const juce::Image img = juce::ImageFileFormat::loadFrom (png);
	png.deleteFile ();
	ASSERT_TRUE (img.isValid ());
	EXPECT_EQ (img.getWidth (), 930);
	EXPECT_EQ (img.getHeight (), 550);

	std::set<juce::uint32> colour_set;
	int nbr_plain = 0;
	int nbr_samples = 0;
	for (int y = 2; y < img.getHeight (); y += 7)
	{
		for (int x = 2; x < img.getWidth (); x += 7)
		{
			const juce::Colour c = img.getPixelAt (x, y);
			colour_set.insert (c.getARGB ());
			const bool white_flag = c.getRed () > 250 && c.getGreen () > 250 && c.getBlue () > 250;
			const bool black_flag = c.getRed () < 3 && c.getGreen () < 3 && c.getBlue () < 3;
			nbr_plain += (white_flag || black_flag) ? 1 : 0;
			++nbr_samples;
		}
	}
	EXPECT_LT (nbr_plain * 10, nbr_samples);
	EXPECT_GT (colour_set.size (), 50u);
}

#if JUCE_LINUX
namespace
{

// VST2 dispatcher opcodes and the rectangle effEditGetRect hands back.
constexpr juce::int32 eff_edit_get_rect = 13;
constexpr juce::int32 eff_edit_open = 14;
constexpr juce::int32 eff_edit_close = 15;
constexpr juce::int32 eff_edit_idle = 19;

struct EditRect
{
	juce::int16 top;
	juce::int16 left;
	juce::int16 bottom;
	juce::int16 right;
};

juce::Rectangle<int> get_edit_rect (juce::AudioPluginInstance &plugin)
{
	EditRect *rect_ptr = nullptr;
	juce::VSTPluginFormat::dispatcher (&plugin, eff_edit_get_rect, 0, 0, &rect_ptr, 0);
	if (rect_ptr == nullptr)
	{
		return {};
	}
	return { rect_ptr->left, rect_ptr->top, rect_ptr->right - rect_ptr->left, rect_ptr->bottom - rect_ptr->top };
}

// The host's idle calls, with its own messages in between.
void idle (juce::AudioPluginInstance &plugin, int ms)
{
	for (int i = 0; i < ms / 10; ++i)
	{
		juce::VSTPluginFormat::dispatcher (&plugin, eff_edit_idle, 0, 0, nullptr, 0);
		juce::MessageManager::getInstance ()->runDispatchLoopUntil (10);
	}
}

} // namespace

// A VST2 host sizes its window from effEditGetRect, asked before and after
// the editor opens in a bare window of its own: the size it is told is the
// size of every window the editor draws in, at every "window_size".
TEST (PluginEditor, TheVst2WindowIsTheSizeTheHostIsTold)
{
	if (! has_display ())
	{
		GTEST_SKIP () << "no display";
	}
	if (! is_vst2 ())
	{
		GTEST_SKIP () << "VST2 only";
	}
	for (const auto &[scale, w, h] :
	     std::vector<std::tuple<float, int, int>>{ { 1.0f, 930, 550 }, { 1.5f, 1395, 825 } })
	{
		FreshHome home;
		home.get_settings_file ().getParentDirectory ().createDirectory ();
		home.get_settings_file ().replaceWithText (
		    "{\"animate_widgets\": false, \"window_size\": " + juce::String (scale) + "}");
		auto plugin_uptr = load_plugin ();
		ASSERT_NE (plugin_uptr, nullptr);
		const juce::Rectangle<int> told (0, 0, w, h);
		EXPECT_EQ (get_edit_rect (*plugin_uptr), told) << scale << ", before the editor opens";

		NativeWindow host_window;
		ASSERT_TRUE (host_window.is_valid ());
		juce::VSTPluginFormat::dispatcher (plugin_uptr.get (), eff_edit_open, 0, 0, host_window.get_handle (), 0);
		const juce::Rectangle<int> rect = get_edit_rect (*plugin_uptr);
		EXPECT_EQ (rect, told) << scale << ", open";
		host_window.resize (rect.getWidth (), rect.getHeight ());
		host_window.set_shown (true);
		idle (*plugin_uptr, 1000);

		EXPECT_EQ (get_edit_rect (*plugin_uptr), told) << scale << ", shown";
		// The plug-in's window and, where OpenGL renders, its surface inside.
		const std::vector<juce::Rectangle<int>> inside = host_window.list_descendants ();
		ASSERT_GE (inside.size (), 1u) << scale;
		for (const juce::Rectangle<int> &area : inside)
		{
			EXPECT_EQ (area, told) << scale;
		}
		juce::VSTPluginFormat::dispatcher (plugin_uptr.get (), eff_edit_close, 0, 0, nullptr, 0);
		idle (*plugin_uptr, 50);
	}
}
#endif
