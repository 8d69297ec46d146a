#pragma once
// A caller's wait for one queued deck command: the thread that queued it waits until the GUI
// thread has carried it out, or until the deck lets it go without running it, and then reads
// its result. Only the first result given counts, so the deck may let a caller go while the
// command runs and the run's own end changes nothing.

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>

class DeckCommandWait {
public:
    void finish(int32_t result);
    // Blocks until `finish` has been called.
    int32_t wait();

private:
    std::mutex m_lock;
    std::condition_variable m_finished;
    std::optional<int32_t> m_result;
};
