#pragma once
// A thread that waits for the kernel to change the mount table and calls back on every change.
// The kernel marks a mountinfo file with an exceptional condition when a file system is mounted
// or unmounted; the callback reads the table anew.

#include <functional>
#include <memory>
#include <string>

class FdWatchThread;

class MountWatcher {
public:
    // Starts watching `mountInfoPath`; nothing is watched when it cannot be opened (logged).
    MountWatcher(const std::string& mountInfoPath, std::function<void()> changed);
    // Stops the thread and waits for it.
    ~MountWatcher();
    MountWatcher(const MountWatcher&) = delete;
    MountWatcher& operator=(const MountWatcher&) = delete;

private:
    void tableChanged(int tableFd);

    std::function<void()> m_changed;
    std::unique_ptr<FdWatchThread> m_watch;
};
