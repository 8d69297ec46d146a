#include "base/TessarayEventWait.h"

#include "base/TessarayEventFd.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <poll.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The end of a wait of `ms` milliseconds, as poll() time-outs (rounded up, so that a wait never
// returns a time-out early).
class Deadline {
public:
    explicit Deadline(uint32_t ms)
        : m_infinite(ms == TSY_INFINITE), m_end(Clock::now() + std::chrono::milliseconds(ms))
    {
    }

    int pollTimeout() const
    {
        if (m_infinite)
            return -1;
        const auto left = m_end - Clock::now();
        if (left <= Clock::duration::zero())
            return 0;
        const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
        return ms > INT_MAX ? INT_MAX : static_cast<int>(ms);
    }

private:
    bool m_infinite;
    Clock::time_point m_end;
};

// A poll list that lives on the stack for the usual handful of events.
class PollList {
public:
    explicit PollList(size_t count)
    {
        if (count > kInline) {
            m_heap.resize(count);
            m_fds = m_heap.data();
        }
    }
    pollfd& operator[](size_t i) { return m_fds[i]; }
    pollfd* data() { return m_fds; }

private:
    static constexpr size_t kInline = 8;
    pollfd m_inline[kInline] = {};
    std::vector<pollfd> m_heap;
    pollfd* m_fds = m_inline;
};

// poll(): the count of ready entries, 0 on time-out or interruption, -1 on failure.
int pollOnce(pollfd* fds, size_t count, int timeout)
{
    const int rc = poll(fds, static_cast<nfds_t>(count), timeout);
    if (rc < 0 && errno == EINTR) {
        // Interrupted: report nothing ready; the caller recomputes the time left and goes on.
        for (size_t i = 0; i < count; ++i)
            fds[i].revents = 0;
        return 0;
    }
    return rc;
}

bool broken(const pollfd& fd)
{
    return (fd.revents & (POLLERR | POLLNVAL)) != 0;
}

TessarayResult waitAny(std::span<TessarayEvent* const> events, uint32_t ms)
{
    const Deadline deadline(ms);
    PollList fds(events.size());
    for (size_t i = 0; i < events.size(); ++i)
        fds[i] = pollfd{events[i]->handle(), POLLIN, 0};
    for (;;) {
        const int timeout = deadline.pollTimeout();
        const int rc = pollOnce(fds.data(), events.size(), timeout);
        if (rc < 0)
            return TSY_E_EVENT_WAIT_FAILED;
        if (rc > 0) {
            for (size_t i = 0; i < events.size(); ++i) {
                if (broken(fds[i]))
                    return TSY_E_EVENT_WAIT_FAILED;
            }
            // Lowest index first; another waiter may take an event between poll and read.
            for (size_t i = 0; i < events.size(); ++i) {
                if ((fds[i].revents & POLLIN) && tsyEventFdTake(fds[i].fd))
                    return static_cast<TessarayResult>(i);
            }
        }
        if (timeout == 0)
            return TSY_E_EVENT_TIMEOUT;
    }
}

TessarayResult waitAll(std::span<TessarayEvent* const> events, uint32_t ms)
{
    const size_t count = events.size();
    for (size_t i = 0; i < count; ++i) {
        for (size_t j = i + 1; j < count; ++j) {
            if (events[i]->handle() == events[j]->handle())
                return TSY_E_EVENT_WAIT_FAILED; // as Windows refuses a handle listed twice
        }
    }
    const Deadline deadline(ms);
    PollList all(count);
    PollList pending(count);
    for (;;) {
        // Which events are signalled right now?
        for (size_t i = 0; i < count; ++i)
            all[i] = pollfd{events[i]->handle(), POLLIN, 0};
        if (pollOnce(all.data(), count, 0) < 0)
            return TSY_E_EVENT_WAIT_FAILED;
        size_t notReady = 0;
        for (size_t i = 0; i < count; ++i) {
            if (broken(all[i]))
                return TSY_E_EVENT_WAIT_FAILED;
            if (!(all[i].revents & POLLIN))
                pending[notReady++] = pollfd{all[i].fd, POLLIN, 0};
        }
        if (notReady == 0) {
            size_t taken = 0;
            while (taken < count && tsyEventFdTake(all[taken].fd))
                ++taken;
            if (taken == count)
                return TSY_OK;
            // Another thread took one of them meanwhile: give back what we took and wait on.
            for (size_t i = 0; i < taken; ++i)
                tsyEventFdSignal(all[i].fd);
            continue;
        }
        // Sleep until one of the missing events is signalled, then look at all of them again.
        const int timeout = deadline.pollTimeout();
        const int rc = pollOnce(pending.data(), notReady, timeout);
        if (rc < 0)
            return TSY_E_EVENT_WAIT_FAILED;
        if (rc == 0 && timeout == 0)
            return TSY_E_EVENT_TIMEOUT;
    }
}

} // namespace

TessarayResult waitForMultipleEvents(std::span<TessarayEvent* const> events, bool waitAll_, uint32_t ms)
{
    for (TessarayEvent* event : events) {
        if (!event || event->handle() < 0)
            return TSY_E_EVENT_NO_HANDLE;
    }
    if (events.empty())
        return TSY_E_EVENT_WAIT_FAILED;
    return waitAll_ ? waitAll(events, ms) : waitAny(events, ms);
}
