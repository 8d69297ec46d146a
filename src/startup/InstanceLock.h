#pragma once
// One running copy of the program per machine: a lock file in the system's lock folder, held
// with flock for the life of the holder. The kernel lets go of it when the holder ends in any
// way, a crash or a kill included, so a crashed program never locks out the next start.

#include <chrono>
#include <memory>
#include <string>

constexpr const char* kInstanceLockFolder = "/run/lock";
constexpr const char* kInstanceLockName = "TessarayLock";
constexpr std::chrono::milliseconds kInstanceLockWait{10000};

// Held while it exists; destroying it gives the lock back.
class InstanceLock {
public:
    explicit InstanceLock(int fd) : m_fd(fd) {}
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

private:
    int m_fd;
};

// Waits up to `wait` for the lock file "TessarayLock" in `folder`; null when another process
// holds it all that time, or at once (logged) when the file cannot be opened. The folder is
// shared by every user, so the file is never followed through a link and must be a plain file.
std::unique_ptr<InstanceLock> acquireInstanceLock(const std::string& folder = kInstanceLockFolder,
                                                  std::chrono::milliseconds wait = kInstanceLockWait);
