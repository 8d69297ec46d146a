/*
 * Passes one result between threads through a mutex-guarded optional: while it is empty the waiter
 * sleeps, and a filled one is never overwritten.
 */
#include "deckctrl/DeckCommandWait.h"

void DeckCommandWait::finish(int32_t result)
{
    {
        std::lock_guard<std::mutex> hold(m_lock);
        if (m_result)
            return;
        m_result = result;
    }
    m_finished.notify_all();
}

int32_t DeckCommandWait::wait()
{
    std::unique_lock<std::mutex> hold(m_lock);
    m_finished.wait(hold, [this] { return m_result.has_value(); });
    return *m_result;
}
