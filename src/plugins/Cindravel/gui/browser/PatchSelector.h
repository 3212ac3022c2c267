#pragma once

#include "gui/GuiPart.h"
#include "gui/browser/BrowserLookAndFeel.h"
#include "gui/browser/PatchBrowser.h"

class SaveSection;

// The bar of the left column that names the current patch (with "*" while
// it is modified, "Default" while it has no name) and opens the patch
// browser: a click on the bar shows or hides it, the arrows load the
// previous or next patch of the browser's list as it is filled (also while
// it is hidden), and the save button saves through the browser.
class PatchSelector
: public GuiPart
, public PatchBrowser::PatchSelectedListener
, private juce::Timer
{
public:
	static constexpr int _design_w = 242;
	static constexpr int _design_h = 47;

	explicit PatchSelector (const ParamMap &param_map);
	~PatchSelector () override;

	// Registers the selector as the browser's listener.
	void set_patch_browser (PatchBrowser *browser_ptr);
	void set_save_section (SaveSection *section_ptr) noexcept { _save_section_ptr = section_ptr; }

	// The patch-modified mark; the caller repaints.
	void set_patch_modified (bool flag) noexcept { _modified_flag = flag; }
	bool is_patch_modified () const noexcept { return _modified_flag; }

	PatchBrowser *get_patch_browser () const noexcept { return _browser_ptr; }
	SaveSection *get_save_section () const noexcept { return _save_section_ptr; }

	// The text the bar shows now, and the one it showed at its last paint.
	juce::String make_text ();
	const juce::String &get_shown_text () const noexcept { return _shown_text; }

	juce::ImageButton &use_prev_button () noexcept { return _prev_button; }
	juce::ImageButton &use_next_button () noexcept { return _next_button; }
	juce::ImageButton &use_browse_button () noexcept { return _browse_button; }

	// The part of the bar the name is centred in.
	int get_text_band () const noexcept;

	// A short line under the name, left of the save button, for what the
	// user asked of the patch tree elsewhere (a factory reset). It goes after
	// hold_ms, or stays until the next note when hold_ms is 0; an empty text
	// clears it.
	void show_note (const juce::String &text, int hold_ms = 0);
	// What the line says while no note shows (a lasting state, such as
	// settings that cannot be saved); an empty text clears it.
	void set_standing_note (const juce::String &text);
	// The line as it shows now.
	const juce::String &get_note () const noexcept { return _note.isNotEmpty () ? _note : _standing_note; }
	juce::Rectangle<int> get_note_area () const noexcept;

	// PatchBrowser::PatchSelectedListener
	void patch_selected (const juce::File &file) override;

	// GuiPart
	void paint (juce::Graphics &g) override;
	void resized () override;
	void mouseUp (const juce::MouseEvent &e) override;
	void buttonClicked (juce::Button *button_ptr) override;

private:
	// Takes a held note away.
	void timerCallback () override;

	// One look for every selector while any exists.
	juce::SharedResourcePointer<BrowserLookAndFeel> _look;
	juce::ImageButton _prev_button{ "prev_patch" };
	juce::ImageButton _next_button{ "next_patch" };
	juce::ImageButton _browse_button{ "browse" };
	PatchBrowser *_browser_ptr = nullptr;
	SaveSection *_save_section_ptr = nullptr;
	bool _modified_flag = false;
	juce::String _shown_text;
	juce::String _note;
	juce::String _standing_note;
};
