#pragma once
// An event that a poll can wait on together with the descriptors of a port: the stop event of a
// reader thread, which wakes every wait of that thread at once. Once set it stays set (every
// wait sees it) until it is created anew.

class PollableEvent {
public:
    PollableEvent() = default;
    ~PollableEvent();
    PollableEvent(const PollableEvent&) = delete;
    PollableEvent& operator=(const PollableEvent&) = delete;

    // Makes a fresh event, clear, in place of any earlier one: 0, or the system's error number.
    int create();
    // Does nothing on an event that was never created.
    void set();
    // Waits without limit until the event is set; returns at once when it was never created.
    void wait() const;
    // The descriptor to poll for reading (readable while set); -1 before `create`.
    int fd() const { return m_fd; }

private:
    int m_fd = -1;
};
