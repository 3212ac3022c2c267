#pragma once

class PluginEngine;

// The level meter's reading of one of the engine's four signal levels: a new
// peak is shown at once and held for a number of readings, then the shown
// level falls exponentially towards the current level until it is within
// 0.01 of it, where it lands exactly.
//
// It reads the engine's level with a relaxed atomic load and keeps nothing
// of the audio thread's, so any thread may read while the engine renders. No
// framework here, so the engine and the reader can be checked together
// without it.
class MeterReader
{
public:
	// dir: 0 input, 1 output; chn 0 or 1. fall_factor: the part of the
	// distance to the current level kept at each fall; hold: the readings a
	// new peak stays, the one that raised it included.
	MeterReader (int dir, int chn, float fall_factor, int hold) noexcept;

	// One reading of the engine's level. true when the meter must repaint.
	bool read (const PluginEngine &engine) noexcept;

	// One reading of the level x, clamped to 0 ... 1 (an RMS of a hot signal
	// exceeds 1). true when the meter must repaint.
	bool take (float x) noexcept;

	float get_shown_level () const noexcept { return _shown; }
	float get_target () const noexcept { return _target; }
	int get_hold_counter () const noexcept { return _hold_cnt; }

private:
	static constexpr float _land_dist = 0.01f;

	int _dir;
	int _chn;
	float _fall_factor;
	int _hold;
	float _shown = 0;
	float _target = 0;
	int _hold_cnt = 0;
};
