#include "gui/browser/SaveSection.h"

SaveSection::SaveSection ()
: juce::Component ("save_section")
{
}
