/*
 * Draws and edits a modulator's step sequence on a grid. The section hands in its step sliders and
 * a count slider, and the grid listens to all of them; any change rereads the step count and
 * re-renders the cached image of bars. A mouse press or drag maps positions to step indices and
 * values and writes them into the sliders along the line between two mouse events. paint copies
 * the cached image and overlays the hover and playhead columns, while a timer reads the
 * modulator's phase output to move the playhead.
 */
#include "gui/modulation/GraphicalStepSequencer.h"

#include "gui/DescText.h"
#include "gui/controls/GuiSlider.h"
#include "gui/resources/SharedColours.h"
#include "host/DspInterface.h"
#include "host/GuiInterface.h"

#include "engine/desc/ParamIds.h"
#include "engine/graph/Output.h"
#include "engine/param/ParamDescInterface.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr std::uint32_t _grid_colour = 0xffeaeaea;
constexpr std::uint32_t _hover_colour = 0x44a4811e;
constexpr std::uint32_t _playhead_colour = 0x38a4811e;
constexpr float _value_line_h = 1.5f;

// The name is the description's name of base_id followed by GUI, or GUI alone when base_id has no
// description.
juce::String make_name (const GuiPart::ParamMap &param_map, int base_id)
{
	juce::String name;
	const auto it = param_map.find (base_id);
	if (it != param_map.end () && it->second.desc_ptr != nullptr)
	{
		name = juce::String::fromUTF8 (it->second.desc_ptr->get_name (DescText::max_len).c_str ());
	}
	return name + "GUI";
}

} // namespace

GraphicalStepSequencer::GraphicalStepSequencer (const ParamMap &param_map, int base_id)
: GuiPart (param_map, make_name (param_map, base_id))
, _base_id (base_id)
{
	setRepaintsOnMouseActivity (true);
}

GraphicalStepSequencer::~GraphicalStepSequencer ()
{
	// The sliders are not owned, so the grid removes itself from each one it listens to.
	stopTimer ();
	for (GuiSlider *slider_ptr : _step_list)
	{
		slider_ptr->removeListener (this);
	}
	if (_count_slider_ptr != nullptr)
	{
		_count_slider_ptr->removeListener (this);
	}
}

void GraphicalStepSequencer::set_step_sliders (const StepList &slider_list)
{
	// The old sliders lose the listener before the list is replaced, so none of them keeps calling
	// back into this grid.
	for (GuiSlider *slider_ptr : _step_list)
	{
		slider_ptr->removeListener (this);
	}
	_step_list = slider_list;
	for (GuiSlider *slider_ptr : _step_list)
	{
		slider_ptr->addListener (this);
	}
	repaint_cache ();
}

void GraphicalStepSequencer::set_step_count_slider (GuiSlider *slider_ptr)
{
	if (_count_slider_ptr != nullptr)
	{
		_count_slider_ptr->removeListener (this);
	}
	_count_slider_ptr = slider_ptr;
	if (_count_slider_ptr != nullptr)
	{
		_count_slider_ptr->addListener (this);
	}
	// A null count slider leaves the previous step count in place.
	read_step_count ();
	repaint_cache ();
}

void GraphicalStepSequencer::set_playhead_running (bool flag)
{
	if (! flag)
	{
		stopTimer ();
		_playhead_src_ptr = nullptr;
		_playhead_step = -1;
		repaint ();
		return;
	}
	// A second call while running keeps the current timer and source.
	if (isTimerRunning ())
	{
		return;
	}
	// The timer starts even without a GUI interface; timerCallback then returns at once because
	// the source stays null.
	startTimerHz (_playhead_hz);
	if (GuiInterface *gui_ptr = get_gui_interface ())
	{
		_playhead_src_ptr =
		    gui_ptr->use_dsp_interface ().find_monitor_output (ParamIds::mod_phase_monitor_id (_base_id));
	}
}

void GraphicalStepSequencer::repaint_cache ()
{
	// Before the first paint there is no image. paint creates it at the right size and renders it
	// then.
	if (! _image.isValid ())
	{
		return;
	}
	render_cache ();
	repaint ();
}

int GraphicalStepSequencer::find_step (double x) const noexcept
{
	const int w = getWidth ();
	if (w <= 0)
	{
		return -1;
	}
	// Example: with 8 steps on a 200-pixel grid, x = 130 gives floor(8 * 130 / 200) = floor(5.2) =
	// 5.
	return int (std::floor (double (_nbr_steps) * x / double (w)));
}

double GraphicalStepSequencer::find_value (double y) const noexcept
{
	const int h = getHeight ();
	if (h <= 0)
	{
		return 0;
	}
	// y = 0 gives 1, y = h / 2 gives 0 and y = h gives -1. Points dragged above or below the grid
	// clamp to the ends.
	return std::clamp (1 - 2 * y / double (h), -1.0, 1.0);
}

void GraphicalStepSequencer::sliderValueChanged (juce::Slider *slider_ptr)
{
	// The section sends the steps to the engine; the grid only shows them.
	juce::ignoreUnused (slider_ptr);
	// Either a step or the count may have changed, so the count is read again before rendering.
	read_step_count ();
	repaint_cache ();
}

void GraphicalStepSequencer::resized ()
{
	read_step_count ();
}

void GraphicalStepSequencer::mouseDown (const juce::MouseEvent &e)
{
	// On a press the last position is the press itself, so draw_steps sets only the step under the
	// mouse.
	_last_pos = e.getPosition ();
	update_hover (e.getPosition ());
	draw_steps (e.getPosition (), _last_pos);
}

void GraphicalStepSequencer::mouseDrag (const juce::MouseEvent &e)
{
	update_hover (e.getPosition ());
	draw_steps (e.getPosition (), _last_pos);
	// The position moves after drawing, so the next drag draws from here.
	_last_pos = e.getPosition ();
}

void GraphicalStepSequencer::mouseMove (const juce::MouseEvent &e)
{
	update_hover (e.getPosition ());
}

void GraphicalStepSequencer::mouseExit (const juce::MouseEvent &e)
{
	juce::ignoreUnused (e);
	if (_hover_step != -1)
	{
		_hover_step = -1;
		repaint ();
	}
}

void GraphicalStepSequencer::paint (juce::Graphics &g)
{
	if (! can_draw ())
	{
		return;
	}
	const int w = getWidth ();
	const int h = getHeight ();
	// The cache has the pixels the picture takes where it is drawn: the
	// display's and the editor window's scale.
	const float scale = std::max (g.getInternalContext ().getPhysicalPixelScaleFactor (), 1.0f);
	const int img_w = std::max (int (float (w) * scale), 1);
	const int img_h = std::max (int (float (h) * scale), 1);
	// The image is rebuilt only when its pixel size changes. For example, 200 x 100 at scale 2
	// needs 400 x 200.
	if (! _image.isValid () || _image.getWidth () != img_w || _image.getHeight () != img_h)
	{
		_image = juce::Image (juce::Image::ARGB, img_w, img_h, true);
		render_cache ();
	}
	g.drawImage (_image, 0, 0, w, h, 0, 0, img_w, img_h);

	// _nbr_steps starts at 1 and read_step_count never sets it below 1, so this division is
	// defined.
	const float step_w = float (w) / float (_nbr_steps);
	if (_hover_step >= 0)
	{
		g.setColour (juce::Colour (_hover_colour));
		g.fillRect (float (_hover_step) * step_w, 0.0f, step_w, float (h));
	}
	if (_playhead_step >= 0)
	{
		g.setColour (juce::Colour (_playhead_colour));
		g.fillRect (float (_playhead_step) * step_w, 0.0f, step_w, float (h));
	}
}

void GraphicalStepSequencer::paint_background (juce::Graphics &g)
{
	if (! can_draw ())
	{
		return;
	}
	const float w = float (getWidth ());
	const float h = float (getHeight ());
	const float step_w = w / float (_nbr_steps);
	g.fillAll (juce::Colour (_grid_colour));

	g.setColour (juce::Colour (SharedColours::_amber_text));
	// Lines are drawn at each inner step border. For example, 4 steps on 200 pixels give lines at
	// 50, 100 and 150, but none at the edges.
	for (int k = 1; float (k) * step_w < w; ++k)
	{
		const float x = float (k) * step_w;
		g.drawLine (x, 0.0f, x, h, 1.0f);
	}

	// The centre is rounded to a whole pixel so that every bar starts on the same row.
	const float centre = std::round (h * 0.5f);
	// Steps beyond the count, or beyond the list when the count exceeds it, are not drawn.
	const int nbr_shown = std::min (_nbr_steps, int (_step_list.size ()));
	for (int i = 0; i < nbr_shown; ++i)
	{
		const double v = _step_list[std::size_t (i)]->getValue ();
		const float x = float (i) * step_w;
		// v = 1 maps to row 0 and v = -1 to row h - 1. For example, h = 101 and v = 0.5 give m =
		// 0.5 * 0.5 * 100 = 25.
		const float m = float ((1 - v) * 0.5 * (h - 1));
		const float top = std::min (centre, m);
		// The bar runs from the centre to m in either direction, and the thin line marks the value
		// itself.
		g.fillRect (x, top, step_w, std::abs (centre - m));
		g.fillRect (x, m, step_w, _value_line_h);
	}
}

void GraphicalStepSequencer::timerCallback ()
{
	if (_playhead_src_ptr == nullptr)
	{
		return;
	}
	const double phase = _playhead_src_ptr->read (0);
	// Phase times the step count gives the step. For example, 0.6 with 5 steps gives step 3, and a
	// non-finite phase hides the playhead.
	const int step = std::isfinite (phase) ? int (std::floor (double (_nbr_steps) * phase)) : -1;
	if (step != _playhead_step)
	{
		_playhead_step = step;
		repaint ();
	}
}

bool GraphicalStepSequencer::can_draw () const noexcept
{
	return ! _step_list.empty () && _count_slider_ptr != nullptr;
}

void GraphicalStepSequencer::read_step_count ()
{
	if (_count_slider_ptr == nullptr)
	{
		return;
	}
	// std::max passes a NaN through, so isfinite below turns it into 1.
	const double val = std::max (_count_slider_ptr->getValue (), 1.0);
	// The count slider's range keeps it far below int's limits.
	_nbr_steps = std::isfinite (val) ? int (val) : 1;
}

void GraphicalStepSequencer::update_hover (juce::Point<int> pos)
{
	const int step = find_step (double (pos.x));
	if (step != _hover_step)
	{
		_hover_step = step;
		repaint ();
	}
}

void GraphicalStepSequencer::draw_steps (juce::Point<int> pos, juce::Point<int> last_pos)
{
	const int w = getWidth ();
	if (w <= 0 || getHeight () <= 0)
	{
		return;
	}
	const int first = find_step (double (pos.x));
	const int last = find_step (double (last_pos.x));
	// A vertical move stays within one step: it needs no slope, and must not
	// divide by its zero width.
	double slope = 0;
	if (last_pos.y != pos.y && last_pos.x != pos.x)
	{
		slope = double (last_pos.y - pos.y) / double (last_pos.x - pos.x);
	}
	// The walk goes from the step under the new point toward the step under the old one.
	const int dir = (last >= first) ? 1 : -1;
	const double step_w = double (w) / double (_nbr_steps);
	const int nbr_shown = std::min (_nbr_steps, int (_step_list.size ()));

	// y starts at the new point and follows the line as idx moves from step to step.
	double y = double (pos.y);
	for (int idx = first;; idx += dir)
	{
		// Steps outside the grid or beyond the shown count are skipped, but the walk still passes
		// through them to reach last.
		if (idx >= 0 && idx < nbr_shown)
		{
			_step_list[std::size_t (idx)]->setValue (find_value (y), juce::sendNotificationAsync);
		}
		if (idx == last)
		{
			break;
		}
		// Along the line to the edge of the next step: from the point to the
		// edge of its own step first, then one step width at a time.
		double dx = double (dir) * step_w;
		if (idx == first)
		{
			// Example: with step_w 25 and pos.x 60 (step 2) moving right, the edge is 75 and dx is
			// 15; each later step adds 25.
			const double edge = (dir > 0) ? double (first + 1) * step_w : double (first) * step_w;
			dx = edge - double (pos.x);
		}
		y += slope * dx;
	}
	// Slider values change at once while their async notifications come later, so rendering now
	// makes the bars follow the mouse immediately.
	repaint_cache ();
}

void GraphicalStepSequencer::render_cache ()
{
	// The image is cleared because paint_background draws over it. The transform maps component
	// pixels to image pixels; for example, 200 wide into 400 gives scale 2.
	_image.clear (_image.getBounds ());
	juce::Graphics g (_image);
	const int w = getWidth ();
	if (w > 0)
	{
		g.addTransform (juce::AffineTransform::scale (float (_image.getWidth ()) / float (w)));
	}
	paint_background (g);
	++_nbr_renders;
}
