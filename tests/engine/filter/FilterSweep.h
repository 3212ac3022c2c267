#pragma once

#include "engine/filter/CindraveDspRig.h"
#include "engine/filter/FilterTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>

namespace filter_test
{

// Random parameters (ends of the ranges often), block sizes, signals, quick
// cleans and a reset to another rate, over the three layouts (2/2, 1/1, 1/2)
// and rates from 22.05 to 192 kHz. Every block goes through
// process_wrapper (rig, nbr_spl); every output sample must be finite,
// normal or zero, and bounded.
template <typename W>
void run_filter_sweep (W process_wrapper)
{
	std::mt19937 rnd (12345);
	std::uniform_real_distribution<double> unit (0, 1);
	std::uniform_int_distribution<int> blk_dist (1, CindraveDspRig::_max_block);
	std::uniform_int_distribution<int> fs_dist (0, 7);
	const int layout_arr[3][2] = { { 2, 2 }, { 1, 1 }, { 1, 2 } };
	const double fs_arr[] = { 22050, 32000, 44100, 48000, 88200, 96000, 176400, 192000 };

	for (const auto &layout : layout_arr)
	{
		for (int run = 0; run < 6; ++run)
		{
			auto rig_uptr = std::make_unique<CindraveDspRig> (fs_arr[fs_dist (rnd)], layout[0], layout[1]);
			CindraveDspRig &rig = *rig_uptr;
			double phase = 0;
			for (int blk = 0; blk < 1500; ++blk)
			{
				if (blk % 7 == 0)
				{
					for (int index = 0; index < CindraveDesc::Param_NBR_ELT; ++index)
					{
						if (unit (rnd) < 0.4)
						{
							const double x = unit (rnd);
							rig.set_param_nrm (index, (x < 0.1) ? 0.0 : (x > 0.9) ? 1.0 : x);
						}
					}
				}
				if (blk % 500 == 250)
				{
					rig._dsp.clean_quick ();
				}
				if (blk == 750)
				{
					rig.reset (fs_arr[fs_dist (rnd)], layout[0], layout[1]);
				}

				const int n = blk_dist (rnd);
				const int kind = (blk / 100) % 4;
				const double freq = 20 + unit (rnd) * 0.45 * rig._fs;
				for (int k = 0; k < n; ++k)
				{
					float x = 0;
					switch (kind)
					{
					case 0:
						x = float (std::sin (phase));
						break;
					case 1:
						x = float (unit (rnd) * 2 - 1);
						break;
					case 2:
						x = 0;
						break;
					default:
						x = (k == 0) ? 4.0f : 0.0f;
						break;
					}
					phase += 2 * pi * freq / rig._fs;
					rig._in[0][k] = x;
					rig._in[1][k] = -x;
				}

				process_wrapper (rig, n);

				for (int chn = 0; chn < layout[1]; ++chn)
				{
					for (int k = 0; k < n; ++k)
					{
						const float y = rig._out[chn][k];
						ASSERT_TRUE (is_finite_and_normal_or_zero (y)) << "value " << y << " at " << rig._fs;
						ASSERT_LT (std::fabs (y), 1000.0f);
					}
				}
			}
		}
	}
}

} // namespace filter_test
