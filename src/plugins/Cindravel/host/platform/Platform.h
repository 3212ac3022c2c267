#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

// The plug-in's reach outside itself that is not a file: the version file
// fetched over the network and the links opened in the web browser. Both go
// through one replaceable function each, so tests never touch the network
// or start a browser. The patch tree's folders are PlatformFolders; the
// millisecond clock is nuk::sys::time_get_time.
namespace Platform
{

// Opens a GET stream on the address, giving up on the connection after
// timeout_ms; nullptr when nothing could be opened.
using FetchFnc = std::function<std::unique_ptr<juce::InputStream> (const juce::URL &url, int timeout_ms)>;

// Hands an address to the user's web browser; false when it could not.
using OpenLinkFnc = std::function<bool (const juce::String &url)>;

std::unique_ptr<juce::InputStream> fetch (const juce::URL &url, int timeout_ms);
bool open_link (const juce::String &url);

// Replace the platform's functions until called with an empty function.
// Not synchronised: call them while no editor exists.
void set_fetcher (FetchFnc fnc);
void set_link_opener (OpenLinkFnc fnc);

} // namespace Platform
