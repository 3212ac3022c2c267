/*
 * Draws, over one slider, the range its macro and modulation values move it across. update turns
 * the slider value plus the cached macro and modulation values into three proportions: the
 * reference, the start and the end. It repaints only when the start or end changed. paint then
 * picks a bar, a text-knob bar or two arcs, going by the slider's style and look-and-feel.
 * set_value_source refreshes the cached values from the engine outputs and then updates, and
 * resized must have run for the arcs to have a centre and radius.
 */
#include "gui/modulation/ModulationMeter.h"

#include "gui/controls/GuiSlider.h"
#include "gui/resources/GuiShared.h"
#include "host/GuiInterface.h"

#include "engine/graph/Output.h"
#include "engine/param/ParamDescInterface.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr float _angle_span = 4.712389f;    // 1.5 pi
constexpr float _angle_start = 3.926991f;   // 1.25 pi
// The first end of each arc is moved this far towards its other end by move_towards.
constexpr float _angle_nudge = 0.15707964f; // pi / 20

// Knobs this tall or taller have their ring drawn tighter.
constexpr int _large_knob_h = 95;
// The one small knob size whose picture sits exactly centred.
constexpr int _centred_knob_h = 68;

// Keeps a drawn position on the slider: 1.3 gives 1 and -0.2 gives 0.
double clamp01 (double x) noexcept
{
	return std::max (0.0, std::min (x, 1.0));
}

// Steps by _angle_nudge in the direction of to; when the two angles are equal it steps upward.
float move_towards (float from, float to) noexcept
{
	return (to >= from) ? from + _angle_nudge : from - _angle_nudge;
}

} // namespace

ModulationMeter::ModulationMeter (const Output *mod_src_ptr, GuiSlider &slider)
: _mod_src_ptr (mod_src_ptr)
, _slider_sptr (&slider)
, _param_id (slider.get_param_id ())
{
	// The meter lies over its slider in the frame, so clicks must pass through to whatever lies
	// beneath.
	setInterceptsMouseClicks (false, false);
	if (_mod_src_ptr != nullptr)
	{
		// The macro value stays 0 until set_value_source reads it.
		_mod_val = _mod_src_ptr->read ();
	}
	update ();
}

void ModulationMeter::set_active (bool flag)
{
	// Repaints only on a change, so callers may set the same flag often.
	if (flag != _active_flag)
	{
		_active_flag = flag;
		repaint ();
	}
}

void ModulationMeter::set_colour (juce::Colour colour)
{
	_arc_colour = colour;
	repaint ();
}

void ModulationMeter::set_value_source (const Output *macro_src_ptr)
{
	// Outside the editor the cached values are kept as they are.
	if (! has_bridge ())
	{
		return;
	}
	// A null macro source keeps the previous macro value rather than zeroing it.
	if (macro_src_ptr != nullptr)
	{
		_macro_val = macro_src_ptr->read ();
	}
	// Without a modulation source, update does not run here even when the macro value changed.
	if (_mod_src_ptr != nullptr)
	{
		_mod_val = _mod_src_ptr->read ();
		update ();
	}
}

void ModulationMeter::update ()
{
	GuiSlider *slider_ptr = _slider_sptr.getComponent ();
	if (slider_ptr == nullptr)
	{
		return;
	}
	const double val = slider_ptr->getValue ();
	const ParamDescInterface *desc_ptr = slider_ptr->find_desc ();
	// Time parameters, in seconds or in beats, take the branch where modulation is added in native
	// units.
	const bool time_flag = desc_ptr != nullptr && (desc_ptr->get_categ () == ParamDescInterface::Categ_TIME_S ||
	                                               desc_ptr->get_categ () == ParamDescInterface::Categ_TIME_BEATS);
	double ref_pos = 0;
	double start_pos = 0;
	double end_pos = 0;
	if (time_flag)
	{
		// Times are modulated in native units, scaled by their maximum.
		ref_pos = slider_ptr->valueToProportionOfLength (val + desc_ptr->get_nat_max () * _mod_val);
		end_pos = clamp01 (ref_pos + _macro_val);
		start_pos = clamp01 (slider_ptr->valueToProportionOfLength (val) + _macro_val);
	}
	else
	{
		// Worked example: proportion 0.4, macro 0.1 and modulation 0.3 give ref 0.4, start 0.5 and
		// end 0.8.
		ref_pos = slider_ptr->valueToProportionOfLength (val);
		start_pos = clamp01 (ref_pos + _macro_val);
		end_pos = clamp01 (ref_pos + _macro_val + _mod_val);
	}
	// Only the two drawn ends are compared; when both match, _ref_pos also keeps its earlier
	// value.
	if (start_pos == _start_pos && end_pos == _end_pos)
	{
		return;
	}
	_ref_pos = ref_pos;
	_start_pos = start_pos;
	_end_pos = end_pos;
	repaint ();
}

int ModulationMeter::find_integer_cell (double max_val, double end_pos) noexcept
{
	// Rounds half up: with max_val 7, an end of 0.43 gives floor(3.51) = 3, and an end of 0.5
	// gives 4.
	return int (std::floor (max_val * end_pos + 0.5));
}

float ModulationMeter::pos_to_angle (double pos) noexcept
{
	// Proportion 0 gives 1.25 pi, 0.5 gives 2 pi and 1 gives 2.75 pi.
	return float (pos) * _angle_span + _angle_start;
}

void ModulationMeter::paint (juce::Graphics &g)
{
	const GuiSlider *slider_ptr = _slider_sptr.getComponent ();
	// An inactive meter, a deleted slider, an empty size or a place outside the editor draws
	// nothing.
	if (! _active_flag || slider_ptr == nullptr || getWidth () <= 0 || getHeight () <= 0 || ! has_bridge ())
	{
		return;
	}
	if (slider_ptr->getSliderStyle () != juce::Slider::RotaryHorizontalVerticalDrag)
	{
		paint_bar (g, *slider_ptr);
	}
	else if (&slider_ptr->getLookAndFeel () == static_cast<juce::LookAndFeel *> (get_text_look_and_feel ()))
	{
		// Rotary knobs drawn with the text look-and-feel show a vertical bar instead of arcs.
		paint_text_knob_bar (g);
	}
	else
	{
		paint_arcs (g, *slider_ptr);
	}
}

void ModulationMeter::resized ()
{
	const GuiSlider *slider_ptr = _slider_sptr.getComponent ();
	// The slider's size is used because place_meter gives the meter the slider's bounds; the
	// meter's own size is the fallback.
	const int w = (slider_ptr != nullptr) ? slider_ptr->getWidth () : getWidth ();
	const int h = (slider_ptr != nullptr) ? slider_ptr->getHeight () : getHeight ();
	// For example, h = 100 gives a radius of 15, and h = 60 gives 19.2.
	_radius = (h >= _large_knob_h) ? 0.15f * float (h) : 0.32f * float (h);
	_cx = float (w) / 2;
	_cy = float (h) / 2;
	// For example, h = 60 puts the centre at y = 29, while h = 68 keeps it at 34.
	if (h < _large_knob_h && h != _centred_knob_h)
	{
		_cy -= 1;
	}
	_stroke = juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
}

bool ModulationMeter::has_bridge () const
{
	return findParentComponentOfClass<GuiInterface> () != nullptr;
}

void ModulationMeter::paint_bar (juce::Graphics &g, const GuiSlider &slider) const
{
	const float w = float (getWidth ());
	const float h = float (getHeight ());
	if (slider.getSliderStyle () == juce::Slider::LinearBar)
	{
		const double max_val = slider.getMaximum ();
		// Sliders stepping by 1 from 0 light one of max_val + 1 cells. With max 3 and width 80,
		// cells are 20 wide, and an end of 0.7 lights cell 2 at x = 40.
		if (slider.getInterval () == 1 && slider.getMinimum () == 0 && max_val >= 0)
		{
			const float cell_w = w / float (max_val + 1);
			g.setColour (juce::Colour (_integer_cell_colour));
			g.fillRect (float (find_integer_cell (max_val, _end_pos)) * cell_w, 0.0f, cell_w, h);
			return;
		}
		// The start and end may come in either order; the range fills the middle half of the
		// height.
		const float x0 = float (std::min (_start_pos, _end_pos)) * w;
		const float x1 = float (std::max (_start_pos, _end_pos)) * w;
		g.setColour (_bar_colour);
		g.fillRect (x0, h / 4, x1 - x0, h / 2);
		return;
	}
	// Vertical sliders put proportion 1 at the top, so the y values are flipped; the bar fills the
	// middle half of the width.
	const float y0 = float (1 - std::max (_start_pos, _end_pos)) * h;
	const float y1 = float (1 - std::min (_start_pos, _end_pos)) * h;
	g.setColour (_bar_colour);
	g.fillRect (w / 4, y0, w / 2, y1 - y0);
}

void ModulationMeter::paint_text_knob_bar (juce::Graphics &g) const
{
	const float w = float (getWidth ());
	const float h = float (getHeight ());
	// Only the length of the range is shown. With d = 0.25 and h = 40, the fill runs from y = 30
	// with height 10, and a negative d fills from the top.
	const float d = float (_end_pos - _start_pos);
	g.setColour (_bar_colour);
	if (d > 0)
	{
		g.fillRect (w / 4, (1 - d) * h, w / 2, d * h);
	}
	else if (d < 0)
	{
		g.fillRect (w / 4, 0.0f, w / 2, -d * h);
	}
}

void ModulationMeter::paint_arcs (juce::Graphics &g, const GuiSlider &slider) const
{
	if (! slider.isShowing ())
	{
		return;
	}
	const float ref_angle = pos_to_angle (_ref_pos);
	float start_angle = pos_to_angle (_start_pos);
	const float end_angle = pos_to_angle (_end_pos);
	// The macro arc runs from the control's value to where the macros put it, only when they moved
	// it.
	if (_ref_pos != _start_pos)
	{
		juce::Path arc;
		arc.addCentredArc (_cx, _cy, _radius, _radius, 0.0f, move_towards (ref_angle, start_angle), start_angle, true);
		g.setColour (juce::Colour (_macro_arc_colour));
		g.strokePath (arc, _stroke);
	}
	if (_start_pos != _end_pos)
	{
		// With no macro arc before it, the modulation arc's start is nudged towards its end.
		if (_ref_pos == _start_pos)
		{
			start_angle = move_towards (start_angle, end_angle);
		}
		juce::Path arc;
		arc.addCentredArc (_cx, _cy, _radius, _radius, 0.0f, end_angle, start_angle, true);
		g.setColour (_arc_colour);
		g.strokePath (arc, _stroke);
	}
}
