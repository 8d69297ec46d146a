#include "startup/InstanceLock.h"

#include "base/TessarayDbg.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr std::chrono::milliseconds kPollInterval{50};
constexpr int kOpenFlags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;

// Opens the lock file, creating it when missing. An existing file is opened without O_CREAT:
// in a sticky shared folder the kernel refuses O_CREAT on another user's file. Read access is
// enough for flock, so every user can take the lock whoever created the file.
int openLockFile(const std::string& path)
{
    for (;;) {
        int fd = open(path.c_str(), kOpenFlags);
        if (fd >= 0 || errno != ENOENT)
            return fd;
        fd = open(path.c_str(), kOpenFlags | O_CREAT | O_EXCL, 0644);
        if (fd >= 0) {
            fchmod(fd, 0644); // whatever the umask, other users must be able to open it
            return fd;
        }
        if (errno != EEXIST)
            return -1;
    }
}

} // namespace

InstanceLock::~InstanceLock()
{
    flock(m_fd, LOCK_UN);
    close(m_fd);
}

std::unique_ptr<InstanceLock> acquireInstanceLock(const std::string& folder, std::chrono::milliseconds wait)
{
    const std::string path = folder + "/" + kInstanceLockName;
    const int fd = openLockFile(path);
    if (fd < 0) {
        TSY_LOG("Cannot open the instance lock %s: %s", path.c_str(), strerror(errno));
        return nullptr;
    }
    struct stat status{};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        TSY_LOG("Cannot use the instance lock %s: not a plain file", path.c_str());
        close(fd);
        return nullptr;
    }
    const auto end = std::chrono::steady_clock::now() + wait;
    for (;;) {
        if (flock(fd, LOCK_EX | LOCK_NB) == 0)
            return std::make_unique<InstanceLock>(fd);
        if (errno != EWOULDBLOCK && errno != EINTR) {
            TSY_LOG("Cannot take the instance lock %s: %s", path.c_str(), strerror(errno));
            break;
        }
        if (std::chrono::steady_clock::now() >= end)
            break;
        std::this_thread::sleep_for(kPollInterval);
    }
    close(fd);
    return nullptr;
}
