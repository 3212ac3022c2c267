#include "gui/displays/Oscilloscope.h"

#include "gui/resources/ResourceIds.h"
#include "gui/resources/ResourceTable.h"
#include "gui/resources/SharedColours.h"

#include "engine/graph/Value.h"

namespace
{

// The trace runs 2 pixels past every edge, so its rounded ends and a value
// at the end of its range stay inside the picture's frame.
constexpr float edge = 2.0f;

} // namespace

Oscilloscope::Oscilloscope (const ParamMap &param_map, const ValueMap &value_map)
: _history (_history_len, 0.0f)
, _value_map (value_map)
, _param_map (param_map)
, _background (ResourceTable::get_picture (ResourceIds::_oscilloscope_background))
{
	// One start point and one point per sample: no allocation per tick.
	_trace.preallocateSpace (3 * (_history_len + 1));
	_next_trace.preallocateSpace (3 * (_history_len + 1));
}

Oscilloscope::~Oscilloscope ()
{
	stopTimer ();
}

void Oscilloscope::set_param (int id)
{
	if (id == -1 || id == _plotted_id)
	{
		return;
	}
	_plotted_id = id;

	const auto val_it = _value_map.find (id);
	_plotted_val_ptr = (val_it != _value_map.end ()) ? val_it->second : nullptr;
	const auto param_it = _param_map.find (id);
	const ParamDescInterface *desc_ptr = (param_it != _param_map.end ()) ? param_it->second.desc_ptr : nullptr;
	_reader.set_target (desc_ptr, _plotted_val_ptr);
}

void Oscilloscope::set_running (bool flag)
{
	if (flag)
	{
		startTimerHz (_rate_hz);
	}
	else
	{
		stopTimer ();
	}
}

void Oscilloscope::paint (juce::Graphics &g)
{
	if (_background.isValid ())
	{
		g.drawImageWithin (_background, 0, 0, getWidth (), getHeight (), juce::RectanglePlacement::centred);
	}
	g.setColour (juce::Colour (SharedColours::_meter_level));
	g.strokePath (_trace, juce::PathStrokeType (2.0f, juce::PathStrokeType::beveled, juce::PathStrokeType::rounded));
}

void Oscilloscope::resized ()
{
	// The trace takes the new size at the next tick.
}

void Oscilloscope::timerCallback ()
{
	if (_plotted_id != -1 && _reader.can_read ())
	{
		_history.push (_reader.read_sample ());
	}

	_next_trace.clear ();
	if (_plotted_id != -1)
	{
		const float w = float (getWidth ());
		const float h = float (getHeight ());
		_next_trace.startNewSubPath (-edge, h * 0.5f);
		for (int i = 0; i < _history_len; ++i)
		{
			const float x = float (i) / float (_history_len) * (w + 2 * edge) - edge;
			const float y = _history.get_oldest (i) * (h - 2 * edge) + edge;
			_next_trace.lineTo (x, y);
		}
	}
	// A trace that did not move asks for no frame: a still scope costs
	// nothing.
	if (_next_trace == _trace)
	{
		return;
	}
	_trace.swapWithPath (_next_trace);
	repaint ();
}
