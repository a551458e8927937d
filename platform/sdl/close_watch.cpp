#include "close_watch.h"

#include <semaphore.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <ctime>
#include <thread>

namespace platform {
namespace {

constexpr std::int64_t kNanosPerSecond = 1000000000;
constexpr std::int64_t kGraceNanos = 3 * kNanosPerSecond;
constexpr int kCloseStatus = 0;  // what the game's answer to a close request, EndProgram(0), gives
constexpr int kCloseSignals[] = {SIGTERM, SIGINT, SIGHUP};

volatile std::sig_atomic_t signalled = 0;
// When the waiting close request ends the process, on the monotonic clock; 0 when none waits.
std::atomic<std::int64_t> deadline{0};
static_assert(std::atomic<std::int64_t>::is_always_lock_free, "signal handlers set it");
sem_t wake;  // posted whenever the deadline changes

std::int64_t MonotonicNanos()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t{now.tv_sec} * kNanosPerSecond + now.tv_nsec;
}

void OnCloseSignal(int)
{
    const int savedErrno = errno;
    signalled = 1;
    StartCloseDeadline();
    errno = savedErrno;
}

[[noreturn]] void Watch()
{
    for (;;) {
        const std::int64_t due = deadline.load();
        if (due == 0) {
            sem_wait(&wake);
            continue;
        }
        if (MonotonicNanos() >= due && deadline.load() == due) _exit(kCloseStatus);
        const timespec at{static_cast<time_t>(due / kNanosPerSecond), static_cast<long>(due % kNanosPerSecond)};
        sem_clockwait(&wake, CLOCK_MONOTONIC, &at);
    }
}

}  // namespace

void WatchCloseRequests()
{
    static bool watching = false;
    if (watching) return;
    watching = true;
    sem_init(&wake, 0, 0);
    std::thread(Watch).detach();
    struct sigaction action {};
    action.sa_handler = OnCloseSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : kCloseSignals) {
        // A signal the program was started with ignored stays ignored (as under nohup).
        struct sigaction before {};
        if (sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
        sigaction(signal, &action, nullptr);
    }
}

bool TakeSignalledClose()
{
    if (!signalled) return false;
    signalled = 0;
    return true;
}

void StartCloseDeadline()
{
    std::int64_t none = 0;
    if (deadline.compare_exchange_strong(none, MonotonicNanos() + kGraceNanos)) sem_post(&wake);
}

void CancelCloseDeadline()
{
    if (deadline.exchange(0) != 0) sem_post(&wake);
}

}  // namespace platform
