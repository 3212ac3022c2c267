#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The dialog that saves the current sound as a patch file in a folder of
// the "User" bank.
class SaveSection : public juce::Component
{
public:
	SaveSection ();
};
