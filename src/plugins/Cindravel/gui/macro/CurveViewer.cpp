/*
 * Draws a macro's response curve as a path in pixel coordinates, rebuilt by rebuild_path from the
 * stored range and from the curve type currently selected in the attached ComboSelector. The
 * viewer listens to that selector and rebuilds on each change. A click changes the selection
 * silently, tells the viewer's own listeners and rebuilds. The path is only rebuilt while the
 * viewer is visible and has a background, and otherwise keeps its last shape. A range set through
 * set_curve or set_min and set_max shows only after the next rebuild.
 */
#include "gui/macro/CurveViewer.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr float _line_w = 1.5f;

} // namespace

CurveViewer::CurveViewer (int nbr_steps)
: _nbr_steps (std::max (nbr_steps, 1))
{
}

CurveViewer::~CurveViewer ()
{
	// Unhooks from the selector so it does not keep a listener pointer to a destroyed viewer.
	set_combo_selector (nullptr);
}

void CurveViewer::set_background (const juce::Image &img)
{
	_background = img;
	repaint ();
}

void CurveViewer::set_colour (juce::Colour colour)
{
	_colour = colour;
	repaint ();
}

void CurveViewer::set_combo_selector (ComboSelector *selector_ptr)
{
	// Moves the listener registration from the old selector to the new one; passing nullptr only
	// unhooks.
	if (_selector_ptr != nullptr)
	{
		_selector_ptr->remove_listener (this);
	}
	_selector_ptr = selector_ptr;
	if (_selector_ptr != nullptr)
	{
		_selector_ptr->add_listener (this);
	}
}

void CurveViewer::add_listener (Listener *listener_ptr)
{
	if (listener_ptr != nullptr)
	{
		// Null pointers are ignored; a listener added twice is called twice.
		_listener_list.push_back (listener_ptr);
	}
}

void CurveViewer::set_curve (const WavePath &curve)
{
	if (_selector_ptr != nullptr)
	{
		_selector_ptr->set_selected_silently (curve.curve);
	}
	_val_min = curve.val_min;
	_val_max = curve.val_max;
}

WavePath CurveViewer::get_curve () const
{
	WavePath curve;
	// Without a selector the curve reads as linear.
	curve.curve = (_selector_ptr != nullptr) ? _selector_ptr->get_selected () : int (WavePath::Curve_LINEAR);
	curve.val_min = _val_min;
	curve.val_max = _val_max;
	return curve;
}

double CurveViewer::shape (int curve_type, double t) noexcept
{
	// The square and cubic shapes keep the sign of t, and the inverse shapes are mirrored through
	// zero with sign. For t = 0.5 the results are 0.25 (square), 0.125 (cubic), 0.75 (inverse
	// square) and 0.875 (inverse cubic). An unknown type gives 0.
	const double sign = (t < 0) ? -1.0 : 1.0;
	const double mag = std::fabs (t);
	switch (curve_type)
	{
	case WavePath::Curve_LINEAR:
		return t;
	case WavePath::Curve_SQUARE:
		return mag * t;
	case WavePath::Curve_CUBIC:
		return t * t * t;
	case WavePath::Curve_SQUARE_INV:
		return sign * (1 - (1 - mag) * (1 - mag));
	case WavePath::Curve_CUBIC_INV:
		return sign * (1 - (1 - mag) * (1 - mag) * (1 - mag));
	default:
		return 0;
	}
}

void CurveViewer::rebuild_path ()
{
	if (! _background.isValid () || ! isVisible ())
	{
		return;
	}
	// Without a selector the path stays empty, but it is still repainted.
	_path.clear ();
	if (_selector_ptr != nullptr)
	{
		const float w = float (getWidth ());
		const float h = float (getHeight ());
		const float step = 1.0f / float (_nbr_steps);
		const int curve_type = _selector_ptr->get_selected ();
		_path.startNewSubPath (0.0f, h);
		// Three stretches, each going on from where the last one stopped:
		// the floor, the shape (empty when the range is), the ceiling.
		int i = 1;
		// Example with 4 steps, min 0.25 and max 0.75: the floor loop adds nothing, the shape loop
		// adds points at 0.25 and 0.5 (t = 0 and 0.5), and the ceiling loop adds points at 0.75
		// and 1.0. The shape loop only runs when min is at or below the point and max above it, so
		// it never divides by a zero range.
		for (; float (i) * step < _val_min; ++i)
		{
			_path.lineTo (float (i) * step * w, h);
		}
		for (; float (i) * step < _val_max; ++i)
		{
			const double t = (double (float (i) * step) - _val_min) / (_val_max - _val_min);
			const double y = shape (curve_type, t);
			// The shaped value 0 maps to the bottom (y = h) and 1 to the top (y = 0).
			_path.lineTo (float (i) * step * w, float (1 - y) * h);
		}
		for (; float (i) * step <= 1.0f; ++i)
		{
			_path.lineTo (float (i) * step * w, 0.0f);
		}
	}
	repaint ();
}

void CurveViewer::selection_changed (ComboSelector *selector_ptr)
{
	juce::ignoreUnused (selector_ptr);
	rebuild_path ();
}

void CurveViewer::mouseDown (const juce::MouseEvent &e)
{
	if (_selector_ptr == nullptr)
	{
		return;
	}
	const int nbr_items = _selector_ptr->get_num_items ();
	if (nbr_items <= 0)
	{
		return;
	}
	// Stepping by one less than the item count is one step backwards modulo the count. For
	// example, with 5 items and item 0 selected, a right click gives (0 + 4) % 5 = 4.
	const int step = e.mods.isPopupMenu () ? nbr_items - 1 : 1;
	// The change is made silently, so the rebuild is done here directly after the listeners are
	// told.
	_selector_ptr->set_selected_silently ((_selector_ptr->get_selected () + step) % nbr_items);
	for (Listener *listener_ptr : _listener_list)
	{
		listener_ptr->curve_changed ();
	}
	rebuild_path ();
}

void CurveViewer::paint (juce::Graphics &g)
{
	if (_background.isValid ())
	{
		// The background is fitted and centred within the viewer, and the path is stroked on top
		// of it.
		g.drawImageWithin (_background, 0, 0, getWidth (), getHeight (), juce::RectanglePlacement::centred, false);
	}
	g.setColour (_colour);
	g.strokePath (_path, juce::PathStrokeType (_line_w, juce::PathStrokeType::beveled, juce::PathStrokeType::rounded));
}

void CurveViewer::resized ()
{
	// The path is drawn in pixels.
	rebuild_path ();
}
