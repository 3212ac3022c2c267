#pragma once

#include "gui/GuiPart.h"

#include <memory>

class GuiInterface;
class GuiSlider;
class ModulationSection;
class PluginEngine;

// The editor's top component: the root of the section tree. It holds the
// editor's selected control and its note-display switch, and the sections
// reach the global panel, the oscilloscope and the modulation section
// through it.
class CindraveGui : public GuiPart
{
public:
	CindraveGui (GuiInterface &gui, PluginEngine &engine);
	~CindraveGui () override;

	ModulationSection *get_modulation_section () const noexcept { return _mod_section_uptr.get (); }

	// The editor's selected control, or nullptr.
	GuiSlider *get_selected_slider () const noexcept;

	// Frequencies shown as note names.
	bool is_note_display () const noexcept { return _note_display_flag; }
	void set_note_display (bool flag);

	// The global panel shows the slider; its oscilloscope follows the id.
	// Nothing while the panel does not exist.
	void show_in_global_section (GuiSlider *slider_ptr, bool tempo_flag);
	void set_oscilloscope_param (int id);

	// A slider becomes the selected control; any other component only
	// becomes the modulation section's destination.
	void select_slider (juce::Component *comp_ptr);

	void set_patch_modified (bool flag);

	// Every section rebuilds what it shows from the engine.
	void refresh_sections ();

	void resized () override;

private:
	std::unique_ptr<ModulationSection> _mod_section_uptr;
	juce::Component::SafePointer<GuiSlider> _selected_slider_sptr;
	bool _note_display_flag = false;
};
