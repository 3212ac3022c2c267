#pragma once

#include "nuk/txt/out/PrintInterface.h"

namespace nuk::txt::out
{

// Prints into a caller's buffer of capacity + 1 bytes (the text and its
// terminator), never past it. The length keeps counting what did not fit.
class PrintNa : public PrintInterface
{
public:
	PrintNa (char buf[], int capacity) noexcept;
	~PrintNa () override = default;

	void print_begin () noexcept override;
	void print_char (char c) noexcept override;
	void print_end () noexcept override;

protected:
	void do_reset (const char fmt_0[], int size_hint) noexcept override;
	bool do_is_truncated () const noexcept override;
	int do_get_length () const noexcept override;

private:
	char *_buf;
	int _capacity;
	int _length = 0;
};

} // namespace nuk::txt::out
