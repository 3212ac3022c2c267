/*
 * Routes network fetches and browser launches through two replaceable function objects, each held
 * in a function-local static so that it exists on first use. fetch and open_link call the
 * installed function when one is set, and otherwise fall back to the real network or browser.
 * set_fetcher and set_link_opener install a replacement, or remove it when given an empty
 * function.
 */
#include "host/platform/Platform.h"

namespace
{

Platform::FetchFnc &use_fetcher ()
{
	static Platform::FetchFnc fnc;
	return fnc;
}

Platform::OpenLinkFnc &use_link_opener ()
{
	static Platform::OpenLinkFnc fnc;
	return fnc;
}

// Hosts under the names reserved for examples and invalid addresses are
// never asked: a build left with the placeholder host sends no request.
bool is_reserved_host (const juce::URL &url)
{
	// The host is lowercased and stripped of a trailing dot, so "Test.EXAMPLE." compares as
	// "test.example".
	const juce::String host = url.getDomain ().toLowerCase ().trimCharactersAtEnd (".");
	return host.endsWith (".example") || host.endsWith (".invalid") || host == "example" || host == "invalid";
}

std::unique_ptr<juce::InputStream> fetch_from_network (const juce::URL &url, int timeout_ms)
{
	if (is_reserved_host (url))
	{
		return nullptr;
	}
	constexpr int max_redirects = 5;
	const auto options = juce::URL::InputStreamOptions (juce::URL::ParameterHandling::inAddress)
	                         .withConnectionTimeoutMs (timeout_ms)
	                         .withNumRedirectsToFollow (max_redirects);
	return url.createInputStream (options);
}

} // namespace

namespace Platform
{

std::unique_ptr<juce::InputStream> fetch (const juce::URL &url, int timeout_ms)
{
	const FetchFnc &fnc = use_fetcher ();
	// An empty function object tests false, so clearing the fetcher brings back network access.
	return fnc ? fnc (url, timeout_ms) : fetch_from_network (url, timeout_ms);
}

bool open_link (const juce::String &url)
{
	const OpenLinkFnc &fnc = use_link_opener ();
	return fnc ? fnc (url) : juce::URL (url).launchInDefaultBrowser ();
}

void set_fetcher (FetchFnc fnc)
{
	use_fetcher () = std::move (fnc);
}

void set_link_opener (OpenLinkFnc fnc)
{
	use_link_opener () = std::move (fnc);
}

} // namespace Platform
