#pragma once

namespace nuk
{
namespace dsp
{

// Linear smoother: a value that moves towards its target at a constant rate
// chosen so that a move, whatever its size, takes the inertia time. With a
// time of 0 a new target is taken at once. Real-time safe; no allocation.
class InertiaLin
{
public:
	// Seconds for a move; negative counts as 0.
	void set_inertia_time (double t) noexcept;
	double get_inertia_time () const noexcept { return _time; }

	// Keeps a move in progress at the same speed in seconds.
	void set_sample_freq (double sample_freq) noexcept;
	double get_sample_freq () const noexcept { return _sample_freq; }

	// A reversal, or a faster move, takes the new step at once; a slower one
	// keeps the present step until the target is reached.
	void set_target (double val) noexcept;

	// Advances by nbr_spl frames, stopping exactly at the target.
	void tick (int nbr_spl) noexcept;

	// Ends any move at the target.
	void jump_to_target () noexcept;

	double get_val () const noexcept { return _val; }
	double get_target () const noexcept { return _target; }
	double get_start () const noexcept { return _start; }
	double get_step () const noexcept { return _step; }
	bool is_ramping () const noexcept { return _step != 0; }

private:
	void update_factor () noexcept;

	double _time = 0;
	double _sample_freq = 44100;
	double _factor = 0; // 1 / (time * rate)
	double _start = 0;
	double _target = 0;
	double _val = 0;
	double _step = 0; // 0 when not moving
};

} // namespace dsp
} // namespace nuk
