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
	double read (int pos = 0) const noexcept { return _buf[pos].load (std::memory_order_relaxed); }
	void write (double val, int pos = 0) noexcept { _buf[pos].store (val, std::memory_order_relaxed); }

	// Writes val into the first nbr_spl samples (clipped to the length).
	void fill (double val, int nbr_spl) noexcept;
	void fill (double val) noexcept { fill (val, _len); }

private:
	static_assert (std::atomic<double>::is_always_lock_free, "");

	std::unique_ptr<std::atomic<double>[]> _buf;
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
