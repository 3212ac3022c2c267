#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class DeleteSection;
class SaveSection;

// The overlay for finding, loading, saving, describing and deleting patch
// files, laid over the editor to the right of its left column; hidden until
// the patch selector shows it.
class PatchBrowser : public juce::Component
{
public:
	// Hears of a patch the browser loaded.
	class PatchSelectedListener
	{
	public:
		virtual ~PatchSelectedListener () = default;
		virtual void patch_selected (const juce::File &file) = 0;
	};

	PatchBrowser ();

	void set_save_section (SaveSection *section_ptr) noexcept { _save_section_ptr = section_ptr; }
	void set_delete_section (DeleteSection *section_ptr) noexcept { _delete_section_ptr = section_ptr; }
	void set_patch_selected_listener (PatchSelectedListener *listener_ptr) noexcept { _listener_ptr = listener_ptr; }

	SaveSection *get_save_section () const noexcept { return _save_section_ptr; }
	DeleteSection *get_delete_section () const noexcept { return _delete_section_ptr; }
	PatchSelectedListener *get_patch_selected_listener () const noexcept { return _listener_ptr; }

private:
	PatchSelectedListener *_listener_ptr = nullptr;
	SaveSection *_save_section_ptr = nullptr;
	DeleteSection *_delete_section_ptr = nullptr;
};
