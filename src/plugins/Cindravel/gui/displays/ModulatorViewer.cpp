/*
 * Implements the shared base of the modulator viewers: a background picture, a curve handed in by
 * each subclass, and a live marker and dot driven by a ViewerReader on a timer. Running needs both
 * a request through set_running and a shown window. follow_running reconciles the two, binding the
 * reader to the modulator's value and phase monitor outputs before starting the timer. Each tick
 * reads once and repaints only the strips around the marker's old and new positions.
 */
#include "gui/displays/ModulatorViewer.h"

#include "gui/resources/ResourceIds.h"
#include "gui/resources/ResourceTable.h"
#include "gui/resources/SharedColours.h"
#include "host/DspInterface.h"
#include "host/GuiInterface.h"

#include "engine/desc/ParamIds.h"
#include "engine/param/ParamDescInterface.h"

namespace
{

constexpr int name_len = 124;
constexpr std::uint32_t marker_colour = 0x33ffffff;
constexpr std::uint32_t dot_ring_colour = 0xff808080;
constexpr std::uint32_t dot_centre_colour = 0xff000000;

} // namespace

ModulatorViewer::ModulatorViewer (const ParamMap &param_map, int base_id, ViewerReader::Scale scale,
                                  const juce::String &name)
: GuiPart (param_map, name)
, _base_id (base_id)
, _reader (scale)
, _background (ResourceTable::get_picture (ResourceIds::_viewer_background))
{
}

ModulatorViewer::~ModulatorViewer ()
{
	// The timer is stopped first, so no tick runs while the viewer's members are being destroyed.
	stopTimer ();
}

void ModulatorViewer::set_running (bool flag)
{
	_running_asked_flag = flag;
	follow_running ();
}

void ModulatorViewer::set_window_shown (bool flag)
{
	_window_shown_flag = flag;
	follow_running ();
	GuiPart::set_window_shown (flag);
}

void ModulatorViewer::follow_running ()
{
	// Either flag off stops the viewer. Forgetting the phase output turns is_running false, so the
	// repaint removes the marker.
	if (! _running_asked_flag || ! _window_shown_flag)
	{
		_reader.forget_phase ();
		stopTimer ();
		repaint ();
		return;
	}
	// A bound phase output means the viewer is already running, so a repeated request skips the
	// lookup. Without a bridge, the request waits for the next set_running or set_window_shown
	// call.
	if (is_running () || get_gui_interface () == nullptr)
	{
		return;
	}
	const DspInterface &dsp = get_gui_interface ()->use_dsp_interface ();
	_reader.set_outputs (dsp.find_monitor_output (ParamIds::mod_value_monitor_id (_base_id)),
	                     dsp.find_monitor_output (ParamIds::mod_phase_monitor_id (_base_id)));
	startTimerHz (_rate_hz);
}

void ModulatorViewer::paint (juce::Graphics &g)
{
	const int w = getWidth ();
	const int h = getHeight ();
	if (_background.isValid ())
	{
		g.drawImageWithin (_background, 0, 0, w, h, juce::RectanglePlacement::stretchToFit);
	}
	g.setColour (juce::Colour (SharedColours::_amber_text));
	g.strokePath (_curve, juce::PathStrokeType (1.5f, juce::PathStrokeType::beveled, juce::PathStrokeType::rounded));

	const float marker = _reader.get_marker ();
	// The marker is drawn only while running and for a position in 0 up to just under 1; -1 or 1
	// hides it.
	if (! is_running () || marker < 0 || marker >= 1)
	{
		return;
	}
	// With width 200 and marker 0.25, this is a 1-pixel line centred at x 50.
	const float x = float (w) * marker;
	g.setColour (juce::Colour (marker_colour));
	g.fillRect (x - 0.5f, 0.0f, 1.0f, float (h));
	// The dot's height is the reader's ratio times the viewer height; it sits on the marker line
	// as a 6-pixel ring with a 3-pixel centre.
	const float y = float (h) * _reader.get_dot_ratio ();
	g.setColour (juce::Colour (dot_ring_colour));
	g.fillEllipse (x - 3.0f, y - 3.0f, 6.0f, 6.0f);
	g.setColour (juce::Colour (dot_centre_colour));
	g.fillEllipse (x - 1.5f, y - 1.5f, 3.0f, 3.0f);
}

void ModulatorViewer::resized ()
{
	// The curve keeps its shape until the page sends new values.
}

void ModulatorViewer::timerCallback ()
{
	if (! _reader.can_read ())
	{
		return;
	}
	float old_marker = -1;
	// read stores the previous marker position in old_marker; a failed read repaints nothing.
	if (! _reader.read (old_marker))
	{
		return;
	}
	const int w = getWidth ();
	const int h = getHeight ();
	const int half = _strip_width / 2;
	// Each strip is 8 pixels wide, centred on a marker position: with width 200, an old marker of
	// 0.5 repaints x 96 to 104.
	repaint (int (float (w) * old_marker - float (half)), 0, _strip_width, h);
	repaint (int (float (w) * _reader.get_marker () - float (half)), 0, _strip_width, h);
}

juce::String ModulatorViewer::find_param_name (const ParamMap &param_map, int base_id)
{
	const auto it = param_map.find (base_id);
	if (it == param_map.end () || it->second.desc_ptr == nullptr)
	{
		// The name is empty when the id or its description is missing.
		return {};
	}
	// The description's name is asked for at up to name_len characters.
	return juce::String::fromUTF8 (it->second.desc_ptr->get_name (name_len).c_str ());
}

void ModulatorViewer::set_curve (const juce::Path &curve)
{
	_curve = curve;
	repaint ();
}

void ModulatorViewer::set_output_range (double lo, double hi) noexcept
{
	// Stored only for the getters; paint does not use the range.
	_output_min = lo;
	_output_max = hi;
}
