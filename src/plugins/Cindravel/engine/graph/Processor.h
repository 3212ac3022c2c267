#pragma once

#include "engine/graph/Input.h"
#include "engine/graph/Output.h"

#include <memory>
#include <vector>

// A processing-graph node: input cells bound to upstream outputs and the
// outputs it produces. The node owns the cells and outputs it creates itself
// (at construction and in connect_output); the ones handed in through
// add_/set_input and add_/set_output stay their caller's. Readers of this
// node's outputs must be unbound (disconnect_processor, disconnect_output)
// before it is released. No locking: the audio thread writes the node.
class Processor
{
public:
	static constexpr int _default_sample_freq = 44100;

	Processor (int nbr_in, int nbr_out, bool ctrl_rate_flag);
	virtual ~Processor () = default;
	Processor (const Processor &other) = delete;
	Processor &operator= (const Processor &other) = delete;

	// Frees the owned cells and outputs and empties both lists.
	void release_io () { do_release_io (); }

	// Computes the node's outputs for one block.
	void process () noexcept { do_process (); }

	void set_sample_freq (int sample_freq) noexcept { do_set_sample_freq (sample_freq); }

	// Stored within 1 ... 256 (the audio-rate output length); always 1 while
	// the node is control-rate.
	void set_block_size (int block_size) noexcept { do_set_block_size (block_size); }

	// true also sets the block size to 1; false leaves it there until the
	// next set_block_size.
	void set_control_rate (bool ctrl_rate_flag) noexcept { do_set_control_rate (ctrl_rate_flag); }

	// Points input cell [index] at the silent output (an empty entry stays
	// empty). Throws std::out_of_range past the end of the input list.
	void disconnect_input (int index) { do_disconnect_input (index); }

	// Unbinds every input cell that reads an output owned by node.
	void disconnect_processor (const Processor &node) noexcept { do_disconnect_processor (node); }

	// Unbinds every input cell that reads output.
	void disconnect_output (const Output &output) noexcept { do_disconnect_output (output); }

	void add_input (Input *cell_ptr) { do_add_input (cell_ptr); }

	// Grows the input list with empty entries as far as needed.
	void set_input (Input *cell_ptr, int index) { do_set_input (cell_ptr, index); }

	void add_output (Output *output_ptr) { do_add_output (output_ptr); }

	// Grows the output list with empty entries as far as needed.
	void set_output (Output *output_ptr, int index) { do_set_output (output_ptr, index); }

	int get_nbr_inputs () const noexcept { return do_get_nbr_inputs (); }
	int get_nbr_outputs () const noexcept { return do_get_nbr_outputs (); }

	// No range check: index must be below get_nbr_outputs () / get_nbr_inputs ().
	Output *get_output (int index) noexcept { return _out_list[index]; }
	const Output *get_output (int index) const noexcept { return _out_list[index]; }
	Input *use_input (int index) noexcept { return _in_list[index]; }
	const Input *use_input (int index) const noexcept { return _in_list[index]; }

	int get_sample_freq () const noexcept { return _sample_freq; }
	int get_block_size () const noexcept { return _block_size; }
	bool is_control_rate () const noexcept { return _ctrl_rate_flag; }

	// Point input cell [index] at output, or at output 0 of node. Throw
	// std::out_of_range when the cell (or the node's output 0) is missing.
	void connect_input (const Output &output, int index = 0);
	void connect_input (const Processor &node, int index = 0);

	// Bind the first input cell that reads the silent output; when every
	// cell is bound, append a new owned cell.
	void connect_output (const Output &output);
	void connect_output (const Processor &node);

protected:
	virtual void do_release_io ();
	virtual void do_process () noexcept = 0;
	virtual void do_set_sample_freq (int sample_freq) noexcept;
	virtual void do_set_block_size (int block_size) noexcept;
	virtual void do_set_control_rate (bool ctrl_rate_flag) noexcept;
	virtual void do_disconnect_input (int index);
	virtual void do_disconnect_processor (const Processor &node) noexcept;
	virtual void do_disconnect_output (const Output &output) noexcept;
	virtual void do_add_input (Input *cell_ptr);
	virtual void do_set_input (Input *cell_ptr, int index);
	virtual void do_add_output (Output *output_ptr);
	virtual void do_set_output (Output *output_ptr, int index);
	virtual int do_get_nbr_inputs () const noexcept;
	virtual int do_get_nbr_outputs () const noexcept { return int (_out_list.size ()); }

private:
	int _sample_freq = _default_sample_freq;
	int _block_size = Output::_max_block_size;
	bool _ctrl_rate_flag = false;
	std::vector<std::unique_ptr<Input>> _owned_in;
	std::vector<std::unique_ptr<Output>> _owned_out;
	std::vector<Input *> _in_list;
	std::vector<Output *> _out_list;
};
