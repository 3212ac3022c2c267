#pragma once

#include <vector>

// Straight segments between points that lie on an exponential curve: close
// to a logarithmic mapping, but reaching 0 when the minimum is 0.
class MapPiecewiseLinLog
{
public:
	struct Segment
	{
		double pos_beg = 0;
		double val_beg = 0;
		double pos_end = 0;
		double val_end = 0;
		double slope = 0;
		double intercept = 0;
		double slope_inv = 0;
		bool log_flag = false; // works on ln |value|
		bool neg_flag = false; // negates the logarithmic result
	};

	virtual ~MapPiecewiseLinLog () = default;

	void config (double val_min, double val_max) noexcept;

	// nbr_seg segments with points at i / nbr_seg. A minimum of 0 makes the
	// first point (1 / nbr_seg, max * base ^ (1 - nbr_seg)), and base sets
	// the ratio between the next points; otherwise the points run from min
	// to max in equal ratios and base is not used. Without this call the
	// table is empty and the mapping is linear.
	void set_points (int nbr_seg, double base);

	double conv_norm_to_nat (double nrm) const noexcept;
	double conv_nat_to_norm (double nat) const noexcept;

	int get_nbr_seg () const noexcept { return int (_seg_list.size ()); }
	const Segment &use_seg (int index) const noexcept { return _seg_list[index]; }

private:
	void add_seg (double pos_beg, double val_beg, double pos_end, double val_end);

	double _val_min = 0;
	double _val_max = 1;
	std::vector<Segment> _seg_list;
};
