#pragma once

#include <juce_core/juce_core.h>

namespace TestHost
{

// Opens the editor of a fresh instance (the project's factory patches
// installed, the given "window_size", animations off) in a window on the
// screen, lets it draw, and saves what the screen shows of it as a PNG
// (ImageMagick's import). The error text says what failed.
bool save_editor_screenshot (float scale, const juce::File &png, juce::String &error);

} // namespace TestHost
