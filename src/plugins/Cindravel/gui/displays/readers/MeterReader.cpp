/*
 * Turns the engine's level readings into the meter's shown level. read passes the level for the
 * reader's direction and channel to take, which jumps to a new peak at once, holds it, then lets
 * it fall.
 */
#include "gui/displays/readers/MeterReader.h"

#include "engine/PluginEngine.h"

#include <algorithm>

MeterReader::MeterReader (int dir, int chn, float fall_factor, int hold) noexcept
: _dir (dir)
, _chn (chn)
, _fall_factor (fall_factor)
, _hold (hold)
{
}

bool MeterReader::read (const PluginEngine &engine) noexcept
{
	return take (engine.get_level (_dir, _chn));
}

bool MeterReader::take (float x) noexcept
{
	// NaN reads as silence.
	x = (x > 0) ? std::min (x, 1.0f) : 0.0f;

	bool repaint_flag = false;
	if (x > _shown)
	{
		_hold_cnt = _hold;
		_shown = x;
		repaint_flag = true;
	}
	_target = x;

	if (_hold_cnt > 0)
	{
		--_hold_cnt;
		return repaint_flag;
	}

	// Example: fall_factor 0.5, shown 0.8 and target 0.2 give g = 0.5.
	const float g = (_shown - _target) * _fall_factor + _target;
	_shown = g;
	if (g - _target <= _land_dist)
	{
		_shown = _target;
		// On landing, repaints only for a raised peak or a value that still moved.
		return repaint_flag || g != _target;
	}
	return true;
}
