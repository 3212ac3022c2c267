#pragma once

#include "gui/GuiPart.h"
#include "gui/browser/PatchBrowser.h"

class SaveSection;

// The bar of the left column that names the current patch and opens the
// patch browser.
class PatchSelector
: public GuiPart
, public PatchBrowser::PatchSelectedListener
{
public:
	explicit PatchSelector (const ParamMap &param_map);

	// Registers the selector as the browser's listener.
	void set_patch_browser (PatchBrowser *browser_ptr);
	void set_save_section (SaveSection *section_ptr) noexcept { _save_section_ptr = section_ptr; }

	// The patch-modified mark; the caller repaints.
	void set_patch_modified (bool flag) noexcept { _modified_flag = flag; }
	bool is_patch_modified () const noexcept { return _modified_flag; }

	PatchBrowser *get_patch_browser () const noexcept { return _browser_ptr; }
	SaveSection *get_save_section () const noexcept { return _save_section_ptr; }

	// PatchBrowser::PatchSelectedListener
	void patch_selected (const juce::File &file) override;

private:
	PatchBrowser *_browser_ptr = nullptr;
	SaveSection *_save_section_ptr = nullptr;
	bool _modified_flag = false;
};
