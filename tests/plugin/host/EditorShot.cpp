#include "EditorShot.h"

#include "PluginUnderTest.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{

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
		juce::MessageManager::getInstance ()->runDispatchLoopUntil (20);
	}
	if (proc.isRunning () || proc.getExitCode () != 0 || ! png.existsAsFile ())
	{
		error = "import failed";
		return false;
	}
	return true;
}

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

} // namespace

namespace TestHost
{

bool save_editor_screenshot (float scale, const juce::File &png, juce::String &error)
{
	FreshHome home;
	const juce::File factory (
	    juce::File (CINDRAVEL_SOURCE_DIR).getChildFile ("src/plugins/Cindravel/resources/factory"));
	factory.getChildFile ("Factory").copyDirectoryTo (home.get_shared_folder ().getChildFile ("Factory"));
	home.get_settings_file ().getParentDirectory ().createDirectory ();
	home.get_settings_file ().replaceWithText ("{\"animate_widgets\": false, \"window_size\": " + juce::String (scale) +
	                                           "}");

	auto plugin_uptr = load_plugin ();
	if (plugin_uptr == nullptr)
	{
		error = "the plug-in did not load";
		return false;
	}
	juce::AudioProcessorEditor *editor_ptr = plugin_uptr->createEditorIfNeeded ();
	if (editor_ptr == nullptr)
	{
		error = "no editor";
		return false;
	}
	juce::DocumentWindow window ("Cindravel", juce::Colours::black, 0);
	window.setUsingNativeTitleBar (true);
	window.setContentOwned (editor_ptr, true);
	window.setTopLeftPosition (0, 0);
	window.setVisible (true);
	juce::MessageManager::getInstance ()->runDispatchLoopUntil (1500);

	// The first OpenGL frame may come late on a loaded machine: until the
	// capture shows more than the window's plain ground, let it draw on.
	constexpr int max_tries = 20;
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

} // namespace TestHost
