#include "nuk/sys/ThreadMgr.h"

#include <cerrno>
#include <cmath>

#include <sched.h>
#include <time.h>
#include <unistd.h>

namespace nuk::sys
{

int ThreadMgr::count_nbr_logical_proc() noexcept
{
    cpu_set_t mask;
    CPU_ZERO(&mask);
    if (::sched_getaffinity(0, sizeof(mask), &mask) != 0)
    {
        return 1;
    }
    const int nbr = CPU_COUNT(&mask);
    return (nbr > 0) ? nbr : 1;
}

long ThreadMgr::get_cur_thread_id() noexcept
{
    return long(::gettid());
}

int ThreadMgr::set_priority(int prio) noexcept
{
    (void)prio;
    return 0;
}

void ThreadMgr::set_thread_name(const char name_0[]) noexcept
{
    (void)name_0;
}

void ThreadMgr::sleep(double duration_s) noexcept
{
    const double ms = std::ceil(duration_s * 1000.0);
    if (!(ms > 0))
    {
        return;
    }
    timespec req{};
    req.tv_sec = time_t(ms / 1000.0);
    req.tv_nsec = long((ms - double(req.tv_sec) * 1000.0) * 1e6);
    // A signal cuts the sleep short: sleep the remainder.
    while (::nanosleep(&req, &req) != 0 && errno == EINTR)
    {
    }
}

void ThreadMgr::yield() noexcept
{
    ::sched_yield();
}

} // namespace nuk::sys
