/*
 * Implements a segmented level meter. set_meter_bounds renders a full-height lit column image once
 * per size. paint draws the unlit segments, then copies the bottom of that image up to the shown
 * level. A 50 ms timer reads the level from the engine through a MeterReader and repaints when the
 * read reports it. Nothing is read or drawn until the meter has a bridge, a size and a valid bar
 * image.
 */
#include "gui/displays/VuMeter.h"

#include "host/DspInterface.h"
#include "host/GuiInterface.h"

VuMeter::VuMeter (const ParamMap &param_map, int dir, int chn, int style, int nbr_segments, int gap,
                  juce::Colour bar_colour, juce::Colour second_colour, juce::Colour peak_colour,
                  juce::Colour unlit_colour, float split)
: GuiPart (param_map, "VuMeter " + juce::String (dir) + juce::String (chn))
, _dir (dir)
, _chn (chn)
, _split (split)
, _style (style)
, _nbr_segments (nbr_segments)
, _gap (gap)
, _bar_colour (bar_colour)
, _second_colour (second_colour)
, _peak_colour (peak_colour)
, _unlit_colour (unlit_colour)
, _reader (dir, chn, _fall_factor, _hold)
{
	// The timer starts at construction, before any size is known; is_live keeps early ticks from
	// reading.
	startTimer (_interval_ms);
}

VuMeter::~VuMeter ()
{
	stopTimer ();
	_bar_image = juce::Image ();
}

void VuMeter::set_meter_bounds (juce::Rectangle<int> bounds)
{
	setBounds (bounds);
	render_bar_image ();
}

void VuMeter::paint (juce::Graphics &g)
{
	if (! is_live ())
	{
		return;
	}
	const int w = getWidth ();
	const int h = getHeight ();
	// Segment pitch in whole pixels: height 100 with 8 segments gives 12.
	const int s = h / _nbr_segments;

	// Whole segments only.
	const int lit_h =
	    int (float (int (get_shown_level () * float (_nbr_segments))) * float (h) / float (_nbr_segments));

	g.setColour (_unlit_colour);
	for (int i = 0; i <= _nbr_segments; ++i)
	{
		g.fillRect (0, i * s, w, s - _gap);
	}
	// lit_h counts whole segments: level 0.3 with 8 segments and height 100 gives int (2.4) = 2
	// segments, 25 pixels. A level under one segment draws nothing lit.
	if (lit_h > 0)
	{
		// Images take the context's opacity, which the unlit colour set.
		g.setOpacity (1.0f);
		// Source and destination rectangles match, so the image's bottom lit_h rows are copied at
		// their own place and the colour boundary stays fixed as the level rises.
		g.drawImage (_bar_image, 0, h - lit_h, w, lit_h, 0, h - lit_h, _bar_image.getWidth (), lit_h);
	}
}

void VuMeter::set_window_shown (bool flag)
{
	if (flag)
	{
		startTimer (_interval_ms);
	}
	else
	{
		stopTimer ();
	}
	GuiPart::set_window_shown (flag);
}

void VuMeter::timerCallback ()
{
	if (! is_live ())
	{
		return;
	}
	// is_live has checked the bridge, so get_gui_interface is not null here.
	if (_reader.read (get_gui_interface ()->use_dsp_interface ().use_engine ()))
	{
		repaint ();
	}
}

bool VuMeter::is_live () const noexcept
{
	return get_gui_interface () != nullptr && _bar_image.isValid () && getWidth () > 0 && getHeight () > 0;
}

void VuMeter::render_bar_image ()
{
	const int w = getWidth ();
	const int h = getHeight ();
	// No size or no segments leaves an invalid image, which keeps is_live false and avoids
	// dividing by zero segments.
	if (w <= 0 || h <= 0 || _nbr_segments <= 0)
	{
		_bar_image = juce::Image ();
		return;
	}

	// Gap rows and the rows below the last segment stay black.
	_bar_image = juce::Image (juce::Image::RGB, w, h, true);
	juce::Graphics g (_bar_image);
	g.fillAll (juce::Colours::black);
	const int s = h / _nbr_segments;
	// y0 is the top of the lower zone: height 100 and split 0.8 give y0 20. With pitch 12, the
	// segment at y 24 takes the bar colour and the one at y 12 takes the peak colour.
	const int y0 = h - int (float (h) * _split);
	for (int i = 0; i <= _nbr_segments; ++i)
	{
		g.setColour ((i * s > y0) ? _bar_colour : _peak_colour);
		g.fillRect (0, i * s, w, s - _gap);
	}
}
