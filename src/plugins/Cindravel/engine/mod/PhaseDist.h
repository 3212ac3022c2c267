#pragma once

// Piecewise-linear phase warp: the first (knee) part of a cycle plays the
// first half of the shape, the rest the second half. An amount of 0.5
// leaves the phase untouched. The offset moves where the cycle starts.
class PhaseDist
{
public:
	PhaseDist () = default;
	virtual ~PhaseDist () = default;

	void set_phase_dist (double amt) noexcept;
	void set_phase_dist_offset (double ofs) noexcept;
	double warp (double phase) const noexcept;
	bool is_active () const noexcept { return _active_flag; }

private:
	double _knee = 0.5;
	double _offset = 0;
	double _slope_1 = 1;
	double _slope_2 = 1;
	double _shift = 0;
	bool _active_flag = false;
};
