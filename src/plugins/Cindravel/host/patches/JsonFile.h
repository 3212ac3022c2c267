#pragma once

#include <juce_core/juce_core.h>

// Reading and rewriting the small JSON files of the patch tree and the
// settings. Files from outside are capped in size and nesting before they are
// parsed; rewrites go through a temporary file renamed over the old one, so
// a failed write leaves the old content in place.
class JsonFile
{
public:
	static constexpr juce::int64
	               _max_file_size = 4 * 1024 * 1024;
	static constexpr int
	               _max_depth     = 64;

	// A JSON object. The framework's isObject () is also true for arrays.
	static bool    is_object (const juce::var &json) noexcept
	               { return json.getDynamicObject () != nullptr; }

	// true when the file was read and its text parsed as JSON (of any type).
	static bool    read (const juce::File &file, juce::var &result);

	// true when the text parsed as JSON (of any type).
	static bool    parse (const juce::String &text, juce::var &result);

	// Multi-line JSON text with the given line end.
	static juce::String
	               to_text (const juce::var &json, const char *line_end);

	// Replaces the whole file (created with its folders when missing) by the
	// text, as UTF-8 without a byte-order mark.
	static bool    write_text (const juce::File &file, const juce::String &text);
};
