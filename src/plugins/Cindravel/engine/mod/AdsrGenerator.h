#pragma once

#include <climits>

// Linear attack-decay-sustain-release segments. There is no note-off: the
// sustain stage lasts its own time, then the release starts by itself.
// Every stage lasts at least one frame; a new attack starts from the
// current value.
class AdsrGenerator
{
public:
	enum Stage : int
	{
		Stage_IDLE = 0,
		Stage_ATTACK,
		Stage_DECAY,
		Stage_SUSTAIN,
		Stage_RELEASE
	};

	void set_sample_freq (float fs) noexcept { _sample_freq = fs; }
	void set_attack (float t) noexcept { _time_atk = t; }
	void set_decay (float t) noexcept { _time_dcy = t; }
	void set_sustain_level (float lvl) noexcept { _sus_lvl = lvl; }
	void set_sustain_time (float t) noexcept { _time_sus = t; }
	void set_release (float t) noexcept { _time_rls = t; }

	void start_attack () noexcept;
	void release () noexcept;
	void clear () noexcept;
	void process (int nbr_spl) noexcept;

	double get_val () const noexcept { return _val; }
	int get_stage () const noexcept { return _stage; }

private:
	static int compute_len (float t, float fs) noexcept;
	void end_stage () noexcept;
	void go_idle () noexcept;

	float _sample_freq = 44100;
	float _time_atk = 0.01f;
	float _time_dcy = 0.1f;
	float _sus_lvl = 0.85f;
	float _time_sus = 4;
	float _time_rls = 0.25f;
	double _val = 0;
	double _step = 0;
	int _frames_left = INT_MAX;
	int _stage = Stage_IDLE;
};
