/*
 * Wraps an eventfd that no code here reads, so one write leaves it readable for every poll until
 * create swaps in a new descriptor.
 */
#include "deckctrl/PollableEvent.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

PollableEvent::~PollableEvent()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

int PollableEvent::create()
{
    const int fd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (fd < 0)
        return errno;
    // The old descriptor goes only after the new one exists, so a failed create leaves the earlier
    // event working.
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = fd;
    return 0;
}

void PollableEvent::set()
{
    if (m_fd < 0)
        return;
    const uint64_t one = 1;
    // Fails only when the counter is full, and then the event is set already.
    [[maybe_unused]] const ssize_t written = ::write(m_fd, &one, sizeof one);
}

void PollableEvent::wait() const
{
    if (m_fd < 0)
        return;
    pollfd event = {m_fd, POLLIN, 0};
    while (::poll(&event, 1, -1) < 0 && errno == EINTR) {
    }
}
