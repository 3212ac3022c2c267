#pragma once

#include "engine/PluginModule.h"
#include "engine/connect/MacroConnection.h"
#include "engine/connect/ModulationConnection.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

class CindraveGui;
class DspInterface;
class GuiInterface;
class ParamDescInterface;

// The slider of every editor section, bound to one parameter id: the
// parameter's range, default, travel and texts come from its description.
// Its section sends its moves to the engine; the slider itself calls the
// engine only for its context menu and for the host's change gestures.
// Without a GuiInterface ancestor it ignores presses.
//
// Message thread only.
class GuiSlider : public juce::Slider
{
public:
	using ParamMap = PluginModule::ParamMap;

	// Hears of the pointer over the slider and of connections that its menu
	// removed. The connection records stay readable during the call.
	//
	// A listener leaves every slider it listens to when it goes, and a slider
	// that goes forgets its listeners: neither is left pointing at the other.
	class SliderListener
	{
	public:
		SliderListener () = default;
		virtual ~SliderListener ();
		SliderListener (const SliderListener &other) = delete;
		SliderListener &operator= (const SliderListener &other) = delete;

		virtual void slider_mouse_entered (int id) = 0;
		virtual void slider_mouse_exited (int id) = 0;
		virtual void all_modulations_disconnected (int id) = 0;
		// dst_free_flag: no modulation onto the destination is left.
		virtual void modulation_disconnected (ModulationConnection *cnx_ptr, bool dst_free_flag) = 0;
		virtual void all_macros_disconnected (int id) = 0;
		// dst_free_flag: no modulation onto the destination is left.
		virtual void macro_disconnected (MacroConnection *cnx_ptr, bool dst_free_flag) = 0;

	private:
		friend class GuiSlider;

		// The sliders it is registered with, once each.
		std::vector<GuiSlider *> _slider_list;
	};

	enum MenuResult
	{
		Menu_LEARN = 1,
		Menu_CLEAR_LEARN = 2,
		Menu_DEFAULT = 3,
		Menu_DISCONNECT_ALL_MODS = 4,
		Menu_DISCONNECT_ALL_MACROS = 5,
		Menu_FIRST_CNX = 6 // modulations, then macros, in list order
	};

	// The context menu and the connections it was built from.
	struct MenuContent
	{
		juce::PopupMenu menu;
		std::vector<ModulationConnection> mod_list;
		std::vector<MacroConnection> macro_list;
	};

	GuiSlider (const ParamMap &param_map, int id);
	~GuiSlider () override;

	int get_param_id () const noexcept { return _param_id; }

	// Not owned; the same listener added twice is called twice.
	void add_listener (SliderListener *listener_ptr);

	// Every registration of the listener goes.
	void remove_listener (SliderListener *listener_ptr);

	// Image-knob looks draw their second highlight picture while it is set.
	void set_highlight_variant (bool flag);
	bool get_highlight_variant () const noexcept { return _highlight_variant_flag; }

	// Whether this is the editor's selected control.
	bool is_selected ();

	// Makes the slider the selected control of the editor (filter section)
	// or of the modulation section (modulator pages, macro overlay). A press
	// selects; so does the first change that comes without one (the wheel,
	// a typed value, the menu's default), not the steps of a drag.
	virtual void select ();

	// The context menu's item list and its choice. A choice that names a
	// connection acts only if that connection is still live.
	MenuContent build_context_menu (DspInterface &dsp) const;
	void handle_context_menu (int result, const MenuContent &content);

	// Set by the section; runs when the slider is shown or hidden.
	std::function<void ()> on_visibility_changed;

	void mouseEnter (const juce::MouseEvent &e) override;
	void mouseExit (const juce::MouseEvent &e) override;
	void mouseDown (const juce::MouseEvent &e) override;
	void mouseUp (const juce::MouseEvent &e) override;
	void visibilityChanged () override;
	bool hitTest (int x, int y) override;

	void valueChanged () override;
	juce::String getTextFromValue (double val) override;
	// Read by the description; text that does not read as a value of the
	// parameter gives the current value, so it changes nothing.
	double getValueFromText (const juce::String &text) override;
	double proportionOfLengthToValue (double proportion) override;
	double valueToProportionOfLength (double val) override;
	double snapValue (double attempted_val, juce::Slider::DragMode drag_mode) override;

	// The description of the slider's parameter, or nullptr.
	const ParamDescInterface *find_desc () const noexcept;

	// The note nearest a frequency ("A 5" for 440 Hz); empty for a frequency
	// that is not a positive number.
	static juce::String make_note_name (double freq);

protected:
	const ParamMap &use_param_map () const noexcept { return _param_map; }

	GuiInterface *find_gui_interface () const;

	// The editor frame, looked up once and kept.
	CindraveGui *find_frame ();

private:
	void show_context_menu (DspInterface &dsp);
	void disconnect_modulations (DspInterface &dsp, const std::vector<ModulationConnection> &cnx_list);
	void disconnect_macros (DspInterface &dsp, const std::vector<MacroConnection> &cnx_list);

	// When the slider is already selected (the editor's selected control, or
	// the control the modulator pages show), the panels that show it take its
	// new value and the result is true.
	bool show_value_if_selected ();

	juce::Point<float> _drag_start;
	bool _rotary_drag_flag = false;
	// From a press that selected the slider to its release: drag steps only
	// move the value.
	bool _press_flag = false;
	juce::Component::SafePointer<CindraveGui> _frame_sptr;
	const ParamMap &_param_map;
	int _param_id;
	bool _highlight_variant_flag = false;
	std::vector<SliderListener *> _listener_list;
};
