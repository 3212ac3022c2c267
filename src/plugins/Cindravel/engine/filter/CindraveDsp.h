#pragma once

#include "engine/desc/CindraveDesc.h"
#include "engine/filter/Biquad.h"
#include "engine/filter/FilterTapStage.h"
#include "engine/filter/LinearSmoother.h"
#include "engine/module/PluginInterface.h"
#include "engine/param/ParamStateSet.h"
#include "nuk/dsp/Ramp.h"
#include "nuk/mem/AlignedBlocks.h"
#include "nuk/util/NotificationFlag.h"
#include "nuk/util/NotificationFlagCascadeSingle.h"

#include <array>
#include <vector>

// The filter effect: input gain, a resonant low-pass beside up to fifteen
// delayed bands (FilterTapStage), an equal-power Tone crossfade between the
// two, an arctangent saturation before the mix (PRE) or after it (POST),
// output gain. Driven only by parameter events (index = parameter id 0-10).
// Coefficients, band layout and smoothing move once per 64 frames, counted
// across blocks. Every design stays below 0.475 × the sample rate.
// Audio thread only; reset allocates, process_block does not.
class CindraveDsp
: public PluginInterface
, public FilterTapStage::OwnerInterface
{
public:
	using Param = CindraveDesc::Param;

	static constexpr int _ctrl_len = 64;

	CindraveDsp ();
	~CindraveDsp () override = default;
	CindraveDsp (const CindraveDsp &other) = delete;
	CindraveDsp (CindraveDsp &&other) = delete;
	CindraveDsp &operator= (const CindraveDsp &other) = delete;
	CindraveDsp &operator= (CindraveDsp &&other) = delete;

	// The engine calls it after reset.
	void set_stereo (bool stereo_in_flag, bool stereo_out_flag) noexcept;

	const CindraveDesc &use_desc () const noexcept { return _desc; }
	ParamStateSet &use_state_set () noexcept { return _state_set; }
	const ParamStateSet &use_state_set () const noexcept { return _state_set; }
	const FilterTapStage &use_tap_stage () const noexcept { return _tap_stage; }
	const Biquad &use_main_filter (int chn) const noexcept { return _main_filter_arr[chn]; }
	double get_filter_mix () const noexcept { return _mix_cur; }

	// FilterTapStage::OwnerInterface: the Tone crossfade of the filter path,
	// reached over 640 frames.
	void set_filter_mix_target (double x) noexcept override;
	void jump_filter_mix () noexcept override;

	int init_taps () { return do_init_taps (); }
	void reset_defaults () noexcept { do_reset_defaults (); }
	// May grow the tap stage's delay lines.
	void set_sample_freq (float sample_freq) { do_set_sample_freq (sample_freq); }
	void apply_all_params () noexcept { do_apply_all_params (); }
	int process_chunks (float *const dst_ptr_arr[], const float *const src_ptr_arr[], int nbr_spl, int flag) noexcept
	{
		return do_process_chunks (dst_ptr_arr, src_ptr_arr, nbr_spl, flag);
	}
	// The chunk loop straight on the inputs, without the IN and OUT gains,
	// adding into the outputs; the POST curve is always the arctangent.
	int process_chunks_no_input (float *const dst_ptr_arr[], const float *const src_ptr_arr[], int nbr_spl,
	                             int flag) noexcept
	{
		return do_process_chunks_no_input (dst_ptr_arr, src_ptr_arr, nbr_spl, flag);
	}

protected:
	// PluginInterface
	int do_get_state () const noexcept override;
	double do_get_param_val (int index) const noexcept override;
	void do_reset (double sample_freq, int max_block_size, int &latency) override;
	void do_clean_quick () noexcept override;
	int do_process_block (const ProcInfo &proc) noexcept override;

	virtual int do_init_taps ();
	virtual void do_reset_defaults () noexcept;
	virtual void do_set_sample_freq (float sample_freq);
	virtual void do_apply_all_params () noexcept;
	virtual int do_process_chunks (float *const dst_ptr_arr[], const float *const src_ptr_arr[], int nbr_spl,
	                               int flag) noexcept;
	virtual int do_process_chunks_no_input (float *const dst_ptr_arr[], const float *const src_ptr_arr[], int nbr_spl,
	                                        int flag) noexcept;

private:
	enum Scratch : int
	{
		Scratch_T0 = 0,
		Scratch_T1,
		Scratch_F0,
		Scratch_F1,
		Scratch_M,
		Scratch_TAP0,
		Scratch_TAP1,

		Scratch_NBR_ELT
	};

	// Groups of values changed and not read yet
	enum Pending : int
	{
		Pending_FILTER = 1 << 0,
		Pending_DISTO = 1 << 1,
		Pending_BAND_COUNT = 1 << 2,
		Pending_BAND_LAYOUT = 1 << 3,
		Pending_DELAY = 1 << 4
	};

	// 64 segments of a cubic in u plus the two end values
	struct ShaperTable
	{
		std::array<std::array<float, 4>, 64> _coef_arr{};
		float _val_lo = 0;
		float _val_hi = 0;
	};

	static const ShaperTable &build_shaper_table ();

	void init_taps_internal ();
	void set_default_targets () noexcept;
	void update_params () noexcept;
	// The targets of the control update from the values changed since.
	void fetch_ctrl_params () noexcept
	{
		if (_ctrl_pending != 0)
		{
			read_ctrl_params ();
		}
	}
	void read_ctrl_params () noexcept;
	void update_control () noexcept;
	void design_main_filters () noexcept;
	// The main filter's frequency and reso from the smoothers, for a design.
	void set_main_filter_params () noexcept;
	void layout_bands () noexcept;
	int compute_band_limit () const noexcept;
	int compute_nbr_bands_wanted () const noexcept;
	void set_band_freqs (int nbr_bands) noexcept;
	void run_chunk_loop (float *const out_ptr_arr[2], const float *src0_ptr, const float *src1_ptr, int nbr_spl,
	                     bool add_flag) noexcept;
	void process_chunk (float *const out_ptr_arr[2], const float *src0_ptr, const float *src1_ptr, int nbr_spl,
	                    bool add_flag) noexcept;
	// Moves the Tone crossfade over nbr_spl frames: the gain of every frame
	// in gain_arr, returned, or nullptr and the one gain when it stands.
	const float *advance_mix (float gain_arr[], int nbr_spl, float &gain) noexcept;
	void mix_filter (float *const dst_ptr_arr[2], const float *const src_ptr_arr[2], int nbr_chn, int nbr_spl,
	                 bool add_flag) noexcept;
	void mix_shape_atan (float *const dst_ptr_arr[2], const float *const bands_ptr_arr[2],
	                     const float *const src_ptr_arr[2], int nbr_chn, int nbr_spl, bool add_flag) noexcept;
	void shape_atan (float *const dst_ptr_arr[2], const float *const src_ptr_arr[2], int nbr_chn,
	                 int nbr_spl) const noexcept;
	void shape_table (float dst_ptr[], const float src_ptr[], int nbr_spl) const noexcept;
	float *use_scratch (Scratch s) noexcept { return _scratch[s].data (); }

	int _state = 0;
	CindraveDesc _desc;
	ParamStateSet _state_set;

	nuk::util::NotificationFlag _flag_module;
	nuk::util::NotificationFlagCascadeSingle _flag_gains;
	nuk::util::NotificationFlagCascadeSingle _flag_filter;
	nuk::util::NotificationFlagCascadeSingle _flag_disto;
	nuk::util::NotificationFlagCascadeSingle _flag_band_count;
	nuk::util::NotificationFlagCascadeSingle _flag_band_layout;
	nuk::util::NotificationFlagCascadeSingle _flag_delay;

	int _ctrl_pending = 0;
	bool _clean_request_flag = false;
	nuk::dsp::Ramp _ramp_in;
	nuk::dsp::Ramp _ramp_out;
	nuk::dsp::Ramp _ramp_dry;
	FilterTapStage _tap_stage;
	int _ctrl_counter = 0;
	bool _stereo_in_flag = true;
	bool _stereo_out_flag = true;
	float _sample_freq = 0;
	int _band_count_prev = 1;
	int _band_count_cur = 1;
	double _mix_tgt = 0.5;
	double _mix_cur = 0.5;
	double _mix_step = 0;
	alignas (16) std::array<std::array<float, _ctrl_len>, Scratch_NBR_ELT> _scratch{};
	std::array<Biquad, 2> _main_filter_arr;
	nuk::mem::AlignedBlocks _work_blocks;
	std::array<float *, 2> _work_ptr_arr{ { nullptr, nullptr } };
	int _work_len = 0;
	bool _retarget_flag = true;
	LinearSmoother _sm_band_width;
	float _band_width_tgt = 2;
	LinearSmoother _sm_disto;
	float _disto_tgt = 1;
	bool _post_flag = true;
	LinearSmoother _sm_cutoff;
	float _cutoff_tgt = 1000;
	LinearSmoother _sm_reso;
	float _reso_tgt = 1;
	float _band_count_tgt = 1;
	const ShaperTable *_shaper_ptr = nullptr;
};
