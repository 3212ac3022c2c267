#include "gui/displays/Oscilloscope.h"

Oscilloscope::Oscilloscope (const ParamMap &param_map, const ValueMap &value_map)
: _param_map (param_map)
, _value_map (value_map)
{
}

void Oscilloscope::set_param (int id)
{
	if (id != -1)
	{
		_plotted_id = id;
	}
}

void Oscilloscope::set_running (bool flag)
{
	if (flag)
	{
		startTimerHz (30);
	}
	else
	{
		stopTimer ();
	}
}
