#pragma once

#include "engine/graph/Processor.h"

#include <atomic>

// The node that holds one parameter value: its base value in native units,
// and the per-sub-block sums of the modulation and macro offsets (normalised
// units). Output 0 carries the base value, output 1 the modulation sum,
// output 2 the macro sum (first sample). The one input is read by nothing.
// Any thread may set and read the base value; the audio thread owns the sums.
class Value : public Processor
{
public:
	Value (double val, bool ctrl_rate_flag);

	double get_val () const noexcept { return do_get_val (); }
	double get_mod () const noexcept { return do_get_mod (); }
	double get_macro () const noexcept { return do_get_macro (); }

	// Writes the base value into the whole buffer of output 0.
	void set_val (double val) noexcept { do_set_val (val); }
	// Write sample 0 of output 1 and 2 respectively.
	void set_mod (double val) noexcept { do_set_mod (val); }
	void set_macro (double val) noexcept { do_set_macro (val); }

	// Zeroes both sums as process () does, but leaves output 0 alone: it
	// holds the base value already (the constructor and set_val write it),
	// and the engine clears the sums it wrote at every sub-block.
	void clear_sums () noexcept
	{
		_mod.store (0, std::memory_order_relaxed);
		_macro.store (0, std::memory_order_relaxed);
	}

protected:
	// Clears both sums and copies the base value into the block of output 0.
	// Outputs 1 and 2 keep the sums last written until the next set_*.
	void do_process () noexcept override;

	virtual double do_get_val () const noexcept { return load_val (); }
	virtual double do_get_mod () const noexcept { return load_mod (); }
	virtual double do_get_macro () const noexcept { return load_macro (); }
	virtual void do_set_val (double val) noexcept;
	virtual void do_set_mod (double val) noexcept { store_sum (_mod, 1, val); }
	virtual void do_set_macro (double val) noexcept { store_sum (_macro, 2, val); }

	// What the hooks above do, callable without the dispatch by a final
	// subclass that keeps them and the output count of Processor: the
	// engine reads and writes the sums of every connection at every
	// sub-block.
	double load_val () const noexcept { return _val.load (std::memory_order_relaxed); }
	double load_mod () const noexcept { return _mod.load (std::memory_order_relaxed); }
	double load_macro () const noexcept { return _macro.load (std::memory_order_relaxed); }
	void store_mod (double val) noexcept { store_found (_mod, *_mod_cell_ptr, val); }
	void store_macro (double val) noexcept { store_found (_macro, *_macro_cell_ptr, val); }

	// The outputs change only through these: each finds the sums' outputs
	// again, for the stores above.
	void do_release_io () override;
	void do_add_output (Output *output_ptr) override;
	void do_set_output (Output *output_ptr, int index) override;

private:
	// Writes a sum and sample 0 of its output, when the node still has that
	// output (its outputs may have been released or replaced by empty
	// entries).
	void store_sum (std::atomic<double> &sum, int index, double val) noexcept
	{
		sum.store (val, std::memory_order_relaxed);
		if (Output *out_ptr = use_out (index))
		{
			out_ptr->write (val);
		}
	}
	// As store_sum without the dispatch, into sample 0 of the output found
	// when the outputs last changed.
	static void store_found (std::atomic<double> &sum, std::atomic<double> &cell, double val) noexcept
	{
		sum.store (val, std::memory_order_relaxed);
		cell.store (val, std::memory_order_relaxed);
	}
	void find_sum_outputs () noexcept;
	Output *use_out (int index) noexcept { return (index < get_nbr_outputs ()) ? get_output (index) : nullptr; }
	Output *use_own_out (int index) noexcept
	{
		return (index < Processor::do_get_nbr_outputs ()) ? get_output (index) : nullptr;
	}

	std::atomic<double> _val{ 0 };
	std::atomic<double> _mod{ 0 };
	std::atomic<double> _macro{ 0 };
	// Sample 0 of output 1 and 2, or _no_out_cell for an output the node
	// does not have (then nothing reads what goes there): the stores need
	// no test.
	std::atomic<double> _no_out_cell{ 0 };
	std::atomic<double> *_mod_cell_ptr = &_no_out_cell;
	std::atomic<double> *_macro_cell_ptr = &_no_out_cell;
};

namespace cr
{

// The control-rate value node: one-sample outputs, block size 1. Every
// engine parameter is one of these.
class Value final : public ::Value
{
public:
	explicit Value (double val = 0)
	: ::Value (val, true)
	{
	}

	// Nothing can override the hooks of this class: these are the same
	// operations without the dispatch.
	double get_val () const noexcept { return load_val (); }
	double get_mod () const noexcept { return load_mod (); }
	double get_macro () const noexcept { return load_macro (); }
	void set_mod (double val) noexcept { store_mod (val); }
	void set_macro (double val) noexcept { store_macro (val); }
};

} // namespace cr
