#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace
{

// The framework set up once for the whole program, as a host does before it
// opens an editor.
class JuceEnvironment : public ::testing::Environment
{
public:
	void SetUp () override { _init_uptr = std::make_unique<juce::ScopedJuceInitialiser_GUI> (); }
	void TearDown () override { _init_uptr.reset (); }

private:
	std::unique_ptr<juce::ScopedJuceInitialiser_GUI> _init_uptr;
};

const auto *const juce_environment = ::testing::AddGlobalTestEnvironment (new JuceEnvironment);

} // namespace
