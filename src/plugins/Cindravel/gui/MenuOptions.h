#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace MenuOptions
{

// A menu at the pointer, drawn at the scale at which the component is shown
// (the editor window scales its whole design), so that it reads as the
// editor does.
inline juce::PopupMenu::Options at_pointer (juce::Component &comp)
{
	return juce::PopupMenu::Options ().withTargetComponent (&comp).withMousePosition ();
}

} // namespace MenuOptions
