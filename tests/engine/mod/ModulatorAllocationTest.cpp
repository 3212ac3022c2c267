// Replaces the global allocation functions of the test executable to count
// the allocations made while a test has counting switched on.

#include "ModTestHost.h"

#include "engine/desc/LfoModuleDesc.h"
#include "engine/mod/LfoModule.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#if defined(_WIN32)
#include <malloc.h>
#endif
#include <new>
#include <vector>

namespace
{

// Shared by every replaced allocation function and set only through AllocCounter, so allocations
// are counted only between a counter's construction and its stop or destruction.
std::atomic<bool> counting_flag{ false };
std::atomic<long> nbr_alloc{ 0 };

void *allocate (std::size_t sz)
{
	if (counting_flag.load (std::memory_order_relaxed))
	{
		nbr_alloc.fetch_add (1, std::memory_order_relaxed);
	}
	// A zero size is raised to 1 because malloc may return null for zero bytes, and then a null
	// result would wrongly throw.
	void *ptr = std::malloc (sz == 0 ? 1 : sz);
	if (ptr == nullptr)
	{
		throw std::bad_alloc ();
	}
	return ptr;
}

void *allocate_aligned (std::size_t sz, std::align_val_t al)
{
	if (counting_flag.load (std::memory_order_relaxed))
	{
		nbr_alloc.fetch_add (1, std::memory_order_relaxed);
	}
	const std::size_t a = std::size_t (al);
#if defined(_WIN32)
	void *ptr = _aligned_malloc (sz == 0 ? 1 : sz, a);
#else
	// aligned_alloc wants a size that is a multiple of the alignment, so the size is rounded up:
	// size 10 with alignment 16 gives (10 + 15) / 16 * 16 = 16.
	void *ptr = std::aligned_alloc (a, (sz + a - 1) / a * a);
#endif
	if (ptr == nullptr)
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

// Uses the shared globals, so only one counter should be live at a time: construction resets the
// count and turns counting on, stop turns it off and returns the total, and the destructor turns
// it off if stop was never called.
class AllocCounter
{
public:
	AllocCounter ()
	{
		nbr_alloc = 0;
		counting_flag = true;
	}
	~AllocCounter () { counting_flag = false; }
	long stop ()
	{
		counting_flag = false;
		return nbr_alloc.load ();
	}
};

} // namespace

void *operator new (std::size_t sz)
{
	return allocate (sz);
}
void *operator new[] (std::size_t sz)
{
	return allocate (sz);
}
void *operator new (std::size_t sz, std::align_val_t al)
{
	return allocate_aligned (sz, al);
}
void *operator new[] (std::size_t sz, std::align_val_t al)
{
	return allocate_aligned (sz, al);
}
// The nothrow forms turn the bad_alloc thrown by allocate into a null result.
void *operator new (std::size_t sz, const std::nothrow_t &) noexcept
{
	try
	{
		return allocate (sz);
	}
	catch (...)
	{
		return nullptr;
	}
}
void *operator new[] (std::size_t sz, const std::nothrow_t &) noexcept
{
	try
	{
		return allocate (sz);
	}
	catch (...)
	{
		return nullptr;
	}
}
// Plain and sized deletes free blocks from allocate, which came from malloc.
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
// Aligned deletes pair with allocate_aligned and go through free_aligned.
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

TEST (ModulatorAllocation, TheCounterSeesAnAllocation)
{
	AllocCounter counter;
	// One allocation for the vector object and one for its ten ints, hence at least 2.
	auto *ptr = new std::vector<int> (10);
	const long nbr = counter.stop ();
	delete ptr;
	EXPECT_GE (nbr, 2);
}

TEST (ModulatorAllocation, ProcessingAndSwitchingWaveformsAllocateNothing)
{
	using Desc = LfoModuleDesc;

	ModTestHost host;
	host.prepare (48000);
	host.settle ();
	for (int m = 0; m < ParamIds::_nbr_mod; ++m)
	{
		host.post (m, Desc::Param_CHAOS, 0.5);
		host.post (m, Desc::Param_SNH, 0.1 * m);
		host.post (m, Desc::Param_SMOOTH, 0.05 * m);
	}

	std::vector<float> buf (256);
	int pos = 0;
	long nbr = 0;
	for (int round = 0; round < 3; ++round)
	{
		for (int w = 0; w < Desc::Waveform_NBR_ELT; ++w)
		{
			for (int m = 0; m < ParamIds::_nbr_mod; ++m)
			{
				// Adding m staggers the waveforms so that, at each step, the modulators play
				// different ones.
				host.post (m, Desc::Param_WAVEFORM, (w + m) % Desc::Waveform_NBR_ELT);
				host.post (m, Desc::Param_STEP_BEG + w, 0.5);
			}
			for (int blk = 0; blk < 20; ++blk)
			{
				for (auto &x : buf)
				{
					// Bursts of sine: onsets and releases for the envelopes.
					x = ((pos / 4800) % 2 == 0) ? float (std::sin (pos * 0.05)) : 0.f;
					++pos;
				}
				// Only the processing call is counted; posting and filling the buffer stay
				// outside.
				AllocCounter counter;
				host.process (buf.data (), int (buf.size ()));
				nbr += counter.stop ();
			}
		}
	}
	EXPECT_EQ (nbr, 0);

	LfoModule lfo;
	AllocCounter counter;
	// A bare LfoModule, without the host, goes three times through every waveform, ticking 64
	// frames after each switch.
	for (int w = 0; w < LfoModule::_nbr_waveforms * 3; ++w)
	{
		lfo.select_waveform (w % LfoModule::_nbr_waveforms);
		lfo.tick (64);
	}
	EXPECT_EQ (counter.stop (), 0);
}
