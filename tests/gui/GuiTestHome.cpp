// Every test of this program runs with HOME in a temporary folder: the
// engine bridge that the editor tests build makes its patch tree and reads
// its settings there, never in the user's own.

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{

class GuiTestHome : public testing::Environment
{
public:
	void SetUp () override
	{
		_home = juce::File::getSpecialLocation (juce::File::tempDirectory)
		            .getChildFile ("cindravel_gui_home_" +
		                           juce::String::toHexString (juce::Random::getSystemRandom ().nextInt64 ()));
		_home.createDirectory ();
		::setenv ("HOME", _home.getFullPathName ().toRawUTF8 (), 1);
	}
	void TearDown () override { _home.deleteRecursively (); }

private:
	juce::File _home;
};

const testing::Environment *const gui_test_home_ptr = testing::AddGlobalTestEnvironment (new GuiTestHome);

} // namespace
