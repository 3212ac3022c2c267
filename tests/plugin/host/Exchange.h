#pragma once

#include <juce_core/juce_core.h>

namespace TestHost
{

// One side of the exchange between the builds of two platforms: a fresh
// instance of the plug-in under test takes a state (a patch file's text or a
// raw state chunk another build wrote), then writes its own state chunk to
// <out_base>.state and renders a fixed noise input to <out_base>.f32 (32-bit
// floats, little-endian, block by block, left then right). Returns the
// process exit code.
int run_exchange (const juce::File &patch_file, const juce::File &state_file, const juce::File &out_base);

} // namespace TestHost
