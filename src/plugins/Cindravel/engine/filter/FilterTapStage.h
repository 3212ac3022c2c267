#pragma once

#include "engine/filter/Biquad.h"
#include "engine/filter/BiquadBank.h"
#include "engine/filter/LinearSmoother.h"

#include <array>
#include <cstdint>
#include <vector>

// The bank of delayed band-pass bands beside the filter module's main
// low-pass. Band i plays at the frequency and Q its owner sets (the owner
// spaces them evenly), reads the input through its own delay, and fades in
// or out over 640 frames when the owner changes the band counts. The summed
// output is scaled by the Tone gain sin(Tone·π/2)·√½; the owner receives the
// complementary cos(Tone·π/2)·√½ for its own path.
// Control work happens in update_control, once per 64 frames; process runs
// on chunks of at most 64 frames and allocates nothing.
class FilterTapStage
{
public:
	// The stage's owner crossfades its main filter against the bands.
	class OwnerInterface
	{
	public:
		virtual ~OwnerInterface () = default;
		virtual void set_filter_mix_target (double x) noexcept = 0;
		virtual void jump_filter_mix () noexcept = 0;
	};

	static constexpr int _max_nbr_bands = 15;
	static constexpr int _max_chunk_len = 64;
	static constexpr float _max_freq_ratio = 0.475f;
	// Frames of the line's start repeated after its end.
	static constexpr int _line_guard = _max_chunk_len;

	// The highest frequency a filter may be designed for at this rate
	// (strictly below 0.475 × fs, where the bilinear design stays sound).
	static float compute_max_design_freq (float sample_freq) noexcept;

	FilterTapStage () = default;
	virtual ~FilterTapStage () = default;
	FilterTapStage (const FilterTapStage &other) = delete;
	FilterTapStage (FilterTapStage &&other) = delete;
	FilterTapStage &operator= (const FilterTapStage &other) = delete;
	FilterTapStage &operator= (FilterTapStage &&other) = delete;

	// scratch_ptr_arr: two blocks of _max_chunk_len floats lent by the owner.
	// Allocates the delay lines.
	void setup (OwnerInterface &owner, float *const scratch_ptr_arr[2]);

	void set_stereo (bool flag) noexcept;
	bool is_stereo () const noexcept { return _stereo_flag; }
	// May grow the delay lines: not for the audio thread.
	void set_sample_freq (float sample_freq);

	void set_band_delay (float ms) noexcept;
	void set_tone (float tone) noexcept;
	void set_band_freq (int band, float freq) noexcept;
	void set_band_q (int band, float q) noexcept;
	void set_active_count (int n) noexcept;
	void set_full_count (int n) noexcept;
	void set_target_count (int n) noexcept;
	int get_active_count () const noexcept { return _nbr_active; }
	int get_full_count () const noexcept { return _nbr_full; }
	int get_target_count () const noexcept { return _nbr_target; }

	virtual void reset_params () noexcept;

	void jump () noexcept;
	// extra_ptr: a filter of the owner's to design (update_design) beside
	// the bands, or nullptr.
	void update_control (int nbr_spl, Biquad *extra_ptr = nullptr) noexcept;
	// nbr_spl <= _max_chunk_len. Mono uses channel 0 of both pairs only.
	void process (float *const dst_ptr_arr[2], const float *const src_ptr_arr[2], int nbr_spl) noexcept;

	// process, and in stereo the owner's pair of filters too when the bands
	// leave a free lane for it (see BiquadBank::process): true when done,
	// false when the owner is left to run them.
	bool process (float *const dst_ptr_arr[2], const float *const src_ptr_arr[2], int nbr_spl,
	              const BiquadBank::Extra &extra) noexcept;

	// Read-only views for diagnostics and tests.
	int get_delay_line_len () const noexcept { return _line_len; }
	int get_band_delay_spl (int band) const noexcept { return _delay_arr[band]; }
	float get_band_fade_gain (int band) const noexcept { return _fade_arr[band]; }
	float get_tap_gain () const noexcept { return _tap_gain_cur; }
	// Both channels play the same design.
	const Biquad &use_band_design (int band) const noexcept { return _design_arr[band]; }
	bool is_band_cleared (int chn, int band) const noexcept { return _bank.is_lane_cleared (chn, band); }

private:
	bool process_any (float *const dst_ptr_arr[2], const float *const src_ptr_arr[2], int nbr_spl,
	                  const BiquadBank::Extra *extra_ptr) noexcept;
	// The designs of bands 0 … nbr_bands - 1 into the bank.
	void send_designs (int nbr_bands) noexcept;
	void resize_delay_lines ();
	void update_delays () noexcept;
	void write_delay_lines (const float *const src_ptr_arr[2], int nbr_spl) noexcept;
	// Frames beg … end - 1 of each line again after its end.
	void copy_guard (float *const line_ptr_arr[2], int nbr_chn, int beg, int end) const noexcept;
	void mix_fading_band (float *const dst_ptr_arr[2], const float *const src_ptr_arr[2], int band, int nbr_spl,
	                      float step) noexcept;
	int get_nbr_chn () const noexcept { return _stereo_flag ? 2 : 1; }

	bool _stereo_flag = true;
	float _sample_freq = 44100;
	bool _params_changed_flag = false;
	bool _filters_changed_flag = false;
	LinearSmoother _delay_smoother;
	float _band_delay = 0;
	float _tone = 0.5f;
	double _tone_prev = -1;
	double _tone_cur = -1;
	float _tap_gain_cur = -1;
	float _tap_gain_tgt = -1;
	float _tap_gain_step = -1;
	int _nbr_active = 1;
	int _nbr_full = 1;
	int _nbr_target = 1;
	float _fade_step = 0.0015625f;
	std::array<float, 19> _fade_arr{};
	std::array<float *, 2> _scratch_ptr_arr{ { nullptr, nullptr } };
	std::array<std::vector<float>, 2> _line_arr;
	int _write_pos = 0;
	int _line_len = 0;
	int _line_mask = -1;
	// One entry per lane of the bank, so that the reads of a group of four
	// can be set up together; the last one is never a band's and stays 0.
	std::array<int, BiquadBank::_max_lanes> _delay_arr{};
	std::array<Biquad, _max_nbr_bands> _design_arr;
	// The bands' coefficients and histories, channel 1's with the design of
	// channel 0's.
	BiquadBank _bank;
	uint32_t _noise_state = 0;
	OwnerInterface *_owner_ptr = nullptr;
};
