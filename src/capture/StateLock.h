#pragma once
// The lock of a channel's state machine. Signals the manager raises while a thread holds it are
// emitted by that thread once it lets go: a directly connected slot runs on the emitting thread
// and may ask the manager anything, which would wait for the lock its own thread holds.

#include "base/TessarayLock.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace Capture {

class StateLock final : public TessarayLock {
public:
    void lock() override;
    // Releases the lock, then emits what was raised while it was held, in order.
    void unlock() override;
    // Emits now, or at the release of the lock when this thread holds it.
    void emitWhenFree(std::function<void()> signal);

private:
    std::mutex m_lock;
    std::atomic<std::thread::id> m_owner{};
    std::vector<std::function<void()>> m_raised; // touched by the owner only
};

} // namespace Capture
