#include "gui/browser/PatchBrowser.h"

PatchBrowser::PatchBrowser ()
: juce::Component ("patch_browser")
{
}
