#pragma once
// Lets the frames of a board on a manual clock come on a thread of their own, as a card's frames
// come whatever the interface is doing: a tick each time the wanted condition holds, until
// stopped. A tick returns only once the board's streams have handled it.

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace vcard {
class Board;
}

class ManualClockDriver {
public:
    // `wanted` runs on the driver's thread before every tick, and may wait there for the work of
    // the last.
    ManualClockDriver(std::shared_ptr<vcard::Board> board, std::function<bool()> wanted);
    ManualClockDriver(const ManualClockDriver&) = delete;
    ManualClockDriver& operator=(const ManualClockDriver&) = delete;
    ~ManualClockDriver();

    // Returns once no tick runs any more.
    void stop();

private:
    void run();

    const std::shared_ptr<vcard::Board> m_board;
    const std::function<bool()> m_wanted;
    std::atomic<bool> m_stopping{false};
    std::thread m_thread;
};
