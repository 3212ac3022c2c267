/*
 * Builds the editor's whole frame and lays it out, and owns the OpenGL context that paints it. The
 * constructor makes every section, stacks the overlays, wires the patch selector to its browser,
 * save and delete panels, and starts the version check and the context. resized places them in
 * three fixed-width columns whose row heights follow the frame's height. Late answers from the
 * version check, the factory reset, the menu and the render thread come back through SafePointers,
 * so an answer that arrives after the frame is gone does nothing. The first context's renderer
 * decides, once per process, whether later frames get a context at all.
 */
#include "gui/frame/CindraveGui.h"

#include "gui/GuiLayout.h"
#include "gui/MenuOptions.h"
#include "gui/browser/DeleteSection.h"
#include "gui/browser/PatchBrowser.h"
#include "gui/browser/PatchSelector.h"
#include "gui/browser/SaveSection.h"
#include "gui/controls/GuiSlider.h"
#include "gui/frame/FactoryReset.h"
#include "gui/frame/VersionCheck.h"
#include "gui/macro/MacroSection.h"
#include "gui/macro/MacrosSection.h"
#include "gui/modulation/ModulationOverlay.h"
#include "gui/modulation/ModulationSection.h"
#include "gui/resources/Fonts.h"
#include "gui/resources/ResourceIds.h"
#include "gui/resources/ResourceTable.h"
#include "gui/sections/DSPSection.h"
#include "gui/sections/GlobalParam.h"
#include "gui/sections/GlobalSection.h"
#include "host/GuiInterface.h"
#include "host/UpdateMemory.h"
#include "host/WebLinks.h"
#include "host/platform/Platform.h"

#include "engine/PluginEngine.h"
#include "engine/desc/CindraveDesc.h"
#include "engine/desc/ParamIds.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>

namespace
{

// Shown in the version label and the settings menu, and passed along to the support link.
const juce::String _version = "1.0.0";

// The top-left panel, in the pixels of its 336 × 247 design.
constexpr int _panel_w = 336;
// The panel rectangles and positions below are placed against this panel size, so they keep their
// place in the panel as it scales.
constexpr int _panel_h = 247;
const juce::Rectangle<int> _patch_selector_rect{ 50, 76, 242, 47 };
constexpr int _link_button_y = 135;
// One side for the width and height of the forum, settings and help buttons; only their x
// positions differ.
constexpr int _button_side = 19;
constexpr int _forum_x = 273;
constexpr int _settings_x = 54;
constexpr int _help_x = 76;
const juce::Rectangle<int> _version_rect{ 100, 135, 64, 19 };
const juce::Rectangle<int> _update_rect{ 168, 134, 76, 21 };

// The frame's rows, in the pixels of its 930 × 550 design.
constexpr int _panel_row_h = 247;
constexpr int _macros_row_h = 302;
constexpr int _global_row_h = 165;

constexpr float _version_font_height = 14;

// How long the outcome of a factory reset stays under the patch name.
constexpr int _note_hold_ms = 10000;

// Under the plate, where a frame narrower than the design leaves none: the
// plate's graphite.
constexpr juce::uint32 _empty_colour = 0xff1c1e22;

// Every slider of the map whose parameter has an output in out_map.
GuiPart::SliderMap select_sliders (const GuiPart::SliderMap &slider_map, const PluginModule::OutputMap &out_map)
{
	// Each node is copied whole, so a selected parameter keeps every slider it has.
	GuiPart::SliderMap selected_map;
	for (const auto &node : slider_map)
	{
		if (out_map.find (node.first) != out_map.end ())
		{
			selected_map.insert (node);
		}
	}
	return selected_map;
}

void set_button_images (juce::ImageButton &button, int normal_index, int over_index, int down_index,
                        juce::Colour over_colour, juce::Colour down_colour)
{
	// The normal state has no overlay; the over and down states get the given colours over their
	// own pictures.
	button.setImages (false, true, true, ResourceTable::get_picture (normal_index), 1.0f, juce::Colour (0x00000000),
	                  ResourceTable::get_picture (over_index), 1.0f, over_colour,
	                  ResourceTable::get_picture (down_index), 1.0f, down_colour, 0.0f);
}

// The update button is ours to draw: an amber-outlined tab with its word,
// brighter under the pointer and darker when pressed, at twice its size.
juce::Image make_update_image (float brightness)
{
	// Drawn at twice the design size; the button rescales its images to its bounds, so the picture
	// has pixels to spare when the frame is drawn larger.
	constexpr int scale = 2;
	juce::Image img (juce::Image::ARGB, _update_rect.getWidth () * scale, _update_rect.getHeight () * scale, true);
	juce::Graphics g (img);
	// Inset by 1 so that the 2-pixel outline, centred on the rectangle's edge, stays inside the
	// image.
	const juce::Rectangle<float> area = img.getBounds ().toFloat ().reduced (1.0f);
	// The constructor makes three states from this: 1 for normal, 1.15 under the pointer and 0.85
	// pressed.
	const juce::Colour amber = juce::Colour (0xffecc24b).withMultipliedBrightness (brightness);
	g.setColour (juce::Colour (0xff2e3137));
	g.fillRoundedRectangle (area, 6.0f);
	g.setColour (amber);
	g.drawRoundedRectangle (area, 6.0f, 2.0f);
	// The 13-pixel text height is multiplied by the same scale, which gives 26 pixels in the
	// image.
	g.setFont (Fonts::get_instance ().get_font (4).withHeight (13.0f * float (scale)));
	g.drawText ("UPDATE", area, juce::Justification::centred, false);
	return img;
}

} // namespace

CindraveGui::CindraveGui (GuiInterface &gui, PluginEngine &engine)
: GuiPart (engine.use_param_map (), "CindraveGui")
{
	const ParamMap &param_map = use_param_map ();

	// The check can answer after the editor has closed; the SafePointer then turns the callback
	// into nothing and drops the answer.
	juce::Component::SafePointer<CindraveGui> self_sptr (this);
	_version_check_uptr = std::make_unique<VersionCheck> (
	    [self_sptr] (std::unique_ptr<UpdateMemory> memory_uptr)
	    {
		    if (CindraveGui *self_ptr = self_sptr.getComponent ())
		    {
			    self_ptr->version_checked (std::move (memory_uptr));
		    }
	    });

	// Set before attach_context: newOpenGLContextCreated copies it on the render thread to post
	// its findings back.
	_self_sptr = this;
	// Attached before any child exists. Where a software renderer was already met, this makes no
	// context and the framework paints the frame.
	attach_context ();

	_macros_section_uptr = std::make_unique<MacrosSection> (param_map);
	_dsp_section_uptr = std::make_unique<DSPSection> (param_map);
	_global_section_uptr = std::make_unique<GlobalSection> (gui, param_map);
	_global_param_uptr = std::make_unique<GlobalParam> (param_map);
	add_part (*_macros_section_uptr, true);
	add_part (*_dsp_section_uptr, true);
	add_part (*_global_section_uptr, true);
	add_part (*_global_param_uptr, true);
	// The top-left panel's part goes in front of its siblings without taking keyboard focus.
	_global_param_uptr->toFront (false);

	_macro_overlay_uptr = std::make_unique<MacroSection> (
	    param_map, engine.use_macro_output_map (), select_sliders (get_sliders (), engine.use_macro_sum_output_map ()),
	    engine.use_macro_sum_output_map ());
	add_part (*_macro_overlay_uptr, true);
	// The filter section goes below the macro overlay in the z-order.
	_dsp_section_uptr->toBehind (_macro_overlay_uptr.get ());

	_mod_overlay_uptr = std::make_unique<ModulationOverlay> (
	    param_map, engine.use_mod_source_map (), select_sliders (get_sliders (), engine.use_mod_output_map ()),
	    engine.use_mod_output_map (), engine.use_macro_sum_output_map ());
	add_part (*_mod_overlay_uptr, true);
	// These two calls leave the modulation overlay above both the filter section and the macro
	// overlay.
	_dsp_section_uptr->toBehind (_mod_overlay_uptr.get ());
	_macro_overlay_uptr->toBehind (_mod_overlay_uptr.get ());

	// The modulation section is given both overlays by reference, so they must be made first.
	_mod_section_uptr = std::make_unique<ModulationSection> (param_map, *_mod_overlay_uptr, *_macro_overlay_uptr);
	add_part (*_mod_section_uptr, true);

	_patch_selector_uptr = std::make_unique<PatchSelector> (param_map);
	_patch_browser_uptr = std::make_unique<PatchBrowser> ();
	_save_section_uptr = std::make_unique<SaveSection> ();
	_delete_section_uptr = std::make_unique<DeleteSection> ();
	// Only the selector starts visible; the browser, save and delete panels are added hidden, and
	// the selector and browser get pointers to them.
	addAndMakeVisible (*_patch_selector_uptr);
	addChildComponent (*_patch_browser_uptr);
	addChildComponent (*_save_section_uptr);
	addChildComponent (*_delete_section_uptr);
	_patch_selector_uptr->set_patch_browser (_patch_browser_uptr.get ());
	_patch_browser_uptr->set_save_section (_save_section_uptr.get ());
	_patch_selector_uptr->set_save_section (_save_section_uptr.get ());
	_patch_browser_uptr->set_delete_section (_delete_section_uptr.get ());
	// Needs the patch selector, so it comes after the selector is made; an empty problem shows no
	// note.
	show_settings_problem (gui.use_dsp_interface ().get_settings_problem ());

	set_gui_interface (&gui);
	// Nothing runs before the editor window says its window is shown: the
	// pages and the level meters started their timers when built.
	GuiPart::set_animation_enabled (false);
	// The base's setters are called directly because the override of set_window_shown would return
	// at once, _window_shown_flag being already false, and pass nothing on.
	GuiPart::set_window_shown (false);

	_version_label.setFont (Fonts::get_instance ().get_font (0).withHeight (_version_font_height));
	_version_label.setJustificationType (juce::Justification::centredLeft);
	_version_label.setColour (juce::Label::textColourId, juce::Colour (0xffffffff));
	_version_label.setEditable (false, false, false);
	_version_label.setText ("v " + _version, juce::dontSendNotification);
	addAndMakeVisible (_version_label);

	// The cutoff knob's own select, then the selection again.
	const auto cutoff_it = get_sliders ().find (ParamIds::dsp_id (CindraveDesc::Param_CUTOFF));
	// The cutoff parameter may have no slider or an empty list; then nothing starts selected.
	if (cutoff_it != get_sliders ().end () && ! cutoff_it->second.empty ())
	{
		GuiSlider *cutoff_ptr = cutoff_it->second.front ();
		cutoff_ptr->select ();
		// Besides recording the selection, this points the modulation section at the slider and
		// lays out the overlays' meters again.
		select_slider (cutoff_ptr);
	}

	// The update button gets its listener and images now, but only version_checked makes it
	// visible.
	_update_button.addListener (this);
	// Every overlay is transparent because the three brightnesses are drawn into the pictures
	// themselves.
	_update_button.setImages (false, true, true, make_update_image (1.0f), 1.0f, juce::Colour (0x00000000),
	                          make_update_image (1.15f), 1.0f, juce::Colour (0x00000000), make_update_image (0.85f),
	                          1.0f, juce::Colour (0x00000000), 0.0f);
	set_button_images (_settings_button, ResourceIds::_settings_normal, ResourceIds::_settings_over,
	                   ResourceIds::_settings_down, juce::Colour (0x00000000), juce::Colour (0x00000000));
	set_button_images (_help_button, ResourceIds::_help_normal, ResourceIds::_help_over, ResourceIds::_help_down,
	                   juce::Colour (0x00000000), juce::Colour (0x00000000));
	// One picture serves every state; only the overlay colours of over and down differ from
	// normal.
	set_button_images (_forum_button, ResourceIds::_forum, ResourceIds::_forum, ResourceIds::_forum,
	                   juce::Colour (0xff000000), juce::Colour (0xff000000));
	// The update button is left out here because it stays hidden until a newer version is
	// reported.
	for (juce::ImageButton *button_ptr : { &_settings_button, &_help_button, &_forum_button })
	{
		addAndMakeVisible (*button_ptr);
		button_ptr->addListener (this);
	}
}

CindraveGui::~CindraveGui ()
{
	// The context is let go first, so the render thread stops calling this renderer before any
	// member it touches is destroyed.
	_opengl_context.detach ();
	_opengl_context.setRenderer (nullptr);

	// The update button has a listener even when it was never shown, so it is removed with the
	// others.
	for (juce::ImageButton *button_ptr : { &_settings_button, &_help_button, &_forum_button, &_update_button })
	{
		button_ptr->removeListener (this);
	}
	// The factory reset and the version check, which each run a thread of their own, are released
	// first; the sections follow in this explicit order rather than the reverse of their
	// declaration.
	_factory_reset_uptr.reset ();
	_version_check_uptr.reset ();
	_update_memory_uptr.reset ();
	_mod_overlay_uptr.reset ();
	_macro_overlay_uptr.reset ();
	_mod_section_uptr.reset ();
	_global_section_uptr.reset ();
	_global_param_uptr.reset ();
	_macros_section_uptr.reset ();
	_patch_browser_uptr.reset ();
	_patch_selector_uptr.reset ();
	_save_section_uptr.reset ();
	_delete_section_uptr.reset ();
	_dsp_section_uptr.reset ();
}

GuiSlider *CindraveGui::get_selected_slider () const noexcept
{
	// Also nullptr once the selected slider has been deleted, since the SafePointer clears itself.
	return _selected_slider_sptr.getComponent ();
}

void CindraveGui::set_note_display (bool flag)
{
	_note_display_flag = flag;
}

void CindraveGui::show_in_global_section (GuiSlider *slider_ptr, bool tempo_flag)
{
	if (_global_section_uptr != nullptr)
	{
		_global_section_uptr->show_slider (slider_ptr, tempo_flag);
	}
}

void CindraveGui::set_oscilloscope_param (int id)
{
	if (_global_section_uptr != nullptr)
	{
		_global_section_uptr->set_oscilloscope_param (id);
	}
}

void CindraveGui::select_slider (juce::Component *comp_ptr)
{
	if (_mod_overlay_uptr != nullptr)
	{
		_mod_overlay_uptr->update_meter_layout ();
	}
	if (_macro_overlay_uptr != nullptr)
	{
		_macro_overlay_uptr->update_meter_layout ();
	}
	if (_mod_section_uptr != nullptr)
	{
		_mod_section_uptr->set_destination (comp_ptr);
	}
	// The previously selected slider is repainted, since the selection is moving away from it.
	if (GuiSlider *prev_ptr = _selected_slider_sptr.getComponent ())
	{
		prev_ptr->repaint ();
	}
	// A component that is not a GuiSlider leaves the stored selection as it was, even though the
	// previous slider was repainted above.
	if (auto *slider_ptr = dynamic_cast<GuiSlider *> (comp_ptr))
	{
		_selected_slider_sptr = slider_ptr;
	}
}

void CindraveGui::set_patch_modified (bool flag)
{
	if (_patch_selector_uptr != nullptr)
	{
		_patch_selector_uptr->set_patch_modified (flag);
		// Repainted at once so the mark shows without waiting for another change.
		_patch_selector_uptr->repaint ();
	}
}

// Precondition: all four parts exist, as they do from the constructor until the destructor, since
// nothing here checks for null.
void CindraveGui::refresh_sections ()
{
	_mod_overlay_uptr->refresh_from_dsp ();
	_macro_overlay_uptr->refresh_from_dsp ();
	_mod_section_uptr->refresh_from_dsp ();
	_dsp_section_uptr->refresh_from_dsp ();
}

void CindraveGui::refresh_from_dsp ()
{
	// A second pass would hand every connection to the audio thread again.
	refresh_sections ();
	// The four parts refreshed just above are skipped by pointer; every other part in get_parts is
	// refreshed once.
	const GuiPart *done_arr[] = { _mod_overlay_uptr.get (), _macro_overlay_uptr.get (), _mod_section_uptr.get (),
		                          _dsp_section_uptr.get () };
	for (const auto &node : get_parts ())
	{
		if (std::find (std::begin (done_arr), std::end (done_arr), node.second) == std::end (done_arr))
		{
			node.second->refresh_from_dsp ();
		}
	}
}

juce::PopupMenu CindraveGui::build_settings_menu () const
{
	juce::PopupMenu menu;
	// The version item is a disabled label. The ids start at 1, so the 0 of a dismissed menu
	// matches no item.
	menu.addItem (Settings_VERSION, "Version " + _version, false, false);
	menu.addSeparator ();
	menu.addItem (Settings_FREQ_NOTE, "Freq/Note", true, false);
	menu.addSeparator ();
	// Greyed out while a reset runs, so the menu cannot start a second one.
	menu.addItem (Settings_RESET_FACTORY, "Reset Factory Presets ", ! is_factory_reset_running (), false);
	menu.addSeparator ();
	menu.addItem (Settings_SUPPORT, "Support", true, false);
	return menu;
}

void CindraveGui::handle_settings_menu (int result)
{
	switch (result)
	{
	case Settings_FREQ_NOTE:
		// Toggles between showing frequencies and showing note names.
		set_note_display (! _note_display_flag);
		break;
	case Settings_RESET_FACTORY:
		start_factory_reset ();
		break;
	case Settings_SUPPORT:
		// The same support page as the forum button, with the version passed along.
		Platform::open_link (WebLinks::get_support_url (_version));
		break;
	default:
		break;
	}
}

bool CindraveGui::is_factory_reset_running () const noexcept
{
	// false before any reset was started, and also after one has finished while its object is
	// still kept.
	return _factory_reset_uptr != nullptr && _factory_reset_uptr->is_running ();
}

// Without patches at the source the user's bank stays as it is. The wait for
// another instance's installation can be long: the editor goes on meanwhile.
void CindraveGui::start_factory_reset ()
{
	// A request made while a reset runs is ignored.
	if (is_factory_reset_running ())
	{
		return;
	}
	// A finished earlier reset is released before the new one is made.
	_factory_reset_uptr.reset ();
	// The running text has no hold time given, unlike the outcome shown later.
	_patch_selector_uptr->show_note (juce::String::fromUTF8 (FactoryReset::_running_text));
	juce::Component::SafePointer<CindraveGui> self_sptr (this);
	_factory_reset_uptr = std::make_unique<FactoryReset> (
	    [self_sptr] (FactoryReset::Outcome outcome)
	    {
		    // When the editor has closed before the outcome arrives, nothing is shown or
		    // refreshed.
		    if (CindraveGui *self_ptr = self_sptr.getComponent ())
		    {
			    // The outcome stays for _note_hold_ms, which is 10 seconds, and the browser then
			    // rereads its folders and patches, since the reset may have changed them.
			    self_ptr->_patch_selector_uptr->show_note (
			        juce::String::fromUTF8 (FactoryReset::get_outcome_text (outcome)), _note_hold_ms);
			    self_ptr->_patch_browser_uptr->refresh_folders ();
			    self_ptr->_patch_browser_uptr->refresh_patches ();
		    }
	    });
}

void CindraveGui::show_settings_problem (const juce::String &brief)
{
	// An empty brief passes an empty standing note.
	_patch_selector_uptr->set_standing_note (brief.isEmpty () ? juce::String ()
	                                                          : "Settings cannot be saved: " + brief + ".");
}

const UpdateMemory *CindraveGui::get_update_memory () const noexcept
{
	// nullptr until version_checked runs, and also after a check that gave no answer.
	return _update_memory_uptr.get ();
}

// The plate covers the frame, stretched to it (its proportions differ from
// the design's by a pixel). The editor window scales the whole frame.
void CindraveGui::paint (juce::Graphics &g)
{
	const int w = getWidth ();
	const int h = getHeight ();
	// Counted before the early return, so paints without the plate are counted too.
	_nbr_paints.fetch_add (1);
	// This fill shows wherever the plate is not drawn: when the picture is missing or the frame
	// has no area.
	g.fillAll (juce::Colour (_empty_colour));
	// Fetched from the resource table on every paint and kept in _background.
	_background = ResourceTable::get_picture (ResourceIds::_editor_background);
	if (! _background.isValid () || w <= 0 || h <= 0)
	{
		return;
	}
	// The whole picture is stretched to the frame, ignoring its aspect ratio.
	g.drawImage (_background, 0, 0, w, h, 0, 0, _background.getWidth (), _background.getHeight ());
}

void CindraveGui::resized ()
{
	const int x = 0;
	const int w = getWidth ();
	const int h = getHeight ();

	// Column widths stay at their design sizes and are only clipped on a narrower frame. Example:
	// at width 500 the left column gets 336, the middle min (255, 164) = 164 and the right min
	// (336, 0) = 0.
	const int left_w = std::min (_left_w, w);
	const int middle_w = std::min (_middle_w, w - left_w);
	const int right_w = std::min (_right_w, w - left_w - middle_w);
	// Heights, unlike widths, scale with the frame's height against the 550-pixel design.
	const int panel_h = GuiLayout::scale (h, _panel_row_h, _design_h);

	_global_param_uptr->setBounds (x, 0, left_w, panel_h);
	_patch_selector_uptr->setBounds (GuiLayout::place (_patch_selector_rect, _panel_w, _panel_h, left_w, panel_h));

	// The link buttons are scaled within the panel's own 336 × 247 design: their x and width
	// follow left_w, their y and height follow panel_h.
	const int button_y = GuiLayout::scale (panel_h, _link_button_y, _panel_h);
	const int button_w = GuiLayout::scale (left_w, _button_side, _panel_w);
	const int button_h = GuiLayout::scale (panel_h, _button_side, _panel_h);
	_forum_button.setBounds (GuiLayout::scale (left_w, _forum_x, _panel_w), button_y, button_w, button_h);
	_settings_button.setBounds (GuiLayout::scale (left_w, _settings_x, _panel_w), button_y, button_w, button_h);
	_help_button.setBounds (GuiLayout::scale (left_w, _help_x, _panel_w), button_y, button_w, button_h);
	_version_label.setBounds (GuiLayout::place (_version_rect, _panel_w, _panel_h, left_w, panel_h));
	_update_button.setBounds (GuiLayout::place (_update_rect, _panel_w, _panel_h, left_w, panel_h));

	_macros_section_uptr->setBounds (x, panel_h, left_w, GuiLayout::scale (h, _macros_row_h, _design_h));

	// Equal to left_w, so the browser, save and delete panels cover everything right of the left
	// column at full height.
	const int overlay_x = std::min (_left_w, w);
	for (juce::Component *comp_ptr : { static_cast<juce::Component *> (_patch_browser_uptr.get ()),
	                                   static_cast<juce::Component *> (_save_section_uptr.get ()),
	                                   static_cast<juce::Component *> (_delete_section_uptr.get ()) })
	{
		comp_ptr->setBounds (x + overlay_x, 0, w - overlay_x, h);
	}

	_dsp_section_uptr->setBounds (x + left_w, 0, middle_w, h);
	const int global_h = GuiLayout::scale (h, _global_row_h, _design_h);
	// The right column has the global section on top and the modulation section starting at
	// global_h.
	_global_section_uptr->setBounds (x + left_w + middle_w, 0, right_w, global_h);
	_mod_section_uptr->setBounds (x + left_w + middle_w, global_h, right_w, h);

	// The base lays out only after the children have their bounds.
	GuiPart::resized ();

	// The overlays' meters follow the sliders' new places, so they are laid out last.
	_mod_overlay_uptr->update_meter_layout ();
	_macro_overlay_uptr->update_meter_layout ();
}

void CindraveGui::paint_background (juce::Graphics &g)
{
	GuiPart::paint_background (g);
}

void CindraveGui::set_animation_enabled (bool flag)
{
	// The switch is stored even while the window is hidden; apply_animation passes on only the
	// combination.
	_animation_flag = flag;
	apply_animation ();
}

void CindraveGui::set_window_shown (bool flag)
{
	// An unchanged value returns early, so the sections are not told twice.
	if (flag == _window_shown_flag)
	{
		return;
	}
	_window_shown_flag = flag;
	apply_animation ();
	GuiPart::set_window_shown (flag);
}

void CindraveGui::apply_animation ()
{
	// Sections animate only while the switch is on and the window is shown; either one off stops
	// them.
	GuiPart::set_animation_enabled (is_animating ());
}

namespace
{

// A software renderer met in this process: later editors make no context,
// or, where the test switch keeps it, one without multisampling.
std::atomic<bool> _software_renderer_flag{ false };

constexpr int _nbr_samples_asked = 8;

} // namespace

bool CindraveGui::is_software_renderer_known () noexcept
{
	// Shared by every editor in the process. It is set once a context reports a software renderer,
	// and nothing here clears it.
	return _software_renderer_flag.load ();
}

bool CindraveGui::is_software_renderer (const juce::String &renderer_name)
{
	// Mesa's (llvmpipe, softpipe, the older swrast) and Windows' own.
	for (const char *name_0 : { "llvmpipe", "softpipe", "swrast", "software rasterizer", "gdi generic" })
	{
		// A case-insensitive substring match, so any longer name that contains one of these counts
		// too.
		if (renderer_name.containsIgnoreCase (name_0))
		{
			return true;
		}
	}
	// An empty name, which a missing renderer string gives, does not count as a software renderer.
	return false;
}

bool CindraveGui::is_opengl_kept_on_software () noexcept
{
	// Evaluated once, on the first call; later changes to the environment are not seen.
	static const bool kept_flag = []
	{
		const char *val_0 = std::getenv ("CINDRAVEL_OPENGL_ON_SOFTWARE");
		// Only the exact value 1 turns it on; any other value, or none, leaves it off.
		return val_0 != nullptr && std::strcmp (val_0, "1") == 0;
	}();
	return kept_flag;
}

void CindraveGui::attach_context ()
{
	const bool software_flag = is_software_renderer_known ();
	// When a software renderer is already known and the test switch is off, no context is made and
	// the framework's renderer paints this frame.
	if (software_flag && ! is_opengl_kept_on_software ())
	{
		return;
	}
	// Eight samples first, where they are cheap; where the system offers
	// none, the framework makes the context without.
	juce::OpenGLPixelFormat pixel_format (8, 8, 16, 0);
	// The format is 8 bits per colour component, 8 bits of alpha, a 16-bit depth buffer and no
	// stencil.
	pixel_format.multisamplingLevel = software_flag ? 0 : _nbr_samples_asked;
	_opengl_context.setPixelFormat (pixel_format);
	_opengl_context.setMultisamplingEnabled (! software_flag);
	// Frames are rendered only when a repaint is asked for.
	_opengl_context.setContinuousRepainting (false);
	// Set before attaching, so the first context already calls newOpenGLContextCreated here.
	_opengl_context.setRenderer (this);
	_opengl_context.attachTo (*this);
}

// Runs on the render thread: it only stores atomics and reads GL state, then posts the renderer's
// name to the message thread.
void CindraveGui::newOpenGLContextCreated ()
{
	using namespace juce::gl;
	GLint nbr_samples = 0;
	glGetIntegerv (GL_SAMPLES, &nbr_samples);
	// Kept at 1 or more, so a context without multisampling counts as one sample.
	_nbr_samples.store (std::max (int (nbr_samples), 1));
	const auto *renderer_0 = reinterpret_cast<const char *> (glGetString (GL_RENDERER));
	// A null renderer string becomes an empty name, which is_software_renderer does not count as
	// software.
	const juce::String renderer_name = (renderer_0 != nullptr) ? juce::String (renderer_0) : juce::String ();
	// Copied from the member made on the message thread; the lambda checks it there before any
	// use.
	juce::Component::SafePointer<CindraveGui> self_sptr = _self_sptr;
	juce::MessageManager::callAsync (
	    [self_sptr, renderer_name] ()
	    {
		    if (CindraveGui *self_ptr = self_sptr.getComponent ())
		    {
			    self_ptr->context_made (renderer_name);
		    }
	    });
}

void CindraveGui::renderOpenGL ()
{
	// Only counted; the frame itself is drawn by the component painting that the context performs.
	_nbr_frames.fetch_add (1);
}

void CindraveGui::context_made (const juce::String &renderer_name)
{
	// Kept for every renderer, hardware or software.
	_renderer_name = renderer_name;
	if (! is_software_renderer (renderer_name))
	{
		return;
	}
	// From now on, every new editor in this process skips the context unless the test switch keeps
	// it.
	_software_renderer_flag.store (true);
	if (is_opengl_kept_on_software ())
	{
		// Multisampling a software renderer costs whole cores: the context
		// asked for it before its renderer was known is made again without.
		if (_nbr_samples.load () > 1)
		{
			// The remade context calls back here as well; the > 1 test keeps that call from
			// detaching again once it reports a single sample.
			_opengl_context.detach ();
			// Reset to 0 until the remade context stores its own count.
			_nbr_samples.store (0);
			// attach_context now sees the software flag and asks for no multisampling.
			attach_context ();
		}
		return;
	}
	// A software renderer redraws the whole window for every frame, at
	// several times the cost of the framework's renderer, which redraws only
	// what changed: once per process, the context is let go.
	_opengl_context.detach ();
	// The framework's renderer draws the frame from here on.
	repaint ();
}

void CindraveGui::buttonClicked (juce::Button *button_ptr)
{
	if (button_ptr == &_forum_button)
	{
		// The same support page as the settings menu's Support item.
		Platform::open_link (WebLinks::get_support_url (_version));
	}
	else if (button_ptr == &_help_button)
	{
		Platform::open_link (WebLinks::get_manual_url ());
	}
	else if (button_ptr == &_update_button)
	{
		// Nothing opens until the version check has answered.
		if (_update_memory_uptr != nullptr)
		{
			Platform::open_link (_update_memory_uptr->get_download_url ());
		}
	}
	else if (button_ptr == &_settings_button)
	{
		show_settings_menu ();
	}
	// Every click, whether it is one of these buttons or not, also reaches the base.
	GuiPart::buttonClicked (button_ptr);
}

void CindraveGui::version_checked (std::unique_ptr<UpdateMemory> memory_uptr)
{
	// The answer is kept even when it offers no update, so get_update_memory can report it.
	_update_memory_uptr = std::move (memory_uptr);
	if (_update_memory_uptr != nullptr && _update_memory_uptr->is_update_available ())
	{
		// Shown only for a newer version; resized has already given the button its bounds.
		addAndMakeVisible (_update_button);
	}
}

void CindraveGui::show_settings_menu ()
{
	juce::Component::SafePointer<CindraveGui> self_sptr (this);
	// The menu is asynchronous, so the frame can close while it is open; the choice is then
	// dropped.
	build_settings_menu ().showMenuAsync (MenuOptions::at_pointer (*this),
	                                      [self_sptr] (int result)
	                                      {
		                                      if (CindraveGui *self_ptr = self_sptr.getComponent ())
		                                      {
			                                      self_ptr->handle_settings_menu (result);
		                                      }
	                                      });
}
