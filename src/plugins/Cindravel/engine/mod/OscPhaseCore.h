#pragma once

#include "engine/mod/OscInterface.h"
#include "engine/mod/PhaseDist.h"
#include "engine/mod/PhaseGenChaos.h"

// Common part of the oscillators driven by the chaotic phase core and the
// phase warp. A shape reads the warped phase and applies sign and polarity.
class OscPhaseCore : public OscInterface
{
protected:
	double get_warped_phase () const noexcept;
	// Sign (invert) then polarity (unipolar maps v to (v + 1) / 2).
	double apply_sign_polarity (double val) const noexcept;
	bool is_inverted () const noexcept { return _sign_flag; }
	bool is_unipolar () const noexcept { return _polarity_flag; }
	const PhaseGenChaos &use_phase_gen () const noexcept { return _phase_gen; }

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
	double do_get_phase () const noexcept override;
	void do_clear_buffers () noexcept override;
	void do_sync_to_position (std::uint32_t pos) noexcept override;
	bool do_is_period_repeat_neutral () const noexcept override { return _phase_gen.is_period_repeat_neutral (); }
	const PhaseGenChaos *do_use_chaos_phase_gen () const noexcept override { return &_phase_gen; }
	PhaseGen *do_use_plain_phase_gen () noexcept override
	{
		return (_phase_gen.get_density () <= 0) ? &_phase_gen.use_phase_gen () : nullptr;
	}

private:
	PhaseGenChaos _phase_gen;
	PhaseDist _phase_dist;
	bool _sign_flag = false;
	bool _polarity_flag = false;
};
