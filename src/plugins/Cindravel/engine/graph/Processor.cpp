/*
 * Builds a node's own input cells and outputs, then binds, unbinds and registers cells and outputs
 * through virtual do_ hooks. Owned cells and outputs sit in _owned_in and _owned_out, while
 * _in_list and _out_list hold the raw pointers the node uses, whether owned or handed in.
 * Unbinding always points a cell at the silent output and never removes it, so indices stay
 * stable.
 */
#include "engine/graph/Processor.h"

#include <algorithm>
#include <stdexcept>

// Control-rate nodes get one-sample outputs and block size 1, and every new cell starts on the
// silent output.
Processor::Processor (int nbr_in, int nbr_out, bool ctrl_rate_flag)
: _block_size (ctrl_rate_flag ? 1 : Output::_max_block_size)
, _ctrl_rate_flag (ctrl_rate_flag)
{
	for (int i = 0; i < nbr_in; ++i)
	{
		_owned_in.push_back (std::make_unique<Input> ());
		_in_list.push_back (_owned_in.back ().get ());
	}
	for (int i = 0; i < nbr_out; ++i)
	{
		if (ctrl_rate_flag)
		{
			_owned_out.push_back (std::make_unique<cr::Output> ());
		}
		else
		{
			_owned_out.push_back (std::make_unique<Output> ());
		}
		// The owner lets disconnect_processor find every cell that reads any output of this node.
		_owned_out.back ()->set_owner (this);
		_out_list.push_back (_owned_out.back ().get ());
	}
}

void Processor::connect_input (const Output &output, int index)
{
	// A null entry left by set_input growth counts as missing, just like an index past the end.
	if (index < 0 || index >= int (_in_list.size ()) || _in_list[index] == nullptr)
	{
		throw std::out_of_range ("Processor::connect_input(): no input cell at this index");
	}
	_in_list[index]->set_src (output);
}

void Processor::connect_input (const Processor &node, int index)
{
	if (node.get_nbr_outputs () < 1 || node.get_output (0) == nullptr)
	{
		throw std::out_of_range ("Processor::connect_input(): the node has no output 0");
	}
	connect_input (*node.get_output (0), index);
}

void Processor::connect_output (const Output &output)
{
	// For cells [A, silent, B] this binds the middle cell and adds nothing; for [A, B] it appends
	// a third cell.
	for (Input *cell_ptr : _in_list)
	{
		if (cell_ptr != nullptr && cell_ptr->is_silent ())
		{
			cell_ptr->set_src (output);
			return;
		}
	}
	_owned_in.push_back (std::make_unique<Input> (output));
	// Going through add_input lets a subclass that overrides do_add_input see the new cell.
	add_input (_owned_in.back ().get ());
}

void Processor::connect_output (const Processor &node)
{
	if (node.get_nbr_outputs () < 1 || node.get_output (0) == nullptr)
	{
		throw std::out_of_range ("Processor::connect_output(): the node has no output 0");
	}
	connect_output (*node.get_output (0));
}

void Processor::do_release_io ()
{
	// Handed-in cells and outputs are only dropped from the lists, while the owned ones are freed,
	// so no list entry is left pointing at freed storage.
	_in_list.clear ();
	_out_list.clear ();
	_owned_in.clear ();
	_owned_out.clear ();
}

void Processor::do_set_sample_freq (int sample_freq) noexcept
{
	_sample_freq = sample_freq;
}

void Processor::do_set_block_size (int block_size) noexcept
{
	// Buffers are never resized, so the block size stays within them.
	_block_size = _ctrl_rate_flag ? 1 : std::clamp (block_size, 1, int (Output::_max_block_size));
}

void Processor::do_set_control_rate (bool ctrl_rate_flag) noexcept
{
	_ctrl_rate_flag = ctrl_rate_flag;
	if (ctrl_rate_flag)
	{
		_block_size = 1;
	}
}

void Processor::do_disconnect_input (int index)
{
	if (index < 0 || index >= int (_in_list.size ()))
	{
		throw std::out_of_range ("Processor::disconnect_input(): index out of range");
	}
	if (_in_list[index] != nullptr)
	{
		_in_list[index]->set_silent ();
	}
}

void Processor::do_disconnect_processor (const Processor &node) noexcept
{
	for (Input *cell_ptr : _in_list)
	{
		// A cell reading the silent output never matches, because that output has no owner.
		if (cell_ptr != nullptr && cell_ptr->use_src ().get_owner () == &node)
		{
			cell_ptr->set_silent ();
		}
	}
}

void Processor::do_disconnect_output (const Output &output) noexcept
{
	for (Input *cell_ptr : _in_list)
	{
		if (cell_ptr != nullptr && &cell_ptr->use_src () == &output)
		{
			cell_ptr->set_silent ();
		}
	}
}

void Processor::do_add_input (Input *cell_ptr)
{
	_in_list.push_back (cell_ptr);
}

void Processor::do_set_input (Input *cell_ptr, int index)
{
	if (index < 0)
	{
		throw std::out_of_range ("Processor::set_input(): negative index");
	}
	// With two entries and index 4, the list grows to five and entries 2 and 3 stay null.
	if (index >= int (_in_list.size ()))
	{
		_in_list.resize (index + 1, nullptr);
	}
	_in_list[index] = cell_ptr;
}

void Processor::do_add_output (Output *output_ptr)
{
	_out_list.push_back (output_ptr);
}

void Processor::do_set_output (Output *output_ptr, int index)
{
	if (index < 0)
	{
		throw std::out_of_range ("Processor::set_output(): negative index");
	}
	if (index >= int (_out_list.size ()))
	{
		_out_list.resize (index + 1, nullptr);
	}
	_out_list[index] = output_ptr;
}

int Processor::do_get_nbr_inputs () const noexcept
{
	// Null entries are counted, so this can exceed the number of cells that can be read.
	return int (_in_list.size ());
}
