#pragma once

#include <cmath>
#include <cstdint>

// Phase accumulator of the LFOs: one cycle per period, advanced by whole
// blocks. A transport position is kept pending and added at the next tick.
class PhaseGen
{
public:
	PhaseGen () = default;
	virtual ~PhaseGen () = default;

	void set_sample_freq (double fs) noexcept;
	void set_period (double per) noexcept;
	void set_phase (double phase) noexcept;
	void sync_to_position (std::uint32_t pos) noexcept;
	// Inline: a resting LFO's whole block.
	void tick (int nbr_spl) noexcept
	{
		_phase += (double (nbr_spl) + _pending_spl) * _step;
		_pending_spl = 0;
		if (_phase >= 1)
		{
			_phase -= std::floor (_phase);
		}
	}

	double get_phase () const noexcept { return _phase; }
	double get_sample_freq () const noexcept { return _sample_freq; }
	double get_period () const noexcept { return _period; }

private:
	void update_step () noexcept;

	double _phase = 0;
	double _pending_spl = 0;
	double _phase_offset = 0;
	double _step = 1.0 / 44100;
	double _sample_freq = 44100;
	double _period = 1;
};
