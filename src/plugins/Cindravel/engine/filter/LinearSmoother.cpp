#include "engine/filter/LinearSmoother.h"

void LinearSmoother::set_sample_freq (float fs) noexcept
{
	_step *= double (_sample_freq) / double (fs);
	_sample_freq = fs;
}

void LinearSmoother::set_target (float x) noexcept
{
	_target = x;
	if (_time != 0)
	{
		_start = float (_current);
		_step = (double (x) - _current) / (double (_time) * double (_sample_freq));
	}
	else
	{
		_current = x;
		_start = x;
		_step = 0;
	}
}

void LinearSmoother::advance (int nbr_spl) noexcept
{
	if (_step != 0)
	{
		_current += double (nbr_spl) * _step;
		if ((_current - double (_target)) * _step >= 0)
		{
			_current = _target;
			_start = _target;
			_step = 0;
		}
	}
}

void LinearSmoother::jump () noexcept
{
	_start = _target;
	_current = _target;
	_step = 0;
}
