#include "EditorShot.h"

#include "PluginUnderTest.h"

#include <juce_gui_basics/juce_gui_basics.h>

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

	const juce::Rectangle<int> area = editor_ptr->getScreenBounds ();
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

} // namespace TestHost
