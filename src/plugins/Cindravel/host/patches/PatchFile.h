#pragma once

#include <juce_core/juce_core.h>

// Small in-place changes to patch files.
class PatchFile
{
public:
	// Stores the text as the document's "info" (added at the end when
	// absent; the other members keep their values and order) and rewrites
	// the whole file (LF line ends). false, and the file unchanged, when it
	// does not hold a JSON object or cannot be rewritten.
	static bool    write_patch_info (const juce::File &file, const juce::String &text);
};
