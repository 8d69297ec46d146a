/*
 * One thread polls two descriptors, the watched one and an eventfd that the destructor writes to
 * end the loop. The callback runs on that thread, so destruction waits for a callback in progress.
 */
#include "system/FdWatchThread.h"

#include "base/TessarayDbg.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

FdWatchThread::FdWatchThread(std::string component, int fd, short events, std::function<void(int fd)> ready)
    : m_component(std::move(component)), m_fd(fd), m_events(events), m_ready(std::move(ready))
{
    m_stopFd = ::eventfd(0, EFD_CLOEXEC);
    if (m_stopFd < 0) {
        TSY_LOG("%s: cannot watch: %s", m_component.c_str(), std::strerror(errno));
        return;
    }
    m_thread = std::thread([this] { run(); });
}

FdWatchThread::~FdWatchThread()
{
    if (m_thread.joinable()) {
        const uint64_t one = 1;
        if (::write(m_stopFd, &one, sizeof one) != sizeof one)
            TSY_LOG("%s: cannot stop the watch: %s", m_component.c_str(), std::strerror(errno));
        // Joined before either descriptor is closed, so that run() cannot poll a closed or reused
        // number.
        m_thread.join();
    }
    if (m_stopFd >= 0)
        ::close(m_stopFd);
    ::close(m_fd);
}

void FdWatchThread::run()
{
    for (;;) {
        pollfd fds[2] = {{m_fd, m_events, 0}, {m_stopFd, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            TSY_LOG("%s: the watch ends: %s", m_component.c_str(), std::strerror(errno));
            return;
        }
        if (fds[1].revents & POLLIN)
            return;
        // poll reports a state, not a change: unless the callback clears the condition, it is
        // called again at once.
        if (fds[0].revents & (m_events | POLLERR))
            m_ready(m_fd);
    }
}
