#pragma once

namespace nuk::dsp
{

// The two steps every linear glide shares, whatever the precision of its
// start and target: advance by nbr_spl frames of step and land exactly on
// the target, or end the move there at once. A move that has ended has a
// step of 0 and starts from its target.
template <class V, class T>
inline void advance_move (V &val, T &start, double &step, T target, int nbr_spl) noexcept
{
	if (step != 0)
	{
		val += double (nbr_spl) * step;
		if ((val - double (target)) * step >= 0)
		{
			val = V (target);
			start = target;
			step = 0;
		}
	}
}

template <class V, class T>
inline void end_move (V &val, T &start, double &step, T target) noexcept
{
	start = target;
	val = V (target);
	step = 0;
}

} // namespace nuk::dsp
