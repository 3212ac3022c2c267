// Every test of this program runs with HOME in a temporary folder: an
// instance built without injected roots puts its patch tree and settings
// there, never in the user's own.

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{

class TestHome : public testing::Environment
{
public:
	void SetUp () override
	{
		_home = juce::File::getSpecialLocation (juce::File::tempDirectory)
		            .getChildFile ("cindravel_home_" +
		                           juce::String::toHexString (juce::Random::getSystemRandom ().nextInt64 ()));
		_home.createDirectory ();
		::setenv ("HOME", _home.getFullPathName ().toRawUTF8 (), 1);
	}
	void TearDown () override { _home.deleteRecursively (); }

private:
	juce::File _home;
};

const testing::Environment *const test_home_ptr = testing::AddGlobalTestEnvironment (new TestHome);

} // namespace
