#pragma once

namespace nuk::txt::out
{

// An output device receives one text at a time: print_begin, the chars,
// then print_end. A device never fails; a bounded device cuts the text.
class DevInterface
{
public:
	DevInterface () = default;
	DevInterface (const DevInterface &) = default;
	DevInterface &operator= (const DevInterface &) = default;
	virtual ~DevInterface () = default;

	virtual void print_begin () noexcept = 0;
	virtual void print_char (char c) noexcept = 0;
	virtual void print_end () noexcept = 0;
};

} // namespace nuk::txt::out
