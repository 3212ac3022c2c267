#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The dialog that asks before a patch file or a folder is deleted.
class DeleteSection : public juce::Component
{
public:
	DeleteSection ();
};
