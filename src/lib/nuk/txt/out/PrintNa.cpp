/*
 * Writes formatted text into a caller's buffer and keeps the full length even past capacity, so
 * truncation can be reported.
 */
#include "nuk/txt/out/PrintNa.h"

#include <limits>

namespace nuk::txt::out
{

PrintNa::PrintNa (char buf[], int capacity) noexcept
: _buf (buf)
, _capacity ((capacity < 0) ? 0 : capacity)
{
	// The buffer has capacity + 1 bytes, so byte 0 exists even at capacity 0.
	_buf[0] = '\0';
}

void PrintNa::print_begin () noexcept
{
	_length = 0;
}

void PrintNa::print_char (char c) noexcept
{
	if (_length < _capacity)
	{
		_buf[_length] = c;
	}
	// The count saturates at INT_MAX instead of overflowing.
	if (_length < std::numeric_limits<int>::max ())
	{
		++_length;
	}
}

void PrintNa::print_end () noexcept
{
	// After an overflow the terminator goes at index capacity, the last byte of the buffer.
	_buf[(_length < _capacity) ? _length : _capacity] = '\0';
}

void PrintNa::do_reset (const char /*fmt_0*/[], int /*size_hint*/) noexcept
{
	_length = 0;
	_buf[0] = '\0';
}

bool PrintNa::do_is_truncated () const noexcept
{
	return _capacity < _length;
}

int PrintNa::do_get_length () const noexcept
{
	return _length;
}

} // namespace nuk::txt::out
