#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// The editor tests never touch the network nor start a browser: the version
// check answers nothing unless a test sets a fetcher of its own, and opened
// links are recorded here.
std::vector<juce::String> &opened_links ();
