#pragma once

#include "engine/mod/OscInterface.h"
#include "engine/mod/PhaseDist.h"

// N-phase and biphase sines. A slot counter, running at the speed set by
// the time variation, picks one of N phase shifts (k per slot) that is
// added to a slowly running phase. N-phase: N = 2...8 slots from the shape
// variation, k = 1/N, the phase at 1/N of the LFO rate. Biphase: two slots
// shifted by the shape variation, the phase at the LFO rate.
class OscNPhase : public OscInterface
{
public:
	explicit OscNPhase (bool biphase_flag) noexcept;

	int get_nbr_slots () const noexcept { return _nbr_slots; }
	float get_speed () const noexcept { return _speed; }
	double get_slot_counter () const noexcept { return _slot_cnt; }

protected:
	void do_set_sample_freq (double fs) noexcept override;
	void do_set_period (double per) noexcept override;
	void do_set_phase (double phase) noexcept override;
	void do_set_chaos (double chaos) noexcept override;
	void do_set_phase_dist (double amt) noexcept override;
	void do_set_phase_dist_offset (double ofs) noexcept override;
	void do_set_sign (bool inv_flag) noexcept override;
	void do_set_polarity (bool unipolar_flag) noexcept override;
	void do_set_variation (int index, double val) noexcept override;
	bool do_is_using_variation (int index) const noexcept override;
	void do_tick (int nbr_spl) noexcept override;
	double do_get_val () const noexcept override;
	double do_get_phase () const noexcept override;
	void do_clear_buffers () noexcept override;
	void do_sync_to_position (std::uint32_t pos) noexcept override;

private:
	void update () noexcept;

	double _sample_freq = 44100;
	double _phase = 0;
	double _phase_step = 0;
	double _slot_cnt = 0;
	double _slot_step = 0;
	double _time = 0;
	double _shape = 0;
	double _period = 1;
	double _slot_phase_inc = 0.5;
	float _speed = 1;
	int _nbr_slots = 2;
	PhaseDist _phase_dist;
	bool _sign_flag = false;
	bool _polarity_flag = false;
	const bool _biphase_flag;
};
