#pragma once

#include "engine/mod/OscInterface.h"
#include "engine/mod/PhaseGen.h"

#include <array>
#include <cstdint>

// Low-pass filtered white noise with NP one-pole stages at 1/period Hz.
// New noise values are drawn only every D frames (D from the sample rate,
// about 690 per second) and scaled so the filtered level stays about the
// same whatever the cutoff.
template <int NP>
class OscNoiseFlt : public OscInterface
{
	static_assert (NP == 1 || NP == 2, "one or two poles");

public:
	OscNoiseFlt () noexcept;

	int get_decimation () const noexcept { return _decim; }
	double get_scale () const noexcept { return _scale; }
	double get_coef () const noexcept { return _coef; }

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
	void update_filter () noexcept;

	PhaseGen _phase_gen;
	std::uint32_t _rnd_state = 1;
	double _val_min = -1;
	double _val_max = 1;
	double _scale = 1;
	double _last_val = 0;
	std::array<double, NP> _state{};
	double _coef = 0;
	int _spl_cnt = 0;
	int _decim = 64;
};
