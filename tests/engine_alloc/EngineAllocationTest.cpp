// Replaces the global allocation functions for this test program (it has
// a program of its own); they count only while a test switched counting on.
#include "engine/engine/EngineRig.h"

#include "engine/connect/ConnectionChange.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#if defined(_WIN32)
#include <malloc.h>
#endif
#include <new>

namespace
{

// Atomic because the replaced allocation functions can be reached from any thread. Relaxed order
// is enough for a simple count.
std::atomic<bool> count_flag{ false };
std::atomic<int> nbr_alloc{ 0 };

void *counted_alloc (std::size_t size)
{
	if (count_flag.load (std::memory_order_relaxed))
	{
		nbr_alloc.fetch_add (1, std::memory_order_relaxed);
	}
	// A zero-byte request is raised to one byte, so a null from malloc always means failure.
	void *ptr = std::malloc (size == 0 ? 1 : size);
	if (ptr == nullptr)
	{
		throw std::bad_alloc ();
	}
	return ptr;
}

void *counted_alloc_aligned (std::size_t size, std::align_val_t al)
{
	if (count_flag.load (std::memory_order_relaxed))
	{
		nbr_alloc.fetch_add (1, std::memory_order_relaxed);
	}
	// posix_memalign needs an alignment that is a multiple of the pointer size, so smaller
	// requests are raised to that.
	const std::size_t align = std::max (std::size_t (al), sizeof (void *));
	void *ptr = nullptr;
#if defined(_WIN32)
	ptr = _aligned_malloc (size == 0 ? align : size, align);
	if (ptr == nullptr)
#else
	if (posix_memalign (&ptr, align, size == 0 ? align : size) != 0)
#endif
	{
		throw std::bad_alloc ();
	}
	return ptr;
}

// The Windows C library frees aligned blocks with a call of their own.
void free_aligned (void *ptr) noexcept
{
#if defined(_WIN32)
	_aligned_free (ptr);
#else
	std::free (ptr);
#endif
}

} // namespace

void *operator new (std::size_t size)
{
	return counted_alloc (size);
}
void *operator new[] (std::size_t size)
{
	return counted_alloc (size);
}
// The non-throwing forms reuse the throwing helper and turn any bad_alloc into a null return.
void *operator new (std::size_t size, const std::nothrow_t &) noexcept
{
	try
	{
		return counted_alloc (size);
	}
	catch (...)
	{
		return nullptr;
	}
}
void *operator new[] (std::size_t size, const std::nothrow_t &) noexcept
{
	try
	{
		return counted_alloc (size);
	}
	catch (...)
	{
		return nullptr;
	}
}
void *operator new (std::size_t size, std::align_val_t al)
{
	return counted_alloc_aligned (size, al);
}
void *operator new[] (std::size_t size, std::align_val_t al)
{
	return counted_alloc_aligned (size, al);
}
// Blocks from the plain forms came from malloc. The aligned forms below must go to free_aligned
// instead.
void operator delete (void *ptr) noexcept
{
	std::free (ptr);
}
void operator delete[] (void *ptr) noexcept
{
	std::free (ptr);
}
void operator delete (void *ptr, std::size_t) noexcept
{
	std::free (ptr);
}
void operator delete[] (void *ptr, std::size_t) noexcept
{
	std::free (ptr);
}
void operator delete (void *ptr, std::align_val_t) noexcept
{
	free_aligned (ptr);
}
void operator delete[] (void *ptr, std::align_val_t) noexcept
{
	free_aligned (ptr);
}
void operator delete (void *ptr, std::size_t, std::align_val_t) noexcept
{
	free_aligned (ptr);
}
void operator delete[] (void *ptr, std::size_t, std::align_val_t) noexcept
{
	free_aligned (ptr);
}

TEST (EngineAllocation, SteadyStateWithConnectionsAndAnEventBurstAllocatesNothing)
{
	EngineRig rig (2, 2, 48000, 512);
	HeavyPatch patch;
	patch.apply (rig._engine, true);
	NoiseGen noise;
	auto fill_input = [&]
	{
		for (int c = 0; c < 2; ++c)
		{
			for (int pos = 0; pos < 512; ++pos)
			{
				rig.chn (c)[pos] = noise (0.3f);
			}
		}
	};
	// Twenty warm-up blocks let first-use allocations happen before counting starts.
	for (int block = 0; block < 20; ++block)
	{
		fill_input ();
		rig.render (512);
	}

	// Checks that the hook sees allocations at all.
	// Kept in a volatile, so the compiler cannot drop the pair.
	count_flag = true;
	int *volatile probe_ptr = new int (1);
	delete probe_ptr;
	count_flag = false;
	// exchange also zeroes the count for the measured phase.
	ASSERT_EQ (nbr_alloc.exchange (0), 1);

	count_flag = true;
	for (int block = 0; block < 20; ++block)
	{
		// Every parameter except macro values and macro curves gets its default value at once.
		if (block == 5)
		{
			// A whole patch's worth of values in one sub-block.
			for (const auto &node : rig._engine.use_param_map ())
			{
				const ParamRecord &rec = node.second;
				if (! ParamIds::is_macro_val (rec.id) && ! ParamIds::is_macro_curve (rec.id))
				{
					rig.set_param (rec.id, rec.def_val);
				}
			}
		}
		if (block == 10)
		{
			// Connection hand-over: a new amount, a removal and a return.
			PluginEngine &e = rig._engine;
			const auto &m0 = patch._mod_arr[0];
			const auto &m1 = patch._mod_arr[1];
			const auto &c0 = patch._macro_arr[0];
			e.apply_modulation_change ({ &m0, m0.src_id, m0.dst_id, -0.7 });
			e.apply_modulation_change ({ &m1, m1.src_id, m1.dst_id, 0 });
			e.apply_macro_change ({ &c0, c0.src_id, c0.dst_id, 0, {} });
		}
		if (block == 12)
		{
			PluginEngine &e = rig._engine;
			const auto &m1 = patch._mod_arr[1];
			const auto &c0 = patch._macro_arr[0];
			e.apply_modulation_change ({ &m1, m1.src_id, m1.dst_id, 0.4 });
			e.apply_macro_change ({ &c0, c0.src_id, c0.dst_id, 0.6, c0.curve });
		}
		fill_input ();
		rig.render (512);
	}
	count_flag = false;
	// Any allocation during rendering, parameter bursts or connection changes shows up here.
	EXPECT_EQ (nbr_alloc.load (), 0);
	// A nonzero output level shows the measured blocks really processed the noise input.
	EXPECT_GT (rig._engine.get_level (PluginEngine::Dir_OUT, 0), 0.f);
}
