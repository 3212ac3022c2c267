/*
 * Keeps the base value in output 0 and, each time the output list changes, caches sample 0 of
 * outputs 1 and 2. This lets the final subclass store the sums without virtual calls.
 */
#include "engine/graph/Value.h"

Value::Value (double val, bool ctrl_rate_flag)
: Processor (1, 3, ctrl_rate_flag)
, _val (val)
{
	get_output (0)->fill (val);
	find_sum_outputs ();
}

void Value::do_release_io ()
{
	Processor::do_release_io ();
	find_sum_outputs ();
}

void Value::do_add_output (Output *output_ptr)
{
	Processor::do_add_output (output_ptr);
	find_sum_outputs ();
}

void Value::do_set_output (Output *output_ptr, int index)
{
	Processor::do_set_output (output_ptr, index);
	find_sum_outputs ();
}

void Value::find_sum_outputs () noexcept
{
	// Counts with Processor's own hook rather than an override, so the cache matches the real
	// list; an absent or null output maps to _no_out_cell.
	Output *mod_out_ptr = use_own_out (1);
	Output *macro_out_ptr = use_own_out (2);
	_mod_cell_ptr = (mod_out_ptr != nullptr) ? &mod_out_ptr->use_first_cell () : &_no_out_cell;
	_macro_cell_ptr = (macro_out_ptr != nullptr) ? &macro_out_ptr->use_first_cell () : &_no_out_cell;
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

void Value::do_set_val (double val) noexcept
{
	_val.store (val, std::memory_order_relaxed);
	if (Output *out_ptr = use_out (0))
	{
		out_ptr->fill (val);
	}
}
