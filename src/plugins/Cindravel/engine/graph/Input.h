#pragma once

#include "engine/graph/Output.h"

// An input cell of a node: the output that feeds it. A cell that is bound to
// nothing reads the silent output, so reading an input never needs a check.
class Input
{
public:
	Input () noexcept
	: _src_ptr (&Output::use_silent ())
	{
	}
	explicit Input (const Output &src) noexcept
	: _src_ptr (&src)
	{
	}

	const Output &use_src () const noexcept { return *_src_ptr; }
	void set_src (const Output &src) noexcept { _src_ptr = &src; }
	void set_silent () noexcept { _src_ptr = &Output::use_silent (); }
	bool is_silent () const noexcept { return _src_ptr == &Output::use_silent (); }

	double read (int pos = 0) const noexcept { return _src_ptr->read (pos); }

private:
	const Output *_src_ptr;
};
