/*
 * set_target spreads the distance over one length; advance moves the end block by block and snaps
 * to the target once less than one frame remains.
 */
#include "nuk/dsp/Ramp.h"

namespace nuk::dsp
{

void Ramp::set_target (float x) noexcept
{
	_remaining = _len;
	_target = x;
	_step = (x - _end) * _len_inv;
}

void Ramp::advance (int n) noexcept
{
	_start = _end;
	if (_remaining > 0)
	{
		_remaining -= n;
		_end += float (n) * _step;
		// A 64-frame ramp advanced by 32 twice reaches remaining 0, and end is set to the target.
		if (_remaining < 1)
		{
			_end = _target;
			_remaining = 0;
			_step = 0;
		}
	}
}

void Ramp::set_length (int len, float len_inv) noexcept
{
	if (len != _len)
	{
		_len = len;
		_len_inv = len_inv;
		if (_remaining > 0 && _step != 0)
		{
			_remaining = _len;
			_step = (_target - _end) * _len_inv;
		}
	}
}

void Ramp::jump () noexcept
{
	_start = _target;
	_end = _target;
	_step = 0;
	_remaining = 0;
}

} // namespace nuk::dsp
