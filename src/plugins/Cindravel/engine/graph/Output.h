#pragma once

#include <atomic>
#include <memory>

class Processor;

// A node output: a fixed buffer of doubles and the node that produced it.
// The audio thread writes it; the editor and the host binding read it from
// other threads, so every sample is a relaxed atomic (plain loads and stores
// on the targets we build for).
class Output
{
public:
	static constexpr int _max_block_size = 256;

	explicit Output (int len = _max_block_size);
	virtual ~Output () = default;
	Output (const Output &other) = delete;
	Output &operator= (const Output &other) = delete;

	// The process-wide silent output: 256 zeros, no owner. It is only ever
	// handed out const, so nothing can write into it.
	static const Output &use_silent () noexcept;

	int get_length () const noexcept { return _len; }
	Processor *get_owner () const noexcept { return _owner; }
	void set_owner (Processor *owner_ptr) noexcept { _owner = owner_ptr; }

	// pos must be below get_length ().
	double read (int pos = 0) const noexcept { return use_cell (pos).load (std::memory_order_relaxed); }
	void write (double val, int pos = 0) noexcept { use_cell (pos).store (val, std::memory_order_relaxed); }

	// Sample 0 itself, for a node that writes it at every sub-block: valid
	// as long as the output.
	std::atomic<double> &use_first_cell () noexcept { return _first; }

	// Writes val into the first nbr_spl samples (clipped to the length).
	void fill (double val, int nbr_spl) noexcept;
	void fill (double val) noexcept { fill (val, _len); }

private:
	static_assert (std::atomic<double>::is_always_lock_free, "");

	// Control-rate nodes write and read sample 0 of their outputs at every
	// sub-block: it lives in the object, reached without a pointer step;
	// samples 1 and later are in _rest (none for a one-sample output).
	const std::atomic<double> &use_cell (int pos) const noexcept { return (pos == 0) ? _first : _rest[pos - 1]; }
	std::atomic<double> &use_cell (int pos) noexcept { return (pos == 0) ? _first : _rest[pos - 1]; }

	std::atomic<double> _first{ 0 };
	std::unique_ptr<std::atomic<double>[]> _rest;
	int _len = 0;
	Processor *_owner = nullptr;
};

namespace cr
{

// The one-sample output of a control-rate node.
class Output : public ::Output
{
public:
	Output ()
	: ::Output (1)
	{
	}
};

} // namespace cr
