/*
 * Maps through a table of straight segments whose points lie on an exponential curve. set_points
 * builds the table from the range given to config, so config must come first. Both conversions
 * search the table for the segment that holds their input, and while the table is empty they use a
 * straight line.
 */
#include "engine/param/MapPiecewiseLinLog.h"

#include <cmath>

void MapPiecewiseLinLog::config (double val_min, double val_max) noexcept
{
	_val_min = val_min;
	_val_max = val_max;
}

void MapPiecewiseLinLog::set_points (int nbr_seg, double base)
{
	_seg_list.clear ();
	if (nbr_seg < 1)
	{
		return;
	}

	std::vector<double> val_arr (nbr_seg + 1);
	const double n = nbr_seg;
	val_arr[0] = _val_min;
	val_arr[nbr_seg] = _val_max;
	if (_val_min != 0)
	{
		// A range from 1 to 100 with 2 segments gives the points 1, 10 and 100. A negative ratio
		// means the range crosses 0.
		const double ratio = _val_max / _val_min;
		for (int i = 1; i < nbr_seg; ++i)
		{
			// Ranges that cross 0 have no exponential curve: stay straight.
			val_arr[i] = (ratio > 0) ? _val_min * std::pow (ratio, i / n) : _val_min + (_val_max - _val_min) * (i / n);
		}
	}
	else
	{
		for (int i = 1; i < nbr_seg; ++i)
		{
			// min 0, max 1000, 3 segments and base 10 give the points 0, 10, 100 and 1000 at
			// positions 0, 1/3, 2/3 and 1.
			val_arr[i] = _val_max * std::pow (base, i - n);
		}
	}

	for (int i = 0; i < nbr_seg; ++i)
	{
		add_seg (i / n, val_arr[i], (i + 1) / n, val_arr[i + 1]);
	}
}

void MapPiecewiseLinLog::add_seg (double pos_beg, double val_beg, double pos_end, double val_end)
{
	Segment seg;
	seg.pos_beg = pos_beg;
	seg.val_beg = val_beg;
	seg.pos_end = pos_end;
	seg.val_end = val_end;
	seg.slope = (val_end - val_beg) / (pos_end - pos_beg);
	seg.intercept = val_beg - seg.slope * pos_beg;
	// A flat segment gets an inverse slope of 0 to avoid dividing by zero.
	seg.slope_inv = (seg.slope != 0) ? 1 / seg.slope : 0;
	_seg_list.push_back (seg);
}

double MapPiecewiseLinLog::conv_norm_to_nat (double nrm) const noexcept
{
	if (_seg_list.empty ())
	{
		return _val_min + nrm * (_val_max - _val_min);
	}
	const int nbr_seg = int (_seg_list.size ());
	int index = 0;
	// Picks the first segment whose end reaches nrm. Inputs past the table use the last segment's
	// line.
	while (index < nbr_seg - 1 && _seg_list[index].pos_end < nrm)
	{
		++index;
	}
	const Segment &seg = _seg_list[index];
	const double y = seg.slope * nrm + seg.intercept;
	if (seg.log_flag)
	{
		const double v = std::exp (y);
		return seg.neg_flag ? -v : v;
	}

	return y;
}

double MapPiecewiseLinLog::conv_nat_to_norm (double nat) const noexcept
{
	if (_seg_list.empty ())
	{
		const double span = _val_max - _val_min;
		return (span != 0) ? (nat - _val_min) / span : 0;
	}
	const int nbr_seg = int (_seg_list.size ());
	// A falling table, with max below min, is searched with the comparison reversed.
	const bool rise_flag = (_seg_list.back ().val_end >= _seg_list.front ().val_beg);
	int index = 0;
	while (index < nbr_seg - 1 && (rise_flag ? _seg_list[index].val_end < nat : _seg_list[index].val_end > nat))
	{
		++index;
	}
	const Segment &seg = _seg_list[index];
	if (seg.log_flag)
	{
		return (std::log (std::fabs (nat)) - seg.intercept) * seg.slope_inv;
	}

	return (nat - seg.intercept) * seg.slope_inv;
}
