#include "engine/graph/Value.h"

Value::Value (double val, bool ctrl_rate_flag)
: Processor (1, 3, ctrl_rate_flag)
, _val (val)
{
	get_output (0)->fill (val);
}

// Tolerates a node whose outputs were released or replaced by empty entries.
Output *Value::use_out (int index) noexcept
{
	return (index < get_nbr_outputs ()) ? get_output (index) : nullptr;
}

void Value::do_process () noexcept
{
	_mod.store (0, std::memory_order_relaxed);
	_macro.store (0, std::memory_order_relaxed);
	if (Output *out_ptr = use_out (0))
	{
		out_ptr->fill (_val.load (std::memory_order_relaxed), get_block_size ());
	}
}

double Value::do_get_val () const noexcept
{
	return _val.load (std::memory_order_relaxed);
}

double Value::do_get_mod () const noexcept
{
	return _mod.load (std::memory_order_relaxed);
}

double Value::do_get_macro () const noexcept
{
	return _macro.load (std::memory_order_relaxed);
}

void Value::do_set_val (double val) noexcept
{
	_val.store (val, std::memory_order_relaxed);
	if (Output *out_ptr = use_out (0))
	{
		out_ptr->fill (val);
	}
}

void Value::do_set_mod (double val) noexcept
{
	_mod.store (val, std::memory_order_relaxed);
	if (Output *out_ptr = use_out (1))
	{
		out_ptr->write (val);
	}
}

void Value::do_set_macro (double val) noexcept
{
	_macro.store (val, std::memory_order_relaxed);
	if (Output *out_ptr = use_out (2))
	{
		out_ptr->write (val);
	}
}
