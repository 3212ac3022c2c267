#include "engine/param/ParamState.h"

void ParamState::set_target (double val) noexcept
{
	_smoother.set_target (val);
	notify ();
}

void ParamState::tick (int nbr_spl) noexcept
{
	if (_smoother.is_ramping ())
	{
		_prev = _smoother.get_val ();
		_smoother.tick (nbr_spl);
		_cur = _smoother.get_val ();
		notify ();
	}
	else
	{
		const double target = _smoother.get_target ();
		_cur = target;
		if (_prev != target)
		{
			_prev = target;
			notify ();
		}
	}
}

void ParamState::jump_to_target () noexcept
{
	_smoother.jump_to_target ();
	_prev = _smoother.get_target ();
	_cur = _prev;
	notify ();
}
