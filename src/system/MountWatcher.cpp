/*
 * Keeps a mountinfo file open and has a watch thread poll it for the kernel's change mark. Each
 * wake-up drains the file and then runs the callback on that thread, so the callback must be fit
 * to run there.
 */
#include "system/MountWatcher.h"

#include "base/TessarayDbg.h"
#include "system/FdWatchThread.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

MountWatcher::MountWatcher(const std::string& mountInfoPath, std::function<void()> changed)
    : m_changed(std::move(changed))
{
    const int tableFd = ::open(mountInfoPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (tableFd < 0) {
        TSY_LOG("MountWatcher: cannot watch '%s': %s", mountInfoPath.c_str(), std::strerror(errno));
        return;
    }
    m_watch = std::make_unique<FdWatchThread>("MountWatcher", tableFd, POLLPRI, [this](int fd) { tableChanged(fd); });
}

// Defined here because the header only declares FdWatchThread, and the unique_ptr needs the whole
// type to delete it.
MountWatcher::~MountWatcher() = default;

void MountWatcher::tableChanged(int tableFd)
{
    // Reading from the start clears the mark until the next change.
    char buffer[4096];
    ::lseek(tableFd, 0, SEEK_SET);
    while (::read(tableFd, buffer, sizeof buffer) > 0) {
    }
    m_changed();
}
