#include "system/MountWatcher.h"

#include "base/TessarayDbg.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

MountWatcher::MountWatcher(const std::string& mountInfoPath, std::function<void()> changed)
    : m_changed(std::move(changed))
{
    m_tableFd = ::open(mountInfoPath.c_str(), O_RDONLY | O_CLOEXEC);
    m_stopFd = ::eventfd(0, EFD_CLOEXEC);
    if (m_tableFd < 0 || m_stopFd < 0) {
        TSY_LOG("MountWatcher: cannot watch '%s': %s", mountInfoPath.c_str(), std::strerror(errno));
        return;
    }
    m_thread = std::thread([this] { run(); });
}

MountWatcher::~MountWatcher()
{
    if (m_thread.joinable()) {
        const uint64_t one = 1;
        if (::write(m_stopFd, &one, sizeof one) != sizeof one)
            TSY_LOG("MountWatcher: cannot stop the watch: %s", std::strerror(errno));
        m_thread.join();
    }
    if (m_tableFd >= 0)
        ::close(m_tableFd);
    if (m_stopFd >= 0)
        ::close(m_stopFd);
}

void MountWatcher::run()
{
    for (;;) {
        pollfd fds[2] = {{m_tableFd, POLLPRI, 0}, {m_stopFd, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            TSY_LOG("MountWatcher: the watch ends: %s", std::strerror(errno));
            return;
        }
        if (fds[1].revents & POLLIN)
            return;
        if (fds[0].revents & (POLLPRI | POLLERR)) {
            // Reading from the start clears the mark until the next change.
            char buffer[4096];
            ::lseek(m_tableFd, 0, SEEK_SET);
            while (::read(m_tableFd, buffer, sizeof buffer) > 0) {
            }
            m_changed();
        }
    }
}
