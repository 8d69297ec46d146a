#pragma once
// A thread that waits for a file descriptor to be ready and calls back every time it is, until
// the object is destroyed: the destructor wakes the thread through an eventfd and waits for it.
// The watchers of the mount table and of the kernel's device events each run on one.

#include <functional>
#include <string>
#include <thread>

class FdWatchThread {
public:
    // Takes over `fd` and watches it for the poll events `events`, running `ready` with it on the
    // thread whenever one of them or an error is flagged. `component` begins the log lines.
    // Nothing is watched when the thread's wake-up cannot be made (logged).
    FdWatchThread(std::string component, int fd, short events, std::function<void(int fd)> ready);
    // Stops the thread, waits for it and closes the descriptor.
    ~FdWatchThread();
    FdWatchThread(const FdWatchThread&) = delete;
    FdWatchThread& operator=(const FdWatchThread&) = delete;

private:
    void run();

    std::string m_component;
    int m_fd;
    short m_events;
    std::function<void(int fd)> m_ready;
    int m_stopFd = -1; // an eventfd the destructor signals
    std::thread m_thread;
};
