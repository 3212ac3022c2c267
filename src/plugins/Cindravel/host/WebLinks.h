#pragma once

#include <juce_core/juce_core.h>

// The addresses the editor opens in the web browser, and the version file's.
// The hosts are build settings (CINDRAVEL_DOWNLOAD_HOST, CINDRAVEL_WEB_HOST)
// whose defaults lie in the reserved ".example" domain.
class WebLinks
{
public:
	static juce::String get_version_file_url ();
	static juce::String get_manual_url ();

	// The installer of a version given in its integer form ("110" for 1.1.0).
	static juce::String get_download_url (const juce::String &version);

	// The version is not part of the address.
	static juce::String get_support_url (const juce::String &version);
};
