/*
 * Drives the plug-in's editor on a real screen. A ScreenEditor opens a fresh instance's editor in
 * a window at the top-left corner. save_editor_screenshot grabs that area with import, retrying
 * until the picture holds more than one colour. measure_editor_idle times process CPU while the
 * window is shown, hidden and shown again. Both functions write the settings file inside a
 * FreshHome before the instance loads, and both pump the message loop by hand between steps.
 */
#include "EditorShot.h"

#include "PluginUnderTest.h"
#include "WindowSystemSync.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <ctime>
#include <memory>

namespace
{

// The crop geometry is WxH+X+Y, for example 930x550+0+0, and +repage drops the offset from the
// PNG. The old file is deleted first, so a stale picture cannot pass the existence check.
bool capture (const juce::Rectangle<int> &area, const juce::File &png, juce::String &error)
{
	juce::ChildProcess proc;
	const juce::StringArray cmd{ "import",
		                         "-window",
		                         "root",
		                         "-crop",
		                         juce::String (area.getWidth ()) + "x" + juce::String (area.getHeight ()) + "+" +
		                             juce::String (area.getX ()) + "+" + juce::String (area.getY ()),
		                         "+repage",
		                         png.getFullPathName () };
	png.deleteFile ();
	if (! proc.start (cmd, 0))
	{
		error = "import did not start";
		return false;
	}
	// Keep the editor drawing while import reads the screen.
	for (int i = 0; i < 600 && proc.isRunning (); ++i)
	{
		// The wait is bounded at 600 rounds of 20 ms, about 12 s; an import still running after
		// that counts as failed.
		juce::MessageManager::getInstance ()->runDispatchLoopUntil (20);
	}
	if (proc.isRunning () || proc.getExitCode () != 0 || ! png.existsAsFile ())
	{
		error = "import failed";
		return false;
	}
	return true;
}

// Returns true once any pixel on a 5-pixel grid differs from the top-left one; an unreadable file
// or a one-colour image gives false.
bool shows_a_picture (const juce::File &png)
{
	const juce::Image img = juce::ImageFileFormat::loadFrom (png);
	if (! img.isValid ())
	{
		return false;
	}
	const juce::Colour first = img.getPixelAt (0, 0);
	for (int y = 0; y < img.getHeight (); y += 5)
	{
		for (int x = 0; x < img.getWidth (); x += 5)
		{
			if (img.getPixelAt (x, y) != first)
			{
				return true;
			}
		}
	}
	return false;
}

// The editor of a fresh instance in a window at the screen's corner. The
// window, which owns the editor, goes before the instance.
struct ScreenEditor
{
	bool open (juce::String &error)
	{
		plugin_uptr = load_plugin ();
		if (plugin_uptr == nullptr)
		{
			error = "the plug-in did not load";
			return false;
		}
		editor_ptr = plugin_uptr->createEditorIfNeeded ();
		if (editor_ptr == nullptr)
		{
			error = "no editor";
			return false;
		}
		window_uptr = std::make_unique<juce::DocumentWindow> ("Cindravel", juce::Colours::black, 0);
		window_uptr->setUsingNativeTitleBar (true);
		// The window takes ownership of the editor, and true makes it follow the editor's size.
		window_uptr->setContentOwned (editor_ptr, true);
		window_uptr->setTopLeftPosition (0, 0);
		window_uptr->setVisible (true);
		return true;
	}

	std::unique_ptr<juce::AudioPluginInstance> plugin_uptr;
	// Declared after plugin_uptr, so it is destroyed first and the editor it owns goes before the
	// instance.
	std::unique_ptr<juce::DocumentWindow> window_uptr;
	// Not owning; it is set only by a successful open.
	juce::AudioProcessorEditor *editor_ptr = nullptr;
};

} // namespace

namespace TestHost
{

bool save_editor_screenshot (float scale, const juce::File &png, juce::String &error)
{
	FreshHome home;
	// The source tree's Factory folder is copied into the home's shared folder before the instance
	// loads.
	const juce::File factory (
	    juce::File (CINDRAVEL_SOURCE_DIR).getChildFile ("src/plugins/Cindravel/resources/factory"));
	factory.getChildFile ("Factory").copyDirectoryTo (home.get_shared_folder ().getChildFile ("Factory"));
	home.get_settings_file ().getParentDirectory ().createDirectory ();
	// The scale is written as a plain number, for example 1.5 gives {"animate_widgets": false,
	// "window_size": 1.5}.
	home.get_settings_file ().replaceWithText ("{\"animate_widgets\": false, \"window_size\": " + juce::String (scale) +
	                                           "}");

	ScreenEditor open;
	if (! open.open (error))
	{
		return false;
	}
	juce::AudioProcessorEditor *editor_ptr = open.editor_ptr;
	// 1.5 s of message handling for the window to map and draw its first frames.
	juce::MessageManager::getInstance ()->runDispatchLoopUntil (1500);

	// The first OpenGL frame may come late on a loaded machine: until the
	// capture shows more than the window's plain ground, let it draw on.
	constexpr int max_tries = 20;
	// Up to 20 captures one second apart. A failed capture aborts at once, and one showing varied
	// pixels ends the loop.
	for (int attempt = 0; attempt < max_tries; ++attempt)
	{
		if (! capture (editor_ptr->getScreenBounds (), png, error))
		{
			return false;
		}
		if (shows_a_picture (png))
		{
			return true;
		}
		juce::MessageManager::getInstance ()->runDispatchLoopUntil (1000);
	}
	return true;
}

bool measure_editor_idle (float scale, double shown_s, double hidden_s, juce::String &report)
{
	FreshHome home;
	home.get_settings_file ().getParentDirectory ().createDirectory ();
	home.get_settings_file ().replaceWithText ("{\"window_size\": " + juce::String (scale) + "}");

	ScreenEditor open;
	if (! open.open (report))
	{
		return false;
	}
	juce::AudioProcessorEditor *editor_ptr = open.editor_ptr;
	juce::DocumentWindow &window = *open.window_uptr;
	// Let the first frames and the context's set-up pass.
	juce::MessageManager::getInstance ()->runDispatchLoopUntil (2000);

	// std::clock counts this process's CPU time across the pumped loop. The percentage is CPU
	// seconds over wall seconds, for example 0.30 s in 10 s gives 3.0 % of one core.
	const auto run_phase = [&report] (const char *name, double seconds)
	{
		const std::clock_t start = std::clock ();
		juce::MessageManager::getInstance ()->runDispatchLoopUntil (int (seconds * 1000));
		const double cpu_s = double (std::clock () - start) / CLOCKS_PER_SEC;
		report << name << ": " << juce::String (cpu_s, 2) << " s CPU in " << juce::String (seconds, 1) << " s ("
		       << juce::String (100 * cpu_s / seconds, 1) << " % of one core)\n";
	};
	report << "editor " << editor_ptr->getWidth () << " x " << editor_ptr->getHeight () << "\n";
	run_phase ("shown", shown_s);
	// On Linux, sync_window_system runs after each visibility change and before the next phase is
	// timed.
	const auto set_shown = [&window] (bool flag)
	{
		window.setVisible (flag);
#if JUCE_LINUX
		sync_window_system ();
#endif
	};
	set_shown (false);
	run_phase ("hidden", hidden_s);
	set_shown (true);
	run_phase ("shown again", shown_s);
	return true;
}

} // namespace TestHost
