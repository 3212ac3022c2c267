#pragma once

#include <juce_core/juce_core.h>

// A file-name pattern in which "*" stands for any run of characters and "?"
// for any one character; every other character, "," and ";" included, is
// itself. Letter case is ignored. The framework's own file search would
// split a pattern at "," and ";", so a search text is matched here instead.
class FileNamePattern
{
public:
	explicit FileNamePattern (const juce::String &pattern);

	bool matches (const juce::String &name) const;

private:
	juce::Array<juce::juce_wchar> _char_arr;
};
