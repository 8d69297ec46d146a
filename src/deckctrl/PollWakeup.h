#pragma once
// A wake-up that poll can wait on together with sockets: set() from any thread makes its
// descriptor readable until clear() takes the signal back, however often it was set. The AMP
// server's loop, every AMP connection and the serial reader wait on one, so that a stop request or a
// change of a connection ends their polls at once.

class PollWakeup {
public:
    // A wake-up that cannot be made (the process is out of descriptors) is logged; fd() is then
    // -1, which poll skips, so that the waits end only by their own time limit.
    PollWakeup();
    ~PollWakeup();
    PollWakeup(const PollWakeup&) = delete;
    PollWakeup& operator=(const PollWakeup&) = delete;

    bool valid() const { return m_fd >= 0; }
    int fd() const { return m_fd; }
    void set() const;
    void clear() const;
    // Waits without limit until the wake-up is set; returns at once when it could not be made.
    void wait() const;

private:
    int m_fd;
};
