#include "gui/frame/CindraveGui.h"

#include "gui/controls/GuiSlider.h"
#include "gui/modulation/ModulationSection.h"
#include "host/GuiInterface.h"

#include "engine/PluginEngine.h"

CindraveGui::CindraveGui (GuiInterface &gui, PluginEngine &engine)
: GuiPart (engine.use_param_map (), "CindraveGui")
{
	_mod_section_uptr = std::make_unique<ModulationSection> (use_param_map ());
	add_part (*_mod_section_uptr, true);
	set_gui_interface (&gui);
}

CindraveGui::~CindraveGui ()
{
	_mod_section_uptr.reset ();
}

GuiSlider *CindraveGui::get_selected_slider () const noexcept
{
	return _selected_slider_sptr.getComponent ();
}

void CindraveGui::set_note_display (bool flag)
{
	_note_display_flag = flag;
}

void CindraveGui::show_in_global_section (GuiSlider *slider_ptr, bool tempo_flag)
{
	juce::ignoreUnused (slider_ptr, tempo_flag);
}

void CindraveGui::set_oscilloscope_param (int id)
{
	juce::ignoreUnused (id);
}

void CindraveGui::select_slider (juce::Component *comp_ptr)
{
	_mod_section_uptr->set_destination (comp_ptr);
	if (GuiSlider *prev_ptr = _selected_slider_sptr.getComponent ())
	{
		prev_ptr->repaint ();
	}
	if (auto *slider_ptr = dynamic_cast<GuiSlider *> (comp_ptr))
	{
		_selected_slider_sptr = slider_ptr;
	}
}

void CindraveGui::set_patch_modified (bool flag)
{
	juce::ignoreUnused (flag);
}

void CindraveGui::refresh_sections ()
{
	_mod_section_uptr->refresh_from_dsp ();
}

void CindraveGui::resized ()
{
	GuiPart::resized ();
}
