// Replaces the global allocation functions for the whole test program, to
// count what the filter module allocates while a block is processed.

#include "engine/filter/CindraveDspRig.h"
#include "engine/filter/FilterTestUtil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <random>

namespace
{

std::atomic <bool>   count_flag { false };
std::atomic <int>    nbr_allocs { 0 };

void *	allocate (std::size_t size)
{
	if (count_flag.load (std::memory_order_relaxed))
	{
		nbr_allocs.fetch_add (1, std::memory_order_relaxed);
	}
	void *         ptr = std::malloc (size == 0 ? 1 : size);
	if (ptr == nullptr)
	{
		throw std::bad_alloc ();
	}
	return ptr;
}

}  // namespace

void * operator new (std::size_t size) { return allocate (size); }
void * operator new [] (std::size_t size) { return allocate (size); }
void operator delete (void *ptr) noexcept { std::free (ptr); }
void operator delete [] (void *ptr) noexcept { std::free (ptr); }
void operator delete (void *ptr, std::size_t) noexcept { std::free (ptr); }
void operator delete [] (void *ptr, std::size_t) noexcept { std::free (ptr); }

using namespace filter_test;

// Random parameters, block sizes, layouts, rates and signals: the output
// stays finite, free of subnormals and bounded, and no block allocates.
TEST (CindraveDspSweep, RandomParametersLayoutsAndRatesStayFiniteWithoutAllocation)
{
	std::mt19937   rnd (12345);
	std::uniform_real_distribution <double>  unit (0, 1);
	std::uniform_int_distribution <int>      blk_dist (1, CindraveDspRig::_max_block);
	const int      layout_arr [3] [2] = { { 2, 2 }, { 1, 1 }, { 1, 2 } };
	const double   fs_arr [] = { 22050, 32000, 44100, 48000, 88200, 96000, 176400, 192000 };

	for (const auto &layout : layout_arr)
	{
		for (int run = 0; run < 6; ++run)
		{
			const double   fs = fs_arr [std::uniform_int_distribution <int> (0, 7) (rnd)];
			auto           rig_uptr = std::make_unique <CindraveDspRig> (fs, layout [0], layout [1]);
			CindraveDspRig &  rig = *rig_uptr;
			double         phase = 0;
			for (int blk = 0; blk < 1500; ++blk)
			{
				if (blk % 7 == 0)
				{
					for (int index = 0; index < CindraveDesc::Param_NBR_ELT; ++index)
					{
						if (unit (rnd) < 0.4)
						{
							// ends of the ranges, often
							const double   x = unit (rnd);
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
					rig.reset (fs_arr [std::uniform_int_distribution <int> (0, 7) (rnd)], layout [0], layout [1]);
				}

				const int      n = blk_dist (rnd);
				const int      kind = (blk / 100) % 4;
				const double   freq = 20 + unit (rnd) * 0.45 * rig._fs;
				for (int k = 0; k < n; ++k)
				{
					float          x = 0;
					switch (kind)
					{
					case 0: x = float (std::sin (phase)); break;
					case 1: x = float (unit (rnd) * 2 - 1); break;
					case 2: x = 0; break;
					default: x = (k == 0) ? 4.0f : 0.0f; break;
					}
					phase += 2 * pi * freq / rig._fs;
					rig._in [0] [k] = x;
					rig._in [1] [k] = -x;
				}

				count_flag = true;
				rig.process (n);
				count_flag = false;

				for (int chn = 0; chn < layout [1]; ++chn)
				{
					for (int k = 0; k < n; ++k)
					{
						const float    y = rig._out [chn] [k];
						ASSERT_TRUE (is_finite_and_normal_or_zero (y)) << "value " << y << " at " << fs;
						ASSERT_LT (std::fabs (y), 1000.0f);
					}
				}
			}
		}
	}
	EXPECT_EQ (nbr_allocs.load (), 0);
}
