#pragma once

struct ProcInfo;

// A processing module of the engine. Callers use the public operations; each
// only forwards to its do_ slot. Calling order: reset before the first block
// and whenever the rate or block size changes, then any number of
// process_block calls of at most the maximum block size. Audio thread only.
class PluginInterface
{
public:
	PluginInterface () = default;
	virtual ~PluginInterface () = default;
	PluginInterface (const PluginInterface &other) = delete;
	PluginInterface &operator= (const PluginInterface &other) = delete;

	// 0 until the module has been reset, 1 afterwards.
	int get_state () const noexcept { return do_get_state (); }

	// Normalised target of entry [index] of the module's parameter states.
	double get_param_val (int index) const noexcept { return do_get_param_val (index); }

	// latency is written by modules that report one (none in this engine
	// adds latency); may allocate.
	void reset (double sample_freq, int max_block_size, int &latency)
	{
		do_reset (sample_freq, max_block_size, latency);
	}

	// Asks the module to settle at its next block.
	void clean_quick () noexcept { do_clean_quick (); }

	// Applies the block's events, advances the parameter states by the
	// block's frame count and processes the block.
	int process_block (const ProcInfo &proc) noexcept { return do_process_block (proc); }

protected:
	virtual int do_get_state () const noexcept = 0;
	virtual double do_get_param_val (int index) const noexcept = 0;
	virtual void do_reset (double sample_freq, int max_block_size, int &latency) = 0;
	virtual void do_clean_quick () noexcept = 0;
	virtual int do_process_block (const ProcInfo &proc) noexcept = 0;
};
