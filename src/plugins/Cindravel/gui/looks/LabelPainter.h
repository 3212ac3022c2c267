#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The side panels' label drawing: the text always centred and word-wrapped,
// free to spill above and below a label too short for it; the label's own
// justification and border are not used and a disabled label is not
// dimmed. A 1-pixel outline in the label's outline colour.
class LabelPainter
{
public:
	static void draw (juce::Graphics &g, juce::Label &label, juce::LookAndFeel &look);
};
