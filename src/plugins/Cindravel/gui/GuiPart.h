#pragma once

#include "gui/ControlListener.h"

#include "engine/PluginModule.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <memory>
#include <vector>

class DspInterface;
class GuiButton;
class GuiInterface;
class GuiSlider;

// The base of the editor frame and of every section: registries of the
// controls it holds by parameter id, the road of their changes to the
// engine, the road of engine values back to them, and the name labels under
// its sliders.
//
// Parts form a tree. add_part copies the child's slider and button
// registries into the parent as they are at that moment, so the root
// reaches every slider and button by id; control listeners stay on the part
// they were registered with. The registries and the child parts are not
// owned: the concrete section that made a control or a child part deletes it.
//
// Message thread only.
class GuiPart
: public juce::Component
, public juce::Slider::Listener
, public juce::Button::Listener
, public ControlListener
{
public:
	using ParamMap = PluginModule::ParamMap;
	using ValueMap = PluginModule::ValueMap;
	using SliderList = std::vector<GuiSlider *>;
	using SliderMap = std::map<int, SliderList>;
	using ButtonMap = std::map<int, GuiButton *>;
	using PartMap = std::map<juce::String, GuiPart *>;

	GuiPart (const ParamMap &param_map, const juce::String &name);
	~GuiPart () override;
	GuiPart (const GuiPart &other) = delete;
	GuiPart &operator= (const GuiPart &other) = delete;

	// Rebuilds what the part shows from the engine after a patch or state
	// change. The base reaches every child part.
	virtual void refresh_from_dsp ();

	// The background pass of the layout: sections make their name labels
	// here. The base runs it for every child part, each in its own bounds.
	// The layout runs it on a context that draws nowhere: what must be seen
	// is drawn in paint.
	virtual void paint_background (juce::Graphics &g);

	virtual void paint_border (juce::Graphics &g);

	// The editor's animation switch. The base passes it to every child part.
	virtual void set_animation_enabled (bool flag);

	// Whether the editor's window can be seen. Parts whose timers run
	// whatever the animation switch says stop them while it cannot. The base
	// passes it to every child part.
	virtual void set_window_shown (bool flag);

	// Every registered slider and button shows its engine value, and this
	// part's own control listeners hear of it. Child parts' listeners are not
	// reached; their sliders and buttons are, through the merged registries.
	virtual void apply_values (const ValueMap &value_map);

	void paint (juce::Graphics &g) override;
	void resized () override;
	void sliderValueChanged (juce::Slider *slider_ptr) override;
	void buttonClicked (juce::Button *button_ptr) override;
	void control_changed (int id, double val) override;

	void add_slider (GuiSlider &slider, bool visible_flag);
	void add_button (GuiButton &button, bool visible_flag);
	void add_part (GuiPart &part, bool visible_flag);
	void add_control_listener (ControlListener &listener, int id);

	// The bridge reaches the whole subtree, and parts adopted later.
	void set_gui_interface (GuiInterface *gui_ptr);
	GuiInterface *get_gui_interface () const noexcept { return _gui_ptr; }

	// Shows an engine value: on the sliders of the id, or else on its button.
	void set_value (int id, double val, juce::NotificationType notif);

	// Sends the value of every slider of the id through the host.
	void send_value (int id);

	// Tells the listeners of the subtree, children first.
	void notify_control_changed (int id, double val);

	const SliderMap &get_sliders () const noexcept { return _slider_map; }
	const ButtonMap &get_buttons () const noexcept { return _button_map; }
	const PartMap &get_parts () const noexcept { return _part_map; }
	const ParamMap &use_param_map () const noexcept { return _param_map; }

	// The name label of a slider, called from paint_background overrides.
	// lift moves it up; fallback stands in for the slider's (x, bottom) when
	// the slider is not a direct child. A slider labelled again by this part
	// loses its earlier label.
	void add_slider_label (juce::Graphics &g, GuiSlider &slider, int lift, juce::Colour colour,
	                       juce::Point<int> fallback, float font_height, int font_index, bool wrap_flag);

	int get_nbr_labels () const noexcept { return int (_label_list.size ()); }
	juce::Label *get_label (int index) const noexcept;

	// The parameter's engine road: ids of the host road through their host
	// parameter, the others directly.
	static void send_by_road (DspInterface &dsp, int id, double val);

protected:
	// Sends through the bridge; nothing before it is set.
	void send_to_dsp (int id, double val);

private:
	struct SliderLabel
	{
		std::unique_ptr<juce::Label> label_uptr;
		juce::Component::SafePointer<GuiSlider> slider_sptr;
	};

	void delete_label (SliderLabel &entry);
	void delete_labels ();

	const ParamMap &_param_map;
	GuiInterface *_gui_ptr = nullptr;
	PartMap _part_map;
	std::map<int, std::vector<ControlListener *>> _listener_map;
	SliderMap _slider_map;
	ButtonMap _button_map;
	std::vector<SliderLabel> _label_list;
};
