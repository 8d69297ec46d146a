#include "base/TessarayEventWait.h"

#include "base/TessarayEventWords.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <linux/futex.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace {

using Words = TessarayEventWords;

// Yields before a waiter sleeps: a signal that comes within them (a reply from a thread that
// shares the processor, or one that runs elsewhere and answers at once) costs no sleep and no wake.
constexpr int kYieldsBeforeSleep = 16;

// The most words one futex wait takes; a longer list sleeps on its first words in short slices.
constexpr size_t kMaxSleepWords = FUTEX_WAITV_MAX;
constexpr long kSliceNs = 1'000'000;

timespec monotonicNow()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now;
}

timespec later(timespec t, long long ns)
{
    t.tv_sec += static_cast<time_t>(ns / 1'000'000'000);
    t.tv_nsec += static_cast<long>(ns % 1'000'000'000);
    if (t.tv_nsec >= 1'000'000'000) {
        ++t.tv_sec;
        t.tv_nsec -= 1'000'000'000;
    }
    return t;
}

bool before(const timespec& a, const timespec& b)
{
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

// The end of a wait of `ms` milliseconds on the monotonic clock.
class Deadline {
public:
    explicit Deadline(uint32_t ms) : m_infinite(ms == TSY_INFINITE)
    {
        if (!m_infinite)
            m_end = later(monotonicNow(), static_cast<long long>(ms) * 1'000'000);
    }
    bool passed() const { return !m_infinite && !before(monotonicNow(), m_end); }
    // When a sleep must end: the deadline, or a slice from now when `sliced`; null for none.
    const timespec* sleepEnd(bool sliced, timespec& slot) const
    {
        if (!sliced)
            return m_infinite ? nullptr : &m_end;
        slot = later(monotonicNow(), kSliceNs);
        if (!m_infinite && before(m_end, slot))
            slot = m_end;
        return &slot;
    }

private:
    bool m_infinite;
    timespec m_end{};
};

// The threads of a wait, counted as sleepers of its events for as long as it lasts.
class SleeperScope {
public:
    explicit SleeperScope(std::span<TessarayEvent* const> events) : m_events(events)
    {
        for (TessarayEvent* event : m_events)
            Words::addSleeper(*event);
    }
    ~SleeperScope()
    {
        for (TessarayEvent* event : m_events)
            Words::removeSleeper(*event);
    }
    SleeperScope(const SleeperScope&) = delete;
    SleeperScope& operator=(const SleeperScope&) = delete;

private:
    std::span<TessarayEvent* const> m_events;
};

enum class Slept { Woken, TimedOut, Failed };

Slept sleptAs(long rc, const Deadline& deadline)
{
    if (rc >= 0 || errno == EAGAIN || errno == EINTR)
        return Slept::Woken;
    if (errno == ETIMEDOUT)
        return deadline.passed() ? Slept::TimedOut : Slept::Woken;
    return Slept::Failed;
}

// A kernel without the multi-word wait (before Linux 5.16): the first event's word is slept on
// in short slices, so that a set of any other listed event is seen within a slice.
Slept sleepOnFirstWord(const futex_waitv& first, const Deadline& deadline)
{
    timespec slot{};
    const timespec* end = deadline.sleepEnd(true, slot);
    const long rc = syscall(SYS_futex, reinterpret_cast<uint32_t*>(static_cast<uintptr_t>(first.uaddr)),
                            FUTEX_WAIT_BITSET_PRIVATE, static_cast<uint32_t>(first.val), end, nullptr,
                            FUTEX_BITSET_MATCH_ANY);
    return sleptAs(rc, deadline);
}

// Sleeps while every listed event is clear, until one is set or the deadline passes; a wake-up
// may also be spurious.
Slept sleepOn(std::span<TessarayEvent* const> events, const Deadline& deadline)
{
    const size_t count = std::min(events.size(), kMaxSleepWords);
    futex_waitv waits[kMaxSleepWords] = {};
    for (size_t i = 0; i < count; ++i) {
        const uint32_t word = Words::load(*events[i]);
        if (word & Words::kSignalled)
            return Slept::Woken;
        waits[i].val = word;
        waits[i].uaddr = reinterpret_cast<uintptr_t>(&Words::word(*events[i]));
        waits[i].flags = FUTEX_32 | FUTEX_PRIVATE_FLAG;
    }
    timespec slot{};
    const timespec* end = deadline.sleepEnd(events.size() > count, slot);
    if (!Words::multiWordWait.load(std::memory_order_relaxed))
        return sleepOnFirstWord(waits[0], deadline);
    const long rc = syscall(SYS_futex_waitv, waits, static_cast<unsigned>(count), 0u, end, CLOCK_MONOTONIC);
    if (rc < 0 && errno == ENOSYS) {
        Words::multiWordWait.store(false, std::memory_order_relaxed);
        return sleepOnFirstWord(waits[0], deadline);
    }
    return sleptAs(rc, deadline);
}

// Lowest index first.
TessarayResult takeAny(std::span<TessarayEvent* const> events)
{
    for (size_t i = 0; i < events.size(); ++i) {
        if (Words::take(*events[i]))
            return static_cast<TessarayResult>(i);
    }
    return TSY_E_EVENT_TIMEOUT;
}

// All of them, or none: what was taken before one was missing is given back.
bool takeAll(std::span<TessarayEvent* const> events)
{
    for (TessarayEvent* event : events) {
        if (!(Words::load(*event) & Words::kSignalled))
            return false;
    }
    for (size_t i = 0; i < events.size(); ++i) {
        if (!Words::take(*events[i])) {
            for (size_t j = 0; j < i; ++j)
                events[j]->set();
            return false;
        }
    }
    return true;
}

TessarayResult waitAny(std::span<TessarayEvent* const> events, uint32_t ms)
{
    for (int round = 0;; ++round) {
        const TessarayResult taken = takeAny(events);
        if (taken != TSY_E_EVENT_TIMEOUT || ms == 0)
            return taken;
        if (round == kYieldsBeforeSleep)
            break;
        sched_yield();
    }
    const Deadline deadline(ms);
    const SleeperScope sleeping(events);
    for (;;) {
        const TessarayResult taken = takeAny(events);
        if (taken != TSY_E_EVENT_TIMEOUT)
            return taken;
        switch (sleepOn(events, deadline)) {
        case Slept::Woken: break;
        case Slept::TimedOut: return takeAny(events);
        case Slept::Failed: return TSY_E_EVENT_WAIT_FAILED;
        }
    }
}

TessarayResult waitAll(std::span<TessarayEvent* const> events, uint32_t ms)
{
    for (size_t i = 0; i < events.size(); ++i) {
        for (size_t j = i + 1; j < events.size(); ++j) {
            if (events[i] == events[j])
                return TSY_E_EVENT_WAIT_FAILED; // as Windows refuses a handle listed twice
        }
    }
    if (takeAll(events))
        return TSY_OK;
    if (ms == 0)
        return TSY_E_EVENT_TIMEOUT;
    const Deadline deadline(ms);
    const SleeperScope sleeping(events);
    std::vector<TessarayEvent*> missing;
    for (;;) {
        if (takeAll(events))
            return TSY_OK;
        // Sleep until one of the missing events is signalled, then look at all of them again.
        missing.clear();
        for (TessarayEvent* event : events) {
            if (!(Words::load(*event) & Words::kSignalled))
                missing.push_back(event);
        }
        if (missing.empty())
            continue; // another thread took one back and forth meanwhile
        switch (sleepOn(missing, deadline)) {
        case Slept::Woken: break;
        case Slept::TimedOut: return takeAll(events) ? TSY_OK : TSY_E_EVENT_TIMEOUT;
        case Slept::Failed: return TSY_E_EVENT_WAIT_FAILED;
        }
    }
}

} // namespace

TessarayResult waitForMultipleEvents(std::span<TessarayEvent* const> events, bool waitAll_, uint32_t ms)
{
    for (TessarayEvent* event : events) {
        if (!event)
            return TSY_E_EVENT_NO_HANDLE;
    }
    if (events.empty())
        return TSY_E_EVENT_WAIT_FAILED;
    return waitAll_ ? waitAll(events, ms) : waitAny(events, ms);
}
