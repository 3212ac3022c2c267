/*
 * Turns the modulator's two monitor outputs into what the viewer draws. read wraps the phase less
 * the offset into the marker and rescales output 0 into the curve's level for the scale.
 * get_dot_ratio turns that level into a distance from the top.
 */
#include "gui/displays/readers/ViewerReader.h"

#include "engine/graph/Output.h"

ViewerReader::ViewerReader (Scale scale) noexcept
: _scale (scale)
{
}

void ViewerReader::set_outputs (const Output *value_ptr, const Output *phase_ptr) noexcept
{
	_value_ptr = value_ptr;
	_phase_ptr = phase_ptr;
}

bool ViewerReader::read (float &old_marker) noexcept
{
	double p = _phase_ptr->read (0) - _phase_ofs;
	// Example: phase 0.1 with offset 0.3 gives -0.2, wrapped to 0.8.
	if (p < 0)
	{
		p += 1;
	}

	const double o = _value_ptr->read (0);
	switch (_scale)
	{
	case Scale::ADSR:
		// The modulator squeezes the envelope into 0.5 ... 1; the curve
		// draws it over the whole height.
		_level = float ((o - 0.5) * 2);
		break;
	case Scale::FOLLOWER:
		_level = float (o - 0.5);
		break;
	case Scale::LFO:
		_level = float (1 - 2 * o);
		break;
	}

	const float marker = float (p);
	if (marker == _marker)
	{
		return false;
	}
	old_marker = _marker;
	_marker = marker;
	return true;
}

float ViewerReader::get_dot_ratio () const noexcept
{
	if (_scale == Scale::LFO)
	{
		return 1 - (1 - _level) * 0.5f;
	}
	return 1 - _level;
}
