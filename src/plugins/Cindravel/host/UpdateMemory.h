#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

// The latest released version, asked of the download server once, when the
// object is built. Fetched through Platform::fetch; the answer is read up to
// a few hundred bytes and for a bounded time, and only a first line that
// looks like a version is taken.
class UpdateMemory
{
public:
	static constexpr int _connect_timeout_ms = 400;
	static constexpr int _max_read_bytes = 256;
	static constexpr std::uint32_t _max_read_ms = 2000;

	UpdateMemory ();
	virtual ~UpdateMemory () = default;

	// "0.0.0" until a usable answer came.
	const juce::String &get_latest_version () const noexcept { return _latest_version; }
	bool is_update_available () const noexcept { return _update_available_flag; }

	// The installer link of the latest version.
	juce::String get_download_url () const;

	// The first line of a version file's text, trimmed; empty when it does
	// not look like a version (an error page, an empty answer).
	static juce::String extract_version (const juce::String &text);

private:
	juce::String _latest_version = "0.0.0";
	bool _update_available_flag = false;
};
