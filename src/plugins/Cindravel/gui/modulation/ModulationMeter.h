#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class GuiSlider;
class Output;

// The range a control's modulations and macros move it over, drawn over the
// control: arcs around a knob, a bar over a bar slider. Its owner (one of
// the two overlays) places it over its slider, in the editor frame, and
// decides whether it is active; nothing is drawn while it is not. It never
// takes mouse clicks.
//
// Positions are in slider proportion 0 ... 1. The engine outputs are read
// with plain (relaxed) reads; a stale value only affects one frame.
//
// Message thread only.
class ModulationMeter : public juce::Component
{
public:
	static constexpr juce::uint32 _default_colour = 0xffa4811e;
	// The arc between the control's value and where its macros put it.
	static constexpr juce::uint32 _macro_arc_colour = 0x88a4811e;
	static constexpr juce::uint32 _integer_cell_colour = 0xaaffffff;

	// mod_src_ptr: the output whose first sample is the modulation value;
	// may be nullptr. The slider must outlive the meter or be deleted with it.
	ModulationMeter (const Output *mod_src_ptr, GuiSlider &slider);

	void set_active (bool flag);
	bool is_active () const noexcept { return _active_flag; }

	// The arc over the modulated range.
	void set_colour (juce::Colour colour);
	juce::Colour get_colour () const noexcept { return _arc_colour; }

	// Re-reads the macro value from macro_src_ptr (when given) and the
	// modulation value from the meter's own source, then updates.
	void set_value_source (const Output *macro_src_ptr);

	// Recomputes the drawn range from the slider; repaints when it changed.
	void update ();

	GuiSlider *get_slider () const noexcept { return _slider_sptr.getComponent (); }
	int get_param_id () const noexcept { return _param_id; }
	double get_mod_value () const noexcept { return _mod_val; }
	double get_macro_value () const noexcept { return _macro_val; }
	double get_ref_pos () const noexcept { return _ref_pos; }
	double get_start_pos () const noexcept { return _start_pos; }
	double get_end_pos () const noexcept { return _end_pos; }
	float get_radius () const noexcept { return _radius; }
	juce::Point<float> get_centre () const noexcept { return { _cx, _cy }; }

	// The cell an integer bar lights for an end position: 0 ... max_val.
	static int find_integer_cell (double max_val, double end_pos) noexcept;

	// The arc angle of a proportion, as the knobs turn (1.25 pi ... 2.75 pi).
	static float pos_to_angle (double pos) noexcept;

	void paint (juce::Graphics &g) override;
	void resized () override;

private:
	// Nothing is read or drawn outside the editor.
	bool has_bridge () const;

	void paint_bar (juce::Graphics &g, const GuiSlider &slider) const;
	void paint_text_knob_bar (juce::Graphics &g) const;
	void paint_arcs (juce::Graphics &g, const GuiSlider &slider) const;

	const Output *_mod_src_ptr;
	juce::Component::SafePointer<GuiSlider> _slider_sptr;
	double _mod_val = 0;
	double _macro_val = 0;
	double _ref_pos = 0;
	double _start_pos = 0;
	double _end_pos = 0;
	juce::PathStrokeType _stroke{ 2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded };
	float _cx = 0;
	float _cy = 0;
	float _radius = 0;
	bool _active_flag = false;
	int _param_id = -1;
	juce::Colour _arc_colour{ _default_colour };
	juce::Colour _bar_colour{ _default_colour };
};
