#pragma once

#include "engine/mod/OscPhaseCore.h"

// Variable slope: falls from 1 to -1 over the first t of the cycle and
// rises back over the rest; the shape s flattens both ramps towards a
// pulse of width t.
class OscVariSlope : public OscPhaseCore
{
protected:
	void do_set_variation (int index, double val) noexcept override;
	bool do_is_using_variation (int index) const noexcept override;
	double do_get_val () const noexcept override;

private:
	void update_slopes () noexcept;

	double _time = 0;
	double _shape = 0;
	double _slope_1 = 0;
	double _slope_2 = 2;
	double _offset_2 = -1;
};
