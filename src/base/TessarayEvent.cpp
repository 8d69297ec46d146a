#include "base/TessarayEvent.h"

#include "base/TessarayEventFd.h"
#include "base/TessarayEventWait.h"

#include <cerrno>
#include <cstdint>
#include <sys/eventfd.h>
#include <unistd.h>

bool tsyEventFdTake(int fd)
{
    uint64_t value = 0;
    for (;;) {
        const ssize_t rc = read(fd, &value, sizeof value);
        if (rc == static_cast<ssize_t>(sizeof value))
            return true;
        if (rc < 0 && errno == EINTR)
            continue;
        return false; // EAGAIN: not signalled (or another waiter took it first)
    }
}

void tsyEventFdSignal(int fd)
{
    const uint64_t one = 1;
    for (;;) {
        const ssize_t rc = write(fd, &one, sizeof one);
        if (rc < 0 && errno == EINTR)
            continue;
        return;
    }
}

TessarayEvent::TessarayEvent() : m_fd(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC))
{
}

TessarayEvent::~TessarayEvent()
{
    if (m_fd >= 0)
        close(m_fd);
}

TessarayResult TessarayEvent::wait(uint32_t ms)
{
    if (m_fd < 0)
        return TSY_E_EVENT_NO_HANDLE;
    if (ms == 0)
        return tsyEventFdTake(m_fd) ? TSY_OK : TSY_E_EVENT_TIMEOUT;
    TessarayEvent* self = this;
    return waitForMultipleEvents(std::span<TessarayEvent* const>(&self, 1), false, ms);
}

TessarayResult TessarayEvent::set()
{
    if (m_fd < 0)
        return TSY_E_EVENT_NO_HANDLE;
    tsyEventFdSignal(m_fd);
    return TSY_OK;
}

TessarayResult TessarayEvent::reset()
{
    if (m_fd < 0)
        return TSY_E_EVENT_NO_HANDLE;
    tsyEventFdTake(m_fd);
    return TSY_OK;
}
