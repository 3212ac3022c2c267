#include "gui/browser/PatchSelector.h"

PatchSelector::PatchSelector (const ParamMap &param_map)
: GuiPart (param_map, "patch_selector")
{
}

void PatchSelector::set_patch_browser (PatchBrowser *browser_ptr)
{
	_browser_ptr = browser_ptr;
	if (_browser_ptr != nullptr)
	{
		_browser_ptr->set_patch_selected_listener (this);
	}
	repaint ();
}

void PatchSelector::patch_selected (const juce::File &file)
{
	juce::ignoreUnused (file);
	repaint ();
}
