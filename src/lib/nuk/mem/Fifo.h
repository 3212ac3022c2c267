#pragma once

#include <cassert>
#include <vector>

namespace nuk::mem
{

// History of the last N values, always full: each push overwrites the oldest.
// No protection of its own.
template <class T>
class Fifo
{
public:
	Fifo (int nbr_elt, T fill_val)
	: _buf (nbr_elt, fill_val)
	{
		assert (nbr_elt > 0);
	}
	virtual ~Fifo () = default;

	int get_size () const noexcept { return int (_buf.size ()); }

	// Overwrites the oldest value.
	void push (T val) noexcept
	{
		++_write_pos;
		if (_write_pos == get_size ())
		{
			_write_pos = 0;
		}
		_buf[_write_pos] = val;
	}

	// i-th oldest value, i in [0, N).
	T get_oldest (int i) const noexcept
	{
		assert (i >= 0 && i < get_size ());
		int pos = _write_pos + 1 + i;
		if (pos >= get_size ())
		{
			pos -= get_size ();
		}
		return _buf[pos];
	}

private:
	std::vector<T> _buf;
	int _write_pos = 0;
};

} // namespace nuk::mem
