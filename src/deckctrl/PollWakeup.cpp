/*
 * Builds the wake-up on an eventfd counter: set() adds one, clear() takes the whole count, and
 * wait() polls without consuming it.
 */
#include "deckctrl/PollWakeup.h"

#include "base/TessarayDbg.h"

#include <cerrno>
#include <cstdint>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

PollWakeup::PollWakeup() : m_fd(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC))
{
    if (m_fd < 0)
        TSY_LOG("PollWakeup: eventfd FAILED, error = %d", errno);
}

PollWakeup::~PollWakeup()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void PollWakeup::set() const
{
    const uint64_t one = 1;
    // A full counter (never reached here) still reads as set.
    [[maybe_unused]] const ssize_t written = ::write(m_fd, &one, sizeof one);
}

void PollWakeup::clear() const
{
    uint64_t count = 0;
    // Three sets need one clear; with nothing set, the non-blocking read fails at once instead of
    // hanging.
    [[maybe_unused]] const ssize_t taken = ::read(m_fd, &count, sizeof count);
}

void PollWakeup::wait() const
{
    if (m_fd < 0)
        return;
    pollfd wakeup = {m_fd, POLLIN, 0};
    // A signal can interrupt poll, so only that error retries.
    while (::poll(&wakeup, 1, -1) < 0 && errno == EINTR) {
    }
}
