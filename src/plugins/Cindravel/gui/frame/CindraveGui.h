#pragma once

#include "gui/GuiPart.h"

#include <juce_opengl/juce_opengl.h>

#include <atomic>
#include <memory>

class DeleteSection;
class DSPSection;
class FactoryReset;
class GlobalParam;
class GlobalSection;
class GuiInterface;
class GuiSlider;
class MacroSection;
class MacrosSection;
class ModulationOverlay;
class ModulationSection;
class PatchBrowser;
class PatchSelector;
class PluginEngine;
class SaveSection;
class UpdateMemory;
class VersionCheck;

// The editor's top component: the root of the section tree, laid out in
// three columns over the background plate, and the renderer of the editor's
// OpenGL context. It holds the editor's selected control and its
// note-display switch, the settings menu and the buttons of the top-left
// panel, and passes the animation switch to every section.
//
// The context renders when something asks for a repaint, not continuously:
// the animations ask at their rates while the switch is on and the window is
// shown. Where the system's OpenGL is a software renderer, the editor is
// painted by the framework's own renderer instead, which redraws only what
// changed where OpenGL redraws the whole window for each frame: the first
// context in a process tells, and is let go; later editors make none. The
// tests, which have no graphics card, can keep it (see
// is_opengl_kept_on_software).
//
// The version check runs on a thread of its own; the "update" button is
// added when its answer, a newer version, arrives on the message thread.
class CindraveGui
: public GuiPart
, public juce::OpenGLRenderer
{
public:
	static constexpr int _design_w = 930;
	static constexpr int _design_h = 550;
	static constexpr int _left_w = 336;
	static constexpr int _middle_w = 255;
	static constexpr int _right_w = 336;

	enum SettingsItem
	{
		Settings_VERSION = 1,
		Settings_FREQ_NOTE,
		Settings_RESET_FACTORY,
		Settings_SUPPORT
	};

	CindraveGui (GuiInterface &gui, PluginEngine &engine);
	~CindraveGui () override;

	ModulationSection *get_modulation_section () const noexcept { return _mod_section_uptr.get (); }

	// The editor's selected control, or nullptr.
	GuiSlider *get_selected_slider () const noexcept;

	// Frequencies shown and typed as note names.
	bool is_note_display () const noexcept { return _note_display_flag; }
	void set_note_display (bool flag);

	// The global panel shows the slider; its oscilloscope follows the id.
	// Nothing while the panel does not exist.
	void show_in_global_section (GuiSlider *slider_ptr, bool tempo_flag);
	void set_oscilloscope_param (int id);

	// A slider becomes the selected control; any other component only
	// becomes the modulation section's destination.
	void select_slider (juce::Component *comp_ptr);

	// The patch selector's modified mark.
	void set_patch_modified (bool flag);

	// The overlays, the modulation section and the filter section rebuild
	// what they show from the engine.
	void refresh_sections ();

	// The settings menu: its items, and what a chosen item does (0, the menu
	// dismissed, does nothing).
	juce::PopupMenu build_settings_menu () const;
	void handle_settings_menu (int result);

	// "Reset Factory Presets " runs on a thread of its own; its outcome shows
	// under the patch name. Message thread.
	bool is_factory_reset_running () const noexcept;

	// Under the patch name, while no other note shows: that the settings
	// cannot be saved, and why (brief; empty says nothing). The frame shows
	// the engine side's word when it is built.
	void show_settings_problem (const juce::String &brief);

	// The version check's answer, once it came (nullptr before).
	const UpdateMemory *get_update_memory () const noexcept;

	// The animation switch, and whether the animations run: the switch on
	// and the window shown.
	bool is_animation_enabled () const noexcept { return _animation_flag; }
	bool is_animating () const noexcept { return _animation_flag && _window_shown_flag; }

	// Whether the editor's window can be seen (the editor window watches it;
	// false until it says so). While it cannot, nothing runs: no animation,
	// no timer of any section.
	void set_window_shown (bool flag) override;
	bool is_window_shown () const noexcept { return _window_shown_flag; }

	// How many times the frame was drawn (by the context or by the
	// framework's renderer), how many frames the context rendered, and the
	// context's renderer's name (empty before a context was made).
	int get_nbr_paints () const noexcept { return _nbr_paints.load (); }
	int get_nbr_frames () const noexcept { return _nbr_frames.load (); }
	const juce::String &get_renderer_name () const noexcept { return _renderer_name; }

	// Whether a software OpenGL renderer was met in this process.
	static bool is_software_renderer_known () noexcept;
	// Names the system's software renderers give themselves.
	static bool is_software_renderer (const juce::String &renderer_name);
	// A test switch, read once per process: CINDRAVEL_OPENGL_ON_SOFTWARE=1 in
	// the environment keeps the context on a software renderer (without
	// multisampling), so that machines without a graphics card run the path
	// that one takes. Users never need it.
	static bool is_opengl_kept_on_software () noexcept;

	DSPSection &use_dsp_section () const noexcept { return *_dsp_section_uptr; }
	GlobalSection &use_global_section () const noexcept { return *_global_section_uptr; }
	GlobalParam &use_global_param () const noexcept { return *_global_param_uptr; }
	MacrosSection &use_macros_section () const noexcept { return *_macros_section_uptr; }
	ModulationOverlay &use_modulation_overlay () const noexcept { return *_mod_overlay_uptr; }
	MacroSection &use_macro_overlay () const noexcept { return *_macro_overlay_uptr; }
	PatchSelector &use_patch_selector () const noexcept { return *_patch_selector_uptr; }
	PatchBrowser &use_patch_browser () const noexcept { return *_patch_browser_uptr; }
	SaveSection &use_save_section () const noexcept { return *_save_section_uptr; }
	DeleteSection &use_delete_section () const noexcept { return *_delete_section_uptr; }
	juce::Label &use_version_label () noexcept { return _version_label; }
	juce::ImageButton &use_forum_button () noexcept { return _forum_button; }
	juce::ImageButton &use_settings_button () noexcept { return _settings_button; }
	juce::ImageButton &use_update_button () noexcept { return _update_button; }
	juce::ImageButton &use_help_button () noexcept { return _help_button; }
	juce::OpenGLContext &use_opengl_context () noexcept { return _opengl_context; }

	// GuiPart
	void paint (juce::Graphics &g) override;
	void resized () override;
	void paint_background (juce::Graphics &g) override;
	void set_animation_enabled (bool flag) override;
	// refresh_sections, then every other section: each once.
	void refresh_from_dsp () override;
	void buttonClicked (juce::Button *button_ptr) override;

	// juce::OpenGLRenderer: the editor is drawn by the context's component
	// painting; the first only tells what the context is, the second counts
	// the frames.
	void newOpenGLContextCreated () override;
	void renderOpenGL () override;
	void openGLContextClosing () override {}

private:
	// The answer of the version check, on the message thread.
	void version_checked (std::unique_ptr<UpdateMemory> memory_uptr);
	void show_settings_menu ();
	void start_factory_reset ();

	// Sets the context up and attaches it: multisampled, unless a software
	// renderer is known, where the context is made only when the test switch
	// keeps it.
	void attach_context ();
	// The sections' timers follow the switch and the window.
	void apply_animation ();
	// On the message thread: what the render thread found of the context.
	void context_made (const juce::String &renderer_name);

	std::unique_ptr<VersionCheck> _version_check_uptr;
	std::unique_ptr<UpdateMemory> _update_memory_uptr;
	std::unique_ptr<FactoryReset> _factory_reset_uptr;
	std::unique_ptr<ModulationOverlay> _mod_overlay_uptr;
	std::unique_ptr<MacroSection> _macro_overlay_uptr;
	std::unique_ptr<GlobalParam> _global_param_uptr;
	std::unique_ptr<PatchSelector> _patch_selector_uptr;
	std::unique_ptr<PatchBrowser> _patch_browser_uptr;
	std::unique_ptr<SaveSection> _save_section_uptr;
	std::unique_ptr<DeleteSection> _delete_section_uptr;
	std::unique_ptr<GlobalSection> _global_section_uptr;
	std::unique_ptr<ModulationSection> _mod_section_uptr;
	std::unique_ptr<MacrosSection> _macros_section_uptr;
	std::unique_ptr<DSPSection> _dsp_section_uptr;
	juce::OpenGLContext _opengl_context;
	juce::Image _background;
	juce::Label _version_label;
	juce::ImageButton _forum_button{ "forum" };
	juce::ImageButton _settings_button{ "settings" };
	juce::ImageButton _update_button{ "update" };
	juce::ImageButton _help_button{ "help" };
	juce::Component::SafePointer<GuiSlider> _selected_slider_sptr;
	bool _note_display_flag = false;
	bool _animation_flag = false;
	bool _window_shown_flag = false;
	std::atomic<int> _nbr_paints{ 0 };
	std::atomic<int> _nbr_frames{ 0 };
	std::atomic<int> _nbr_samples{ 0 };
	juce::String _renderer_name;
	// Made on the message thread, copied on the render thread.
	juce::Component::SafePointer<CindraveGui> _self_sptr;
};
