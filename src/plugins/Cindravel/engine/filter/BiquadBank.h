#pragma once

#include "engine/filter/Biquad.h"

// Up to _max_lanes filters per channel, one or two channels, kept in the
// layout the SIMD loops run on: four filters of one channel side by side
// per field, the two channels of a group of four next to each other. A
// bank that runs every chunk then loads its lanes as they are instead of
// gathering each filter's fields and putting them back at every call.
// Each lane computes exactly what Biquad::process computes for its filter,
// in the same order; designs are made in Biquad objects and copied in.
class BiquadBank
{
public:
	enum Field : int
	{
		Field_B0 = 0,
		Field_B1,
		Field_B2,
		Field_A1,
		Field_A2,
		// x1 and y1 the newest input and output
		Field_X1,
		Field_X2,
		Field_Y1,
		Field_Y2,

		Field_NBR_ELT
	};
	static constexpr int _max_lanes = 16;
	static constexpr int _nbr_grp = _max_lanes / 4;

	// One more filter per channel, run as Biquad::process_guarded runs it,
	// on its own source, into its own destination (not summed).
	struct Extra
	{
		Biquad *f_ptr_arr[2];
		const float *src_ptr_arr[2];
		float *dst_ptr_arr[2];
	};

	// The coefficients of the filter into the lane of both channels; the
	// history stays.
	void set_coefs (int lane, const Biquad &f) noexcept;
	// Coefficients and history of the filter into one channel's lane.
	void load_lane (int chn, int lane, const Biquad &f) noexcept;
	void clear_lane (int chn, int lane) noexcept;
	void clear_all () noexcept;
	bool is_lane_cleared (int chn, int lane) const noexcept;

	// true when a bank of nbr_lanes per channel leaves a lane free for an
	// extra filter (and the SIMD loops are there).
	static bool has_free_lane (int nbr_lanes) noexcept;

	// Lanes 0 … nbr_lanes - 1 of each channel, each on its own source
	// (src_arr[chn][lane]), summed into the channel's destination: lane 0
	// writes (or adds, add_flag) and every other one adds, in lane order;
	// the same as running the filters one after the other. The lanes from
	// nbr_lanes on keep their histories, but the rest of the last group of
	// four runs along unsummed: src_arr needs a readable source for them.
	// extra_ptr: run in the free lane (has_free_lane, stereo), or nullptr.
	void process (const float *const src_arr[2][_max_lanes], int nbr_lanes, float *const dst_ptr_arr[2], int nbr_chn,
	              int nbr_spl, bool add_flag, const Extra *extra_ptr) noexcept;

	// One lane of each channel alone, as Biquad::process_2 (or process in
	// mono) runs it.
	void process_lane (int lane, float *const dst_ptr_arr[2], const float *const src_ptr_arr[2], int nbr_chn,
	                   int nbr_spl) noexcept;

private:
	struct alignas (32) Group
	{
		float _val[Field_NBR_ELT][2][4];
	};

	static void read_fields (const Biquad &f, float field_arr[Field_NBR_ELT]) noexcept;
	static void write_history (Biquad &f, const float hist_arr[4], int nbr_spl) noexcept;

	template <int NBR_CHN, int NBR_GRP, bool EXTRA_FLAG>
	void process_grp (int grp_beg, const float *const src_arr[2][_max_lanes], int nbr_last, float *const dst_ptr_arr[2],
	                  int nbr_spl, bool add_flag, const Extra *extra_ptr) noexcept;

	Group _grp_arr[_nbr_grp]{};
};
