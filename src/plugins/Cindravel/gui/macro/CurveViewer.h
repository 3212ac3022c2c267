#pragma once

#include "gui/controls/ComboSelector.h"

#include "engine/connect/WavePath.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

// The drawing of a macro's response curve over its background picture: flat
// at the bottom up to the curve's minimum, the curve's shape up to its
// maximum, flat at the top after it. The curve type is its selector's
// current item. A left click steps the type forwards, a right click
// backwards, without touching the curve-type parameter; the listeners hear
// of it.
//
// Message thread only.
class CurveViewer
: public juce::Component
, public ComboSelector::Listener
{
public:
	class Listener
	{
	public:
		virtual ~Listener () = default;
		// The user changed the curve type by clicking the viewer.
		virtual void curve_changed () = 0;
	};

	static constexpr juce::uint32 _initial_colour = 0xffff0000;

	explicit CurveViewer (int nbr_steps);
	~CurveViewer () override;

	void set_background (const juce::Image &img);
	void set_colour (juce::Colour colour);

	// Not owned; nullptr for none.
	void set_combo_selector (ComboSelector *selector_ptr);
	ComboSelector *get_combo_selector () const noexcept { return _selector_ptr; }

	// Not owned.
	void add_listener (Listener *listener_ptr);

	// The selector shows the curve's type (silently); the range is stored.
	// The path is left as it is.
	void set_curve (const WavePath &curve);
	WavePath get_curve () const;

	void set_min (double val) noexcept { _val_min = val; }
	void set_max (double val) noexcept { _val_max = val; }
	double get_min () const noexcept { return _val_min; }
	double get_max () const noexcept { return _val_max; }

	// Rebuilds the drawn path from the curve; nothing while the viewer is
	// hidden or has no background.
	void rebuild_path ();
	const juce::Path &get_path () const noexcept { return _path; }

	// The curve's shaped value at t in 0 ... 1 of its range.
	static double shape (int curve_type, double t) noexcept;

	// ComboSelector::Listener
	void selection_changed (ComboSelector *selector_ptr) override;

	void mouseDown (const juce::MouseEvent &e) override;
	void paint (juce::Graphics &g) override;
	void resized () override;

private:
	int _nbr_steps;
	double _val_min = 0.0;
	double _val_max = 1.0;
	juce::Colour _colour{ _initial_colour };
	juce::Image _background;
	ComboSelector *_selector_ptr = nullptr;
	juce::Path _path;
	std::vector<Listener *> _listener_list;
};
