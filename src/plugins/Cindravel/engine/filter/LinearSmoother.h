#pragma once

// A linear glide towards a target over a fixed time, advanced in steps of
// any number of frames. The value lands exactly on the target.
class LinearSmoother
{
public:
	void set_time (float t) noexcept
	{
		_time = t;
		_len_spl = double (_time) * double (_sample_freq);
	}
	// Keeps the glide's remaining duration in seconds, not in frames.
	void set_sample_freq (float fs) noexcept;
	void set_target (float x) noexcept;
	void advance (int nbr_spl) noexcept;
	void jump () noexcept;

	bool is_moving () const noexcept { return _step != 0; }
	double get_current () const noexcept { return _current; }
	float get_target () const noexcept { return _target; }
	float get_time () const noexcept { return _time; }

private:
	float _time = 0.1f;
	float _sample_freq = 44100;
	float _start = 0;
	float _target = 0;
	double _current = 0;
	double _step = 0;
	// _time × _sample_freq, for the step of every new target
	double _len_spl = double (_time) * double (_sample_freq);
};
