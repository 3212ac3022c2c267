#pragma once

#include <atomic>
#include <mutex>
#include <thread>

namespace nuk::sys
{

// Non-recursive mutex that treats misuse as a programming error: locking it
// again from the holding thread, or unlocking it from a thread that does not
// hold it, logs one ERROR line and throws std::runtime_error. The failed call
// leaves the lock exactly as it was.
class Mutex
{
public:
    Mutex() = default;

    // A mutex that the logger itself takes cannot log its own misuse (the
    // log call would re-enter it): with log_misuse_flag false it only throws.
    explicit Mutex(bool log_misuse_flag) noexcept : _log_misuse_flag(log_misuse_flag) {}

    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;

    void lock();
    void unlock();

private:
    std::mutex _mutex;
    // Written only by the holder, so a thread can tell whether it holds the
    // lock without touching it.
    std::atomic<std::thread::id> _owner{};
    bool _log_misuse_flag = true;
};

} // namespace nuk::sys
