#pragma once

namespace nuk::dsp
{

// A gain that moves linearly to its target over one block length. Callers
// read the start and end values of the current block and advance once per
// block; the gain reaches the target exactly, never overshoots it.
class Ramp
{
public:
	virtual ~Ramp () = default;

	// Starts a move from the current end value that lasts one block length.
	void set_target (float x) noexcept;
	// Moves the block window by n frames: the old end becomes the start.
	void advance (int n) noexcept;
	// A moving ramp keeps its target and reaches it one new length from now.
	void set_length (int len, float len_inv) noexcept;
	void jump () noexcept;

	float get_start () const noexcept { return _start; }
	float get_end () const noexcept { return _end; }
	float get_target () const noexcept { return _target; }
	float get_step () const noexcept { return _step; }
	int get_length () const noexcept { return _len; }
	bool is_moving () const noexcept { return _remaining > 0; }

private:
	int _len = 64;
	int _remaining = 0;
	float _len_inv = 1.0f / 64;
	float _start = 1;
	float _end = 1;
	float _target = 1;
	float _step = 0;
};

} // namespace nuk::dsp
