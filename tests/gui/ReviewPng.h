#pragma once

#include <juce_graphics/juce_graphics.h>

// Writes a picture for review as a PNG into the build folder, under name.
void write_png (const juce::Image &img, const juce::String &name);
