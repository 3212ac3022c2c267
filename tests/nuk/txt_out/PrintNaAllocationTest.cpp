#include "nuk/txt/out/PrintNa.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <typeinfo>

// Counts every allocation of the test executable, so a test can assert that
// a stretch of code allocates nothing. Kept out of line so the compiler
// does not see malloc paired with delete or new paired with free.
namespace
{
std::atomic<long> g_nbr_alloc{ 0 };
}

[[gnu::noinline]] void *operator new (std::size_t size)
{
	g_nbr_alloc.fetch_add (1, std::memory_order_relaxed);
	if (void *p = std::malloc ((size > 0) ? size : 1))
	{
		return p;
	}
	throw std::bad_alloc ();
}

[[gnu::noinline]] void operator delete (void *p) noexcept
{
	std::free (p);
}

[[gnu::noinline]] void operator delete (void *p, std::size_t) noexcept
{
	std::free (p);
}

namespace
{

TEST (PrintNaAllocation, FormattingAllocatesNothing)
{
	char buf[256];
	const long before = g_nbr_alloc.load ();
	{
		nuk::txt::out::PrintNa printer (buf, 255);
		printer.print ("%1rm8w0X% %2% %3m6c% %4p17e% %5rm12s3w0% %6%")
		    .arg (0x1F4)
		    .arg (-9223372036854775807LL)
		    .arg ("abc")
		    .arg (0.1)
		    .arg (1234567.891)
		    .arg (typeid (double));
		printer.print ("%1%|%2es3%|%3b%").arg (5e-324).arg (-1.5e300).arg (0.375);
	}
	EXPECT_EQ (g_nbr_alloc.load (), before);

	// The counter does see allocations.
	void *probe = ::operator new (16);
	::operator delete (probe);
	EXPECT_EQ (g_nbr_alloc.load (), before + 1);
}

} // namespace
