#include "engine/mod/OscStepSeq.h"

#include <algorithm>

void OscStepSeq::set_nbr_steps (int nbr_steps) noexcept
{
	_nbr_steps = std::clamp (nbr_steps, 1, _max_nbr_steps);
}

void OscStepSeq::set_step (int index, float val) noexcept
{
	if (index >= 0 && index < _max_nbr_steps)
	{
		_steps[std::size_t (index)] = val;
	}
}

float OscStepSeq::get_step (int index) const noexcept
{
	return (index >= 0 && index < _max_nbr_steps) ? _steps[std::size_t (index)] : 0.f;
}

double OscStepSeq::do_get_val () const noexcept
{
	// Truncation, not floor: the two differ only below 0, where the clamp
	// takes both to step 0.
	const int pos = int (_nbr_steps * get_warped_phase ());
	const int index = std::clamp (pos, 0, _nbr_steps - 1);
	return apply_sign_polarity (_steps[std::size_t (index)]);
}
