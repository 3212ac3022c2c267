#pragma once

#include <juce_core/juce_core.h>

namespace TestHost
{

// Opens the editor of a fresh instance (the project's factory patches
// installed, the given "window_size", animations off) in a window on the
// screen, lets it draw, and saves what the screen shows of it as a PNG
// (ImageMagick's import). The error text says what failed.
bool save_editor_screenshot (float scale, const juce::File &png, juce::String &error);

// Opens the editor of a fresh instance as a user has it (animations as the
// settings' default) at the given "window_size", shows it for shown_s
// seconds, hides its window for hidden_s seconds and shows it again for
// shown_s seconds, with no audio running. The report gives the process's
// CPU time in each phase. Linux only (the process clock).
bool measure_editor_idle (float scale, double shown_s, double hidden_s, juce::String &report);

} // namespace TestHost
