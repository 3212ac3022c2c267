/*
 * Builds the web addresses from the download and web host build settings: the version file, the
 * manual, an installer and the support page.
 */
#include "host/WebLinks.h"

#include <cstdio>

#if ! defined(CINDRAVEL_DOWNLOAD_HOST)
#define CINDRAVEL_DOWNLOAD_HOST "downloads.brassmoor.example"
#endif
#if ! defined(CINDRAVEL_WEB_HOST)
#define CINDRAVEL_WEB_HOST "www.brassmoor.example"
#endif

namespace
{

const juce::String download_root = juce::String ("https://") + CINDRAVEL_DOWNLOAD_HOST + "/";

} // namespace

juce::String WebLinks::get_version_file_url ()
{
	return download_root + "plugins/Cindravel/CindravelVersion.txt";
}

juce::String WebLinks::get_manual_url ()
{
	return download_root + "documentation/Cindravel+User+Manual.pdf";
}

juce::String WebLinks::get_download_url (const juce::String &version)
{
	constexpr int max_len = 1024;
	char path_0[max_len];
	// The platform and extension are fixed, so version "110" gives
	// ".../Cindrave-110-win-all-pro.msi". A version too long for the buffer is cut by snprintf.
	std::snprintf (path_0, sizeof (path_0), "plugins/Cindrave/Cindrave-%s-%s-all-pro.%s", version.toRawUTF8 (), "win",
	               "msi");
	return download_root + juce::String::fromUTF8 (path_0);
}

juce::String WebLinks::get_support_url (const juce::String &version)
{
	juce::ignoreUnused (version);
	// Every version gets the same address.
	return juce::String ("https://") + CINDRAVEL_WEB_HOST + "/support";
}
