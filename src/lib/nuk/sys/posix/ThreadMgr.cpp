#include "nuk/sys/ThreadMgr.h"

#include "nuk/ndbg/LogMgr.h"
#include "nuk/sys/SysTexts.h"
#include "nuk/txt/out/PrintNa.h"

#include <cerrno>
#include <cmath>

#include <pthread.h>
#include <sched.h>
#include <time.h>
#include <unistd.h>

namespace nuk::sys
{

int ThreadMgr::count_nbr_logical_proc () noexcept
{
	cpu_set_t mask;
	CPU_ZERO (&mask);
	if (::sched_getaffinity (0, sizeof (mask), &mask) != 0)
	{
		return 1;
	}
	const int nbr = CPU_COUNT (&mask);
	return (nbr > 0) ? nbr : 1;
}

long ThreadMgr::get_cur_thread_id () noexcept
{
	return long (::gettid ());
}

// Lowest is SCHED_IDLE, normal is SCHED_OTHER and time-critical is
// SCHED_FIFO at its highest priority, which needs real-time rights (the
// failure is then reported like any other).
int ThreadMgr::set_priority (int prio) noexcept
{
	int policy = SCHED_OTHER;
	sched_param param{};
	if (prio < 0)
	{
		policy = SCHED_IDLE;
	}
	else if (prio > 0)
	{
		policy = SCHED_FIFO;
		param.sched_priority = ::sched_get_priority_max (SCHED_FIFO);
	}
	const pthread_t handle = ::pthread_self ();
	const int err = ::pthread_setschedparam (handle, policy, &param);
	if (err != 0)
	{
		char buf[1024];
		txt::out::PrintNa printer (buf, int (sizeof (buf)) - 1);
		printer.print (msg::set_priority_failed)
		    .arg (static_cast<unsigned long long> (handle))
		    .arg (static_cast<unsigned int> (err));
		NUK_LOG_ERROR (buf);
		return err_thread;
	}
	return 0;
}

// The kernel keeps 15 bytes of a thread's name; the cut never splits a UTF-8
// sequence. Names are bytes to the kernel and tools show them as UTF-8, so
// no code-set conversion happens. Failures are ignored, as naming is only a
// debugging aid.
void ThreadMgr::set_thread_name (const char name_0[]) noexcept
{
	constexpr int max_len = 15;
	char name[max_len + 1];
	int len = 0;
	if (name_0 != nullptr)
	{
		while (len < max_len && name_0[len] != '\0')
		{
			++len;
		}
		if (name_0[len] != '\0')
		{
			// Step back to the start of the sequence that the cut crosses.
			while (len > 0 && (static_cast<unsigned char> (name_0[len]) & 0xC0) == 0x80)
			{
				--len;
			}
		}
		for (int pos = 0; pos < len; ++pos)
		{
			name[pos] = name_0[pos];
		}
	}
	name[len] = '\0';
	::pthread_setname_np (::pthread_self (), name);
}

void ThreadMgr::sleep (double duration_s) noexcept
{
	const double ms = conv_sleep_ms (duration_s);
	if (! (ms > 0))
	{
		return;
	}
	timespec req{};
	req.tv_sec = time_t (ms / 1000.0);
	req.tv_nsec = long ((ms - double (req.tv_sec) * 1000.0) * 1e6);
	// A signal cuts the sleep short: sleep the remainder.
	while (::nanosleep (&req, &req) != 0 && errno == EINTR)
	{
	}
}

void ThreadMgr::yield () noexcept
{
	::sched_yield ();
}

} // namespace nuk::sys
