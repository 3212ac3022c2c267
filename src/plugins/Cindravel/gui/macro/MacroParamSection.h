#pragma once

#include "gui/GuiPart.h"
#include "gui/controls/ComboSelector.h"
#include "gui/controls/GuiSlider.h"
#include "gui/macro/CurveViewer.h"

#include "engine/connect/WavePath.h"

class MacroSection;
class MacroSlider;

// A macro's page in the modulation section: the response curve of the
// macro's connection onto the section's destination, as a curve-type
// selector, a drawing that a click steps through the types, and a two-thumb
// slider for the part of the macro's travel that moves the destination.
// Every change the user makes here goes to the engine as the whole
// connection (macro, destination, the macro tab's amount, the curve)
// through the macro overlay; nothing is sent without a destination.
//
// A curve-type value that comes from the engine (a patch load, the host)
// only changes what the selector shows: the page never rewrites a
// connection's curve on its own.
//
// Message thread only.
class MacroParamSection
: public GuiPart
, public ComboSelector::Listener
, public CurveViewer::Listener
{
public:
	static constexpr int _design_w = 336;
	static constexpr int _design_h = 550;
	static constexpr int _nbr_steps = 64;

	// The macro's id is the tab's parameter id. Both are not owned and
	// outlive the page.
	MacroParamSection (const ParamMap &param_map, MacroSection &macro_overlay, MacroSlider &macro_slider);
	~MacroParamSection () override;

	int get_macro_id () const noexcept { return _macro_id; }
	int get_destination () const noexcept { return _dst_id; }

	// Shows the curve of the macro's connection onto dst_id, or the linear
	// curve over 0 ... 1 without one. Sends nothing.
	void set_destination (int dst_id);

	// The thumbs and the viewer take the curve. Sends nothing.
	void set_curve (const WavePath &curve);

	// The viewer takes the thumbs' range and redraws.
	void update_curve_range ();

	WavePath get_curve () const { return _viewer.get_curve (); }

	ComboSelector &use_curve_selector () noexcept { return _curve_selector; }
	CurveViewer &use_curve_viewer () noexcept { return _viewer; }
	GuiSlider &use_range_slider () noexcept { return _range_slider; }
	juce::Label &use_x_label () noexcept { return _x_label; }
	juce::Label &use_y_label () noexcept { return _y_label; }

	// GuiPart
	void control_changed (int id, double val) override;
	void sliderValueChanged (juce::Slider *slider_ptr) override;
	void paint_background (juce::Graphics &g) override;
	void resized () override;

	// ComboSelector::Listener
	void selection_changed (ComboSelector *selector_ptr) override;

	// CurveViewer::Listener
	void curve_changed () override;

private:
	// The whole connection to the engine, when there is a destination.
	void send_connection ();

	int _macro_id;
	juce::Colour _colour;
	ComboSelector _curve_selector;
	CurveViewer _viewer{ _nbr_steps };
	GuiSlider _range_slider;
	juce::Label _x_label{ "x", "Parameter" };
	juce::Label _y_label{ "y", "Macro" };
	MacroSlider &_macro_slider;
	MacroSection &_macro_overlay;
	int _dst_id = -1;
};
