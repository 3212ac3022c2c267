#include "gui/browser/DeleteSection.h"

DeleteSection::DeleteSection ()
: juce::Component ("delete_section")
{
}
