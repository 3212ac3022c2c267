/*
 * Replaces the platform's network fetcher and link opener for the whole test run, so no test
 * reaches the network or a browser, and records every link a test asks to open in one shared list.
 */
#include "WebSeams.h"

#include "host/platform/Platform.h"

#include <gtest/gtest.h>

std::vector<juce::String> &opened_links ()
{
	// A function-local static, built on first call, so the list exists before any test or
	// environment uses it.
	static std::vector<juce::String> link_list;
	return link_list;
}

namespace
{

class WebSeams : public testing::Environment
{
public:
	void SetUp () override
	{
		// Every fetch answers with no stream.
		Platform::set_fetcher ([] (const juce::URL &, int) -> std::unique_ptr<juce::InputStream> { return nullptr; });
		Platform::set_link_opener (
		    [] (const juce::String &url)
		    {
			    opened_links ().push_back (url);
			    // The link counts as opened, so the code that asked goes on as if a browser had
			    // started.
			    return true;
		    });
	}
	void TearDown () override
	{
		// Empty functions undo both replacements once all tests have run.
		Platform::set_fetcher ({});
		Platform::set_link_opener ({});
	}
};

// Registered during static initialisation, before any test runs; gtest takes ownership of the
// environment.
const testing::Environment *const web_seams_ptr = testing::AddGlobalTestEnvironment (new WebSeams);

} // namespace
