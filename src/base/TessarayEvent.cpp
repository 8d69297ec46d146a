#include "base/TessarayEvent.h"

#include "base/TessarayEventWait.h"
#include "base/TessarayEventWords.h"

#include <climits>
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

TessarayResult TessarayEvent::wait(uint32_t ms)
{
    TessarayEvent* self = this;
    return waitForMultipleEvents(std::span<TessarayEvent* const>(&self, 1), false, ms);
}

TessarayResult TessarayEvent::set()
{
    // Wakes every sleeper: one of them takes the signal, the others (a wait on several events
    // that took another one, or a waiter that lost the race) look again or leave.
    // The wake only names the word's address, which stays harmless once the event is gone.
    const uint32_t before = m_word.fetch_or(TessarayEventWords::kSignalled);
    if ((before & TessarayEventWords::kSignalled) == 0 && before >= TessarayEventWords::kSleeper)
        syscall(SYS_futex, &m_word, FUTEX_WAKE_PRIVATE, INT_MAX, nullptr, nullptr, 0);
    return TSY_OK;
}

TessarayResult TessarayEvent::reset()
{
    m_word.fetch_and(~TessarayEventWords::kSignalled, std::memory_order_release);
    return TSY_OK;
}
