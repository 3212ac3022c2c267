#pragma once

#include "engine/mod/PhaseGen.h"

#include <cstdint>

// The phase accumulator with random bursts on top. Every burst interval
// (two thirds of a period) a burst may start that pushes the reported
// phase ahead or back for 0.25 to 4 periods: a bump that returns to the
// plain phase, or an extra cycle that adds one whole cycle. The chaos
// amount sets the share of extra cycles; 0 turns the bursts off.
class PhaseGenChaos
{
public:
	PhaseGenChaos () = default;
	virtual ~PhaseGenChaos () = default;

	void set_sample_freq (double fs) noexcept;
	void set_period (double per) noexcept;
	void set_phase (double phase) noexcept;
	void sync_to_position (std::uint32_t pos) noexcept;
	void set_chaos (double chaos) noexcept;
	void clear_buffers () noexcept;
	void tick (int nbr_spl) noexcept;
	double get_phase () const noexcept;

	// Whether set_period with the period held changes nothing, now and
	// until the chaos is turned on: setting a period restarts the count to
	// the next burst, which only stands at 0 and still while there are no
	// bursts.
	bool is_period_repeat_neutral () const noexcept { return _density <= 0 && _interval_cnt == 0; }

	int get_density () const noexcept { return _density; }
	// Without bursts (density 0) tick and get_phase are the plain phase's.
	PhaseGen &use_phase_gen () noexcept { return _phase_gen; }
	bool is_burst_active () const noexcept { return _burst_flag; }
	int get_burst_type () const noexcept { return _burst_type; }
	int get_burst_interval () const noexcept { return _burst_interval; }

	static constexpr int _burst_bump = 0;
	static constexpr int _burst_extra_cycle = 1;

private:
	void update_interval () noexcept;
	void start_burst () noexcept;
	void update_burst_val () noexcept;

	int _burst_interval = 256;
	int _interval_cnt = 0;
	double _burst_pos = 0;
	double _burst_speed = 0;
	double _burst_val = 0;
	double _bump_amp = 1;
	int _density = 0;
	PhaseGen _phase_gen;
	std::uint32_t _rnd_state = 1;
	int _burst_type = _burst_bump;
	int _burst_sign = 0;
	bool _burst_flag = false;
};
