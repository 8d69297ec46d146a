#include "ManualClockDriver.h"

#include "sdk/vcard/Board.h"

#include <chrono>

ManualClockDriver::ManualClockDriver(std::shared_ptr<vcard::Board> board, std::function<bool()> wanted)
    : m_board(std::move(board)), m_wanted(std::move(wanted)), m_thread([this] { run(); })
{
}

ManualClockDriver::~ManualClockDriver()
{
    stop();
}

void ManualClockDriver::stop()
{
    m_stopping = true;
    if (m_thread.joinable())
        m_thread.join();
}

void ManualClockDriver::run()
{
    while (!m_stopping) {
        // No tick fires while no stream holds the clock, or the condition does not hold: look
        // again a little later.
        if (!m_wanted() || m_board->advance(1) == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}
